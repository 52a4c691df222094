/*
 * Tests for restoring a window's position. `positionToStore` picks, by platform name, whether the
 * window's current position or the one read at start is saved. `positionOnScreens` brings a stored
 * position back so a 380 x 300 window is visible on the screens present now. Both are
 * parameterised, so each case shows its own name in the output.
 */
#include "window_position.h"

#include <gtest/gtest.h>

namespace nuvelka {
namespace {

struct PositionCase {
    const char* name;
    const char* platform;
    WindowPosition expected;
};

class PositionToStoreTest : public ::testing::TestWithParam<PositionCase> {};

// The window stands at (-8, 30); setting.ini held (640, 480) at start.
TEST_P(PositionToStoreTest, KeepsTheStoredPositionWhereThePlatformCannotReportIt)
{
    const PositionCase& c = GetParam();
    // The current position is (-8, 30) and the stored one is (640, 480), so each expected value
    // shows which of the two was kept.
    EXPECT_EQ(positionToStore(c.platform, {-8, 30}, {640, 480}), c.expected);
}

// Every wayland variant keeps the stored (640, 480). xcb, which XWayland also reports, and
// offscreen store the current (-8, 30).
INSTANTIATE_TEST_SUITE_P(
    Platforms, PositionToStoreTest,
    ::testing::Values(PositionCase{"x11", "xcb", {-8, 30}},
                      PositionCase{"offscreen", "offscreen", {-8, 30}},
                      PositionCase{"wayland", "wayland", {640, 480}},
                      PositionCase{"wayland_egl", "wayland-egl", {640, 480}},
                      PositionCase{"wayland_brcm", "wayland-brcm", {640, 480}},
                      PositionCase{"xwayland_is_x11", "xcb", {-8, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenCase {
    const char* name;
    WindowPosition stored;
    std::vector<ScreenArea> screens;
    WindowPosition expected;
};

// Prints only the case name, so a failure names the case rather than dumping its fields.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class PositionOnScreensTest : public ::testing::TestWithParam<ScreenCase> {};

// A screen as x, y, width and height; the monitor begins at x 1024, just right of the laptop.
const ScreenArea kLaptop{0, 0, 1024, 768};
const ScreenArea kMonitorOnTheRight{1024, 0, 1920, 1080};

// A window of 380 x 300.
TEST_P(PositionOnScreensTest, KeepsAWindowThatCanBeSeenAndBringsBackOneThatCannot)
{
    const ScreenCase& c = GetParam();
    EXPECT_EQ(positionOnScreens(c.stored, 380, 300, c.screens), c.expected);
}

// Traced with the 380-wide window: a sliver at x 985 shows 39 pixels and moves to 1024 - 380 =
// 644, while x 834 shows 190 and stays. A y of 740 goes to 768 - 300 = 468. Beyond the second
// screen, 1024 + 1920 - 380 = 2564. Off both screens the window goes to the laptop, the nearer
// one, even though it is listed second. With no screens, the position stays unchanged.
INSTANTIATE_TEST_SUITE_P(
    Positions, PositionOnScreensTest,
    ::testing::Values(ScreenCase{"on_the_screen", {200, 200}, {kLaptop}, {200, 200}},
                      ScreenCase{"a_little_off_the_top_left", {-8, -30}, {kLaptop}, {-8, -30}},
                      ScreenCase{"half_off_the_right", {834, 100}, {kLaptop}, {834, 100}},
                      ScreenCase{"a_sliver_on_the_right", {985, 100}, {kLaptop}, {644, 100}},
                      ScreenCase{"title_bar_above_the_screen", {300, -172}, {kLaptop}, {300, 0}},
                      ScreenCase{"only_the_title_bar_at_the_bottom", {200, 740}, {kLaptop}, {200, 468}},
                      ScreenCase{"off_every_screen", {5000, -3000}, {kLaptop}, {644, 0}},
                      ScreenCase{"far_off_on_the_left", {-5000, 200}, {kLaptop}, {0, 200}},
                      ScreenCase{"on_the_second_screen", {1500, 300}, {kLaptop, kMonitorOnTheRight}, {1500, 300}},
                      ScreenCase{"second_screen_unplugged", {1500, 300}, {kLaptop}, {644, 300}},
                      ScreenCase{"across_two_screens", {900, 300}, {kLaptop, kMonitorOnTheRight}, {900, 300}},
                      ScreenCase{"beyond_the_second_screen", {3100, 300}, {kLaptop, kMonitorOnTheRight}, {2564, 300}},
                      ScreenCase{"off_both_goes_to_the_nearest", {-3000, 300}, {kMonitorOnTheRight, kLaptop}, {0, 300}},
                      ScreenCase{"no_screen_known", {5000, -3000}, {}, {5000, -3000}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelka
