#pragma once
// Where the close step puts the main window's position.
#include <cstdint>
#include <string_view>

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

}  // namespace nuvelka
