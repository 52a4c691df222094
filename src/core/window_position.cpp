#include "window_position.h"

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

}  // namespace nuvelka
