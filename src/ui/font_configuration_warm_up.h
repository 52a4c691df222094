#pragma once
// Reads the system's font configuration on a second thread while the
// application connects to the display. On Linux that reading is a third of
// the work before a first window can measure its texts; on a platform without
// fontconfig there is nothing to do.
#include <memory>

namespace nuvelka {

class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

    // Call before the first widget measures a text: Qt would otherwise start
    // a reading of its own next to the unfinished one.
    void wait();

private:
    struct Reader;
    std::unique_ptr<Reader> reader_;
};

}  // namespace nuvelka
