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
    EXPECT_EQ(positionToStore(c.platform, {-8, 30}, {640, 480}), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, PositionToStoreTest,
    ::testing::Values(PositionCase{"x11", "xcb", {-8, 30}},
                      PositionCase{"offscreen", "offscreen", {-8, 30}},
                      PositionCase{"wayland", "wayland", {640, 480}},
                      PositionCase{"wayland_egl", "wayland-egl", {640, 480}},
                      PositionCase{"wayland_brcm", "wayland-brcm", {640, 480}},
                      PositionCase{"xwayland_is_x11", "xcb", {-8, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace nuvelka
