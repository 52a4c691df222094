// INI reads of fuzzed files, and writes into a fuzzed file that must change
// nothing but the written keys and read back as written, also when a value
// forces the file into another encoding or needs the UTF-8 mark.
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

    for (const char* value : {"2026年(令和8年)", "/home/u/ﾃｽ.csv", "/home/josé/𠮷田.csv"}) {
        nuvelka::IniFile written = original;
        written.writeString("Files", "Tousen", value);
        const nuvelka::IniFile reread = nuvelka::IniFile::fromBytes(written.toBytes());
        require(reread.readString("Files", "Tousen", "") == value);
        for (const char* section : sections)
            for (const char* key : keys) {
                if (std::string(section) == "Files" && std::string(key) == "Tousen")
                    continue;
                const std::string before = original.readString(section, key, "<absent>");
                // A value cut at 2047 bytes is cut elsewhere once the file's encoding changes.
                if (before.size() < 2047 / 3)
                    require(reread.readString(section, key, "<absent>") == before);
            }
    }
    return 0;
}
