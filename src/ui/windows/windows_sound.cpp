/*
 * Plays files and the information beep through the Windows multimedia and user APIs.
 */
#include "windows_sound.h"

#include <windows.h>
#include <mmsystem.h>

#include <QDir>
#include <QString>

namespace nuvelka {

void WindowsSound::playFile(const QString& path)
{
    // SND_FILENAME takes a native path, so '/' becomes '\'.
    const QString native = QDir::toNativeSeparators(path);
    PlaySoundW(reinterpret_cast<const wchar_t*>(native.utf16()), nullptr, SND_ASYNC | SND_FILENAME);
}

void WindowsSound::informationBeep()
{
    MessageBeep(MB_ICONINFORMATION);
}

}  // namespace nuvelka
