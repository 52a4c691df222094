/*
 * Tests growAndPushDown, which takes designed boxes and the height each needs and returns them
 * grown, with boxes below pushed down only as far as needed, and contentBottom, which gives the
 * lowest bottom edge.
 */
#include "layout_growth.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

// Boxes are {x, y, width, height}, with an optional fifth field set for a centred box; needed
// heights follow the same order as the boxes.
struct GrowthCase {
    const char* name;
    std::vector<Box> designed;
    std::vector<int> needed;
    std::vector<Box> expected;
};

class GrowAndPushDownTest : public ::testing::TestWithParam<GrowthCase> {};

// The batch tab's rows: a label and a box at 13, the buttons at 45.
TEST_P(GrowAndPushDownTest, GrowsAndMovesOnlyWhatMust)
{
    const GrowthCase& c = GetParam();
    // 4 is the largest gap a pushed row keeps below the box that pushed it: a box at 13 grown to
    // 36 ends at 49 and the buttons move from 45 to 53. Rows that touched stay touching.
    EXPECT_EQ(growAndPushDown(c.designed, c.needed, 4), c.expected);
}

// A centred box splits its growth with the odd pixel going up: 12 to 13 moves it from 23 to 22.
// Growth from 10 to 20 moves it from 10 to 5, so its bottom goes from 20 to 25 and the touching
// row below moves to 25.
INSTANTIATE_TEST_SUITE_P(
    Layouts, GrowAndPushDownTest,
    ::testing::Values(
        GrowthCase{"nothing_needed_nothing_moves",
                   {{9, 17, 74, 13}, {89, 13, 247, 20}, {8, 45, 113, 25}},
                   {13, 20, 25},
                   {{9, 17, 74, 13}, {89, 13, 247, 20}, {8, 45, 113, 25}}},
        GrowthCase{"growth_within_the_gap_moves_nothing_below",
                   {{89, 13, 247, 20}, {8, 45, 113, 25}},
                   {28, 25},
                   {{89, 13, 247, 28}, {8, 45, 113, 25}}},
        GrowthCase{"growth_past_the_gap_pushes_the_row_below",
                   {{89, 13, 247, 20}, {8, 45, 113, 25}, {128, 45, 113, 25}},
                   {36, 25, 25},
                   {{89, 13, 247, 36}, {8, 53, 113, 25}, {128, 53, 113, 25}}},
        GrowthCase{"side_by_side_controls_stay_level",
                   {{70, 19, 30, 12}, {109, 12, 65, 27}},
                   {12, 40},
                   {{70, 19, 30, 12}, {109, 12, 65, 40}}},
        GrowthCase{"a_pushed_row_carries_the_rows_below_it",
                   {{0, 0, 50, 20}, {0, 30, 50, 20}, {0, 60, 50, 20}},
                   {40, 20, 20},
                   {{0, 0, 50, 40}, {0, 44, 50, 20}, {0, 74, 50, 20}}},
        GrowthCase{"touching_rows_stay_touching",
                   {{8, 53, 353, 9}, {17, 62, 96, 13}},
                   {15, 13},
                   {{8, 53, 353, 15}, {17, 68, 96, 13}}},
        GrowthCase{"centred_label_grows_both_ways_half_pixel_up",
                   {{16, 23, 24, 12, true}, {0, 45, 10, 10}},
                   {13, 10},
                   {{16, 22, 24, 13, true}, {0, 45, 10, 10}}},
        GrowthCase{"centred_label_growth_pushes_by_its_lower_half",
                   {{0, 10, 10, 10, true}, {0, 20, 10, 10}},
                   {20, 10},
                   {{0, 5, 10, 20, true}, {0, 25, 10, 10}}},
        GrowthCase{"missing_needed_heights_keep_the_design",
                   {{0, 0, 10, 10}, {0, 10, 10, 10}},
                   {},
                   {{0, 0, 10, 10}, {0, 10, 10, 10}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContentBottomTest, IsTheLowestEdge)
{
    // With no boxes the bottom is 0.
    EXPECT_EQ(contentBottom({}), 0);
    // 75 is 62 + 13 from the first box; the second box ends higher, at 70.
    EXPECT_EQ(contentBottom({{0, 62, 96, 13}, {0, 45, 10, 25}}), 75);
}

}  // namespace
}  // namespace nuvelka
