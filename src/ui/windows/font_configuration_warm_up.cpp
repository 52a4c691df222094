#include "font_configuration_warm_up.h"

namespace nuvelka {

// Windows has no fontconfig: Qt asks the system for its fonts directly.
struct FontConfigurationWarmUp::Reader {};

FontConfigurationWarmUp::FontConfigurationWarmUp() = default;

FontConfigurationWarmUp::~FontConfigurationWarmUp() = default;

void FontConfigurationWarmUp::wait() {}

}  // namespace nuvelka
