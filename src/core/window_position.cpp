#include "window_position.h"

#include <algorithm>

namespace nuvelka {

bool platformReportsWindowPosition(std::string_view platformName)
{
    return !platformName.starts_with("wayland");
}

WindowPosition positionToStore(std::string_view platformName, const WindowPosition& current,
                               const WindowPosition& stored)
{
    return platformReportsWindowPosition(platformName) ? current : stored;
}

namespace {

// How much of a window must show on a screen for the user to find and drag
// it: this many pixels across (or the whole width), and this many down.
constexpr std::int64_t kVisibleWidth = 120;
constexpr std::int64_t kVisibleHeight = 60;

std::int64_t overlap(std::int64_t begin, std::int64_t length, std::int64_t areaBegin, std::int64_t areaLength)
{
    return std::max<std::int64_t>(0, std::min(begin + length, areaBegin + areaLength) - std::max(begin, areaBegin));
}

// How far [begin, begin + length) lies from the area, 0 where they meet.
std::int64_t gap(std::int64_t begin, std::int64_t length, std::int64_t areaBegin, std::int64_t areaLength)
{
    return std::max<std::int64_t>({0, areaBegin - (begin + length), begin - (areaBegin + areaLength)});
}

// Moves begin the least way that puts [begin, begin + length) inside the
// area; a window longer than the area starts at its start.
std::int64_t clampInto(std::int64_t begin, std::int64_t length, std::int64_t areaBegin, std::int64_t areaLength)
{
    return std::max(areaBegin, std::min(begin, areaBegin + areaLength - length));
}

}  // namespace

WindowPosition positionOnScreens(const WindowPosition& stored, std::int32_t width, std::int32_t height,
                                 const std::vector<ScreenArea>& screens)
{
    if (screens.empty())
        return stored;
    const ScreenArea* best = nullptr;
    std::int64_t bestArea = 0;
    for (const ScreenArea& screen : screens) {
        const std::int64_t across = overlap(stored.left, width, screen.left, screen.width);
        const std::int64_t down = overlap(stored.top, height, screen.top, screen.height);
        // The window's top shows too, where its title bar is.
        const bool topShows =
            stored.top >= screen.top - kVisibleHeight / 2 && stored.top < screen.top + screen.height;
        if (topShows && across >= std::min<std::int64_t>(width, kVisibleWidth) &&
            down >= std::min<std::int64_t>(height, kVisibleHeight))
            return stored;
        if (across * down > bestArea) {
            bestArea = across * down;
            best = &screen;
        }
    }
    if (!best) {
        // On no screen at all: the nearest one.
        std::int64_t bestDistance = 0;
        for (const ScreenArea& screen : screens) {
            const std::int64_t distance = gap(stored.left, width, screen.left, screen.width) +
                                          gap(stored.top, height, screen.top, screen.height);
            if (!best || distance < bestDistance) {
                best = &screen;
                bestDistance = distance;
            }
        }
    }
    return {static_cast<std::int32_t>(clampInto(stored.left, width, best->left, best->width)),
            static_cast<std::int32_t>(clampInto(stored.top, height, best->top, best->height))};
}

}  // namespace nuvelka
