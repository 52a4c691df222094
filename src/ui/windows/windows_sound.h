#pragma once
// Sounds through the Windows sound API: the win sound with PlaySoundW, the
// information beep as the system's own sound.
#include "platform_services.h"

namespace nuvelka {

class WindowsSound : public SoundPlayer {
public:
    // Asynchronous; PlaySoundW stops a sound still playing, and plays the
    // system's default sound when the file cannot be found or played.
    void playFile(const QString& path) override;
    void informationBeep() override;
};

}  // namespace nuvelka
