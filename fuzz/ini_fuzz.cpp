// INI reads of fuzzed files, and a write into a fuzzed file that must change
// nothing but the written key.
#include <cstdint>
#include <string>

#include "fuzz_require.h"
#include "ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    (void)nuvelka::parseProfileInt(bytes, 7);

    const nuvelka::IniFile original = nuvelka::IniFile::fromBytes(bytes);
    const char* sections[] = {"Files", "1", "info", "Window"};
    const char* keys[] = {"Tousen", "1", "date", "Left", "Text"};
    for (const char* section : sections)
        for (const char* key : keys) {
            require(original.readString(section, key, "").size() <= 2047 * 3);
            (void)original.readInteger(section, key, 200);
            (void)original.readBool(section, key, true);
        }

    nuvelka::IniFile written = original;
    written.writeString("Files", "Tousen", "2026年(令和8年)");
    const nuvelka::IniFile reread = nuvelka::IniFile::fromBytes(written.toBytes());
    require(reread.readString("Files", "Tousen", "") == "2026年(令和8年)");
    for (const char* section : sections)
        for (const char* key : keys) {
            if (std::string(section) == "Files" && std::string(key) == "Tousen")
                continue;
            require(reread.readString(section, key, "<absent>") ==
                    original.readString(section, key, "<absent>"));
        }
    return 0;
}
