#include "canberra_sound.h"

#include <canberra.h>

namespace nuvelka {

namespace {

// One id for the winning sound, so that a new win cuts the previous one off.
constexpr uint32_t kWinSoundId = 1;
constexpr uint32_t kBeepId = 2;

bool noSoundDevice(int result)
{
    return result == CA_ERROR_NOTAVAILABLE || result == CA_ERROR_NODRIVER
        || result == CA_ERROR_DISCONNECTED || result == CA_ERROR_DISABLED;
}

}  // namespace

CanberraSound::CanberraSound()
{
    if (ca_context_create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return;
    }
    ca_context_change_props(context_, CA_PROP_APPLICATION_NAME, "Nuvelka", nullptr);
}

CanberraSound::~CanberraSound()
{
    if (context_)
        ca_context_destroy(context_);
}

void CanberraSound::playFile(const QString& path)
{
    if (!context_)
        return;
    ca_context_cancel(context_, kWinSoundId);
    const QByteArray file = path.toUtf8();
    const int result = ca_context_play(context_, kWinSoundId, CA_PROP_MEDIA_FILENAME, file.constData(),
                                       CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
    // A missing or unplayable file gets the desktop's default sound instead.
    if (result != CA_SUCCESS && !noSoundDevice(result))
        ca_context_play(context_, kWinSoundId, CA_PROP_EVENT_ID, "bell", nullptr);
}

void CanberraSound::informationBeep()
{
    if (!context_)
        return;
    ca_context_play(context_, kBeepId, CA_PROP_EVENT_ID, "dialog-information", nullptr);
}

}  // namespace nuvelka
