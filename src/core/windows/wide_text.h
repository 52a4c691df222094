#pragma once
// UTF-8 <-> UTF-16 for the Windows API, whose file names are UTF-16: a name in
// Japanese works whatever the system code page.
#include <windows.h>

#include <string>

namespace nuvelka {

inline std::wstring toWide(const std::string& utf8)
{
    if (utf8.empty())
        return {};
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), length);
    return wide;
}

inline std::string fromWide(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

// A path of the program ('/' separated UTF-8) as the API takes it.
inline std::wstring widePath(const std::string& utf8)
{
    std::wstring wide = toWide(utf8);
    for (wchar_t& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

// A path from the API as the program keeps it.
inline std::string programPath(const std::wstring& wide)
{
    std::string utf8 = fromWide(wide);
    for (char& c : utf8)
        if (c == '\\')
            c = '/';
    return utf8;
}

}  // namespace nuvelka
