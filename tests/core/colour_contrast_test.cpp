/*
 * Tests the colour helpers built on WCAG relative luminance. contrastRatio compares two colours in
 * either order. readableOn moves a wanted text colour until it reaches kReadableContrast against a
 * ground, and readableTint picks a marker tint that stays visible on the ground while text on it
 * stays readable. Light and dark grounds are both used, so both directions of the search are
 * covered.
 */
#include "colour_contrast.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
// A light ground: light text on it reaches only about 1.10, black about 16.49.
constexpr Rgb kNeutral{214, 233, 214};
constexpr Rgb kDarkFace{53, 53, 53};

struct RatioCase {
    const char* name;
    Rgb a, b;
    double expected;
};

class ContrastRatioTest : public ::testing::TestWithParam<RatioCase> {};

TEST_P(ContrastRatioTest, FollowsTheWcagFormula)
{
    const RatioCase& c = GetParam();
    // A tolerance of 0.01 matches the two decimals of the reference values.
    EXPECT_NEAR(contrastRatio(c.a, c.b), c.expected, 0.01);
    EXPECT_NEAR(contrastRatio(c.b, c.a), c.expected, 0.01) << "order does not matter";
}

// Reference values from the WCAG definition (sRGB, 0.05 flare).
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastRatioTest,
    ::testing::Values(RatioCase{"black_on_white", kBlack, kWhite, 21.0},
                      RatioCase{"same_colour", kNeutral, kNeutral, 1.0},
                      RatioCase{"grey_777_on_white", {0x77, 0x77, 0x77}, kWhite, 4.48},
                      RatioCase{"pure_blue_on_dark_face", {0, 0, 255}, kDarkFace, 1.43},
                      RatioCase{"light_text_on_neutral_band", {238, 238, 236}, kNeutral, 1.10},
                      RatioCase{"black_on_neutral_band", kBlack, kNeutral, 16.49}),
    [](const auto& info) { return std::string(info.param.name); });

struct ReadableCase {
    const char* name;
    Rgb wanted, ground;
    bool lighter;  // the result must be lighter than wanted (else darker or equal)
};

class ReadableOnTest : public ::testing::TestWithParam<ReadableCase> {};

TEST_P(ReadableOnTest, ReachesTheMinimumWithTheLeastChange)
{
    const ReadableCase& c = GetParam();
    const Rgb result = readableOn(c.wanted, c.ground);
    EXPECT_GE(contrastRatio(result, c.ground), kReadableContrast);
    // When the wanted colour already passes, no direction is checked and the case ends here.
    if (contrastRatio(c.wanted, c.ground) >= kReadableContrast) {
        EXPECT_EQ(result, c.wanted) << "a readable colour is kept";
        return;
    }
    // Lighter and darker are judged by relative luminance, not by channel values.
    if (c.lighter)
        EXPECT_GT(relativeLuminance(result), relativeLuminance(c.wanted));
    else
        EXPECT_LT(relativeLuminance(result), relativeLuminance(c.wanted));
    // The search stops at the first readable mix, not at white or black.
    EXPECT_FALSE(result == kWhite || result == kBlack);
}

// The blue link needs no change on the light face; on the dark face its contrast is about 1.43, so
// it must be lightened.
INSTANTIATE_TEST_SUITE_P(
    Grounds, ReadableOnTest,
    ::testing::Values(ReadableCase{"blue_link_on_light_face_kept", {0, 0, 255}, {239, 239, 239}, false},
                      ReadableCase{"blue_link_on_dark_face_lightened", {0, 0, 255}, kDarkFace, true},
                      ReadableCase{"pale_text_on_white_darkened", {200, 200, 255}, kWhite, false},
                      ReadableCase{"grey_on_mid_grey_lightened", {100, 100, 100}, {60, 60, 60}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A marker tint shows on light and dark grounds and keeps the text on it
// readable, however strong the hue.
TEST(ReadableTintTest, VisibleAndReadableOnLightAndDarkGrounds)
{
    const struct {
        const char* name;
        Rgb ground;
        Rgb text;
        Rgb hue;
    } cases[] = {
        {"green_on_white", kWhite, kBlack, {40, 170, 70}},
        {"orange_on_white", kWhite, kBlack, {240, 140, 0}},
        {"green_on_dark", kDarkFace, kWhite, {40, 170, 70}},
        {"orange_on_dark", kDarkFace, kWhite, {240, 140, 0}},
        {"black_hue_under_black_text", kWhite, kBlack, kBlack},
    };
    for (const auto& c : cases) {
        const Rgb tint = readableTint(c.ground, c.hue, c.text);
        EXPECT_GE(contrastRatio(c.text, tint), kReadableContrast) << c.name;
        // The tint must also differ from the ground, so a black hue under black text has to move
        // toward a light tint rather than stay black.
        EXPECT_GT(contrastRatio(tint, c.ground), 1.1) << c.name << ": the tint must show";
    }
}

}  // namespace
}  // namespace nuvelka
