#pragma once
// The platform's own sound player: libcanberra on Linux, the Windows sound
// API on Windows.
#ifdef _WIN32
#include "windows/windows_sound.h"
namespace nuvelka {
using SystemSound = WindowsSound;
}
#else
#include "canberra_sound.h"
namespace nuvelka {
using SystemSound = CanberraSound;
}
#endif
