#include "font_configuration_warm_up.h"

#include <fontconfig/fontconfig.h>

#include <system_error>
#include <thread>

namespace nuvelka {

struct FontConfigurationWarmUp::Reader {
    std::thread thread;
};

FontConfigurationWarmUp::FontConfigurationWarmUp()
    : reader_(std::make_unique<Reader>())
{
    try {
        // FcInit publishes the configuration atomically, so Qt's later call
        // finds it ready.
        reader_->thread = std::thread([] { FcInit(); });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself, as usual.
    }
}

FontConfigurationWarmUp::~FontConfigurationWarmUp()
{
    wait();
}

void FontConfigurationWarmUp::wait()
{
    if (reader_->thread.joinable())
        reader_->thread.join();
}

}  // namespace nuvelka
