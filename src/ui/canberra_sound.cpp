#include "canberra_sound.h"

#include <canberra.h>

#include "library_symbols.h"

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

// The functions used, taken from libcanberra when it is first needed.
struct Canberra {
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_destroy) destroy = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
    decltype(&ca_context_cancel) cancel = nullptr;
};

// nullptr when the library or one of its functions is missing. Loaded once and
// never unloaded: its sound threads may outlive any one context.
const Canberra* canberra()
{
    static const Canberra* const loaded = []() -> const Canberra* {
        void* library = dlopen("libcanberra.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return nullptr;
        static Canberra functions;
        if (resolveSymbol(library, "ca_context_create", functions.create)
            && resolveSymbol(library, "ca_context_destroy", functions.destroy)
            && resolveSymbol(library, "ca_context_change_props", functions.changeProps)
            && resolveSymbol(library, "ca_context_play", functions.play)
            && resolveSymbol(library, "ca_context_cancel", functions.cancel))
            return &functions;
        dlclose(library);
        return nullptr;
    }();
    return loaded;
}

}  // namespace

CanberraSound::CanberraSound() = default;

CanberraSound::~CanberraSound()
{
    if (context_)
        canberra()->destroy(context_);
}

ca_context* CanberraSound::context()
{
    if (contextTried_)
        return context_;
    contextTried_ = true;
    const Canberra* library = canberra();
    if (!library || library->create(&context_) != CA_SUCCESS) {
        context_ = nullptr;
        return nullptr;
    }
    library->changeProps(context_, CA_PROP_APPLICATION_NAME, "Nuvelka", nullptr);
    return context_;
}

void CanberraSound::playFile(const QString& path)
{
    ca_context* const context = this->context();
    if (!context)
        return;
    const Canberra* library = canberra();
    library->cancel(context, kWinSoundId);
    const QByteArray file = path.toUtf8();
    const int result = library->play(context, kWinSoundId, CA_PROP_MEDIA_FILENAME, file.constData(),
                                     CA_PROP_CANBERRA_CACHE_CONTROL, "never", nullptr);
    // A missing or unplayable file gets the desktop's default sound instead.
    if (result != CA_SUCCESS && !noSoundDevice(result))
        library->play(context, kWinSoundId, CA_PROP_EVENT_ID, "bell", nullptr);
}

void CanberraSound::informationBeep()
{
    ca_context* const context = this->context();
    if (!context)
        return;
    canberra()->play(context, kBeepId, CA_PROP_EVENT_ID, "dialog-information", nullptr);
}

}  // namespace nuvelka
