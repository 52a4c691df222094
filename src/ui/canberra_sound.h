#pragma once
// Sounds through libcanberra. Without a sound server every call fails at once
// with "not available": that is the normal case on a machine without audio
// and stays silent.
#include "platform_services.h"

struct ca_context;

namespace nuvelka {

class CanberraSound : public SoundPlayer {
public:
    CanberraSound();
    ~CanberraSound() override;
    CanberraSound(const CanberraSound&) = delete;
    CanberraSound& operator=(const CanberraSound&) = delete;

    void playFile(const QString& path) override;
    void informationBeep() override;

private:
    ca_context* context_ = nullptr;
};

}  // namespace nuvelka
