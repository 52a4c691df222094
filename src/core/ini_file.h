#pragma once
// INI file with the semantics of the classic private-profile functions:
// names match without regard to ASCII letter case, blanks around names and
// values are dropped, one pair of matching quotes around a value is removed,
// the first section and key of a name count, a read returns at most 2047 bytes
// of the file's value, and a write replaces its key's value in place, leaving
// every other line byte for byte as it was. Missing file, section or key give
// the default; nothing here throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text_encoding.h"

namespace nuvelka {

// The integer conversion of the private-profile reads: leading blanks, an
// optional sign, decimal digits, or hexadecimal behind "$", "x" or "0x" (any
// case); the whole text must convert and fit into 32 bits, else the default.
std::int32_t parseProfileInt(std::string_view text, std::int32_t defaultValue);

class IniFile {
public:
    IniFile() = default;

    // Reads the file; a missing or unreadable file (or a folder) is an empty INI.
    static IniFile load(const std::string& path);
    static IniFile fromBytes(std::string bytes);

    bool hasKey(std::string_view section, std::string_view key) const;
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    std::int32_t readInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool readBool(std::string_view section, std::string_view key, bool defaultValue) const;

    void writeString(std::string_view section, std::string_view key, std::string_view value);
    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);

    // Removes the key's line (the first of that name in the first section of
    // that name); every other line stays. False when there was no such key.
    bool removeKey(std::string_view section, std::string_view key);
    // Removes the section's header when its body holds nothing but blank
    // lines (those go too). False when the section is missing or not empty.
    bool removeSectionIfEmpty(std::string_view section);

    // The file's bytes as they would be saved. New lines end as the file's
    // first line does (CR LF for a new file or one without a line end).
    std::string toBytes() const;
    // Atomic save; false with errorText (the system's description) on failure.
    bool save(const std::string& path, std::string* errorText) const;

private:
    // The file is kept as its bytes; only where each section lies is indexed,
    // so that even a file of millions of lines costs little beyond its size.
    struct Section {
        std::size_t nameBegin = 0, nameLength = 0;  // trimmed name inside the header line
        std::size_t lineBegin = 0;                  // the header line
        std::size_t bodyBegin = 0, bodyEnd = 0;     // the lines up to the next header
    };
    struct KeyLine {
        std::size_t lineBegin = 0, lineEnd = 0, next = 0;  // content, and start of the following line
        std::size_t nameBegin = 0, nameLength = 0;
        std::size_t valueBegin = 0, valueLength = 0;
    };
    void reindex();
    const Section* findSection(std::string_view section) const;
    bool findKey(const Section& section, std::string_view key, KeyLine& found) const;
    bool sameName(std::string_view inFile, std::string_view wanted) const;
    std::string encodeForFile(std::string_view utf8);
    TextEncoding readEncoding(std::string_view bytes) const;
    void switchToUtf8();
    // After a write: the bytes must read back in the encoding they were written in.
    void keepReadingAsWritten();

    std::string byteOrderMark_;  // a leading UTF-8 mark, kept but not part of the first line
    std::string data_;           // the file's bytes after the mark
    std::string lineEnd_ = "\r\n";  // what ends the lines this class adds
    std::vector<Section> sections_;
    // An existing non-ASCII file keeps its encoding; others start as CP932 and
    // switch whole to UTF-8 only when a written text needs it.
    TextEncoding encoding_ = TextEncoding::Cp932;
};

}  // namespace nuvelka
