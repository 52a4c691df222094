#pragma once
// Where the close step puts the main window's position.
#include <cstdint>
#include <string_view>
#include <vector>

namespace nuvelka {

struct WindowPosition {
    std::int32_t left = 0;
    std::int32_t top = 0;
    friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// Wayland never tells a client where its windows are (Qt reads 0, 0 there),
// whichever of its plugins ("wayland", "wayland-egl", …) runs.
bool platformReportsWindowPosition(std::string_view platformName);

// The position to store at close: the window's own where the platform reports
// it, else the stored one unchanged, so that a session that cannot see the
// position does not send the window to a corner in the next one that can.
WindowPosition positionToStore(std::string_view platformName, const WindowPosition& current,
                               const WindowPosition& stored);

// A screen's area for windows (without panels), in desktop pixels.
struct ScreenArea {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Where to open a window of this size that was stored at `stored`: there,
// when enough of it shows on one screen to be seen and dragged (a window a
// little off an edge stays); else moved the least way that brings it whole
// onto the screen it overlaps most, or onto the nearest screen when it
// overlaps none (a screen unplugged since, a setting.ini from elsewhere).
// No screens: the stored position.
WindowPosition positionOnScreens(const WindowPosition& stored, std::int32_t width, std::int32_t height,
                                 const std::vector<ScreenArea>& screens);

}  // namespace nuvelka
