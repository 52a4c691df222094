#pragma once
// Sounds through libcanberra. The library is loaded, and its context made, at
// the first sound: it pulls in some twenty shared objects that would otherwise
// slow down every start. Without the library or a sound server every call
// stays silent; that is the normal case on a machine without audio.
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
    // The context, made at the first call; nullptr when that failed.
    ca_context* context();

    ca_context* context_ = nullptr;
    bool contextTried_ = false;
};

}  // namespace nuvelka
