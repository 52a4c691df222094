#include "ini_file.h"

#include "file_io.h"

#include <algorithm>

namespace nuvelka {

namespace {

constexpr std::size_t kMaxValueBytes = 2047;
constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

bool isBlank(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return b >= 1 && b <= 32;
}

std::size_t skipBlanksForward(std::string_view text, std::size_t from)
{
    while (from < text.size() && isBlank(text[from]))
        ++from;
    return from;
}

// Start and length of `text[begin, end)` without blanks on either side.
std::pair<std::size_t, std::size_t> trimmedRange(std::string_view text, std::size_t begin, std::size_t end)
{
    begin = skipBlanksForward(text.substr(0, end), begin);
    while (end > begin && isBlank(text[end - 1]))
        --end;
    return {begin, end - begin};
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}

bool isCp932LeadByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// Position of the last ']' that is a character of its own: in CP932 the byte
// 0x5D also occurs as the second byte of a double-byte character.
std::size_t lastClosingBracket(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return bytes.rfind(']');
    std::size_t found = kNotFound;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (isCp932LeadByte(bytes[i]) && i + 1 < bytes.size())
            ++i;
        else if (bytes[i] == ']')
            found = i;
    }
    return found;
}

// What a value of the file reads as: one pair of matching quotes removed,
// then cut to the bytes that one read returns.
std::string_view storedValue(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value.substr(0, std::min(value.size(), kMaxValueBytes));
}

// The value as written so that a read gives it back: blanks at either end or
// a pair of quotes around it would otherwise be dropped by the read.
std::string protectedValue(std::string_view value)
{
    const bool needsQuotes =
        !value.empty() &&
        (isBlank(value.front()) || isBlank(value.back()) ||
         (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
          value.back() == value.front()));
    return needsQuotes ? "\"" + std::string(value) + "\"" : std::string(value);
}

}  // namespace

std::int32_t parseProfileInt(std::string_view text, std::int32_t defaultValue)
{
    std::size_t i = skipBlanksForward(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return defaultValue;
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && asciiLower(c) >= 'a' && asciiLower(c) <= 'f')
            digit = asciiLower(c) - 'a' + 10;
        else
            return defaultValue;
        value = value * base + digit;
        if (value > limit)
            return defaultValue;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

IniFile IniFile::load(const std::string& path)
{
    auto bytes = readFileBytes(path);
    return bytes ? fromBytes(std::move(*bytes)) : IniFile();
}

IniFile IniFile::fromBytes(std::string bytes)
{
    IniFile ini;
    // Editors may put a UTF-8 mark before the first section header.
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        ini.byteOrderMark_ = bytes.substr(0, 3);
        bytes.erase(0, 3);
        ini.encoding_ = TextEncoding::Utf8;
    }
    bool ascii = true;
    for (unsigned char c : bytes)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    // A new or pure-ASCII file takes CP932; any other keeps what it is.
    if (!ascii)
        ini.encoding_ = detectEncoding(bytes);
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        Line line;
        if (end == std::string::npos) {
            line.bytes = bytes.substr(start);
            start = bytes.size();
        } else {
            line.bytes = bytes.substr(start, end - start);
            const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
            line.ending = crlf ? "\r\n" : std::string(1, bytes[end]);
            start = end + line.ending.size();
        }
        ini.analyse(line);
        ini.lines_.push_back(std::move(line));
    }
    return ini;
}

void IniFile::analyse(Line& line) const
{
    line.kind = LineKind::Other;
    line.name.clear();
    line.valueBegin = line.valueLength = 0;
    const std::string_view bytes = line.bytes;
    const std::size_t first = skipBlanksForward(bytes, 0);
    if (first < bytes.size() && bytes[first] == '[') {
        const std::size_t close = lastClosingBracket(bytes, encoding_);
        if (close != kNotFound && close > first) {
            const auto [begin, length] = trimmedRange(bytes, first + 1, close);
            line.kind = LineKind::Section;
            line.name = decodeText(bytes.substr(begin, length), encoding_);
            return;
        }
    }
    // '=' is never the second byte of a CP932 character, so a plain search is safe.
    const std::size_t equals = bytes.find('=');
    if (equals == std::string_view::npos)
        return;
    const auto [nameBegin, nameLength] = trimmedRange(bytes, 0, equals);
    const auto [valueBegin, valueLength] = trimmedRange(bytes, equals + 1, bytes.size());
    line.kind = LineKind::Key;
    line.name = decodeText(bytes.substr(nameBegin, nameLength), encoding_);
    line.valueBegin = valueBegin;
    line.valueLength = valueLength;
}

IniFile::Line IniFile::newLine(std::string bytes) const
{
    Line line;
    line.bytes = std::move(bytes);
    line.ending = "\r\n";
    analyse(line);
    return line;
}

std::size_t IniFile::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].kind == LineKind::Section && equalsIgnoringAsciiCase(lines_[i].name, section))
            return i;
    return kNotFound;
}

std::size_t IniFile::findKey(std::size_t sectionLine, std::string_view key) const
{
    for (std::size_t i = sectionLine + 1; i < lines_.size(); ++i) {
        if (lines_[i].kind == LineKind::Section)
            break;
        if (lines_[i].kind == LineKind::Key && equalsIgnoringAsciiCase(lines_[i].name, key))
            return i;
    }
    return kNotFound;
}

const IniFile::Line* IniFile::findKeyLine(std::string_view section, std::string_view key) const
{
    const std::size_t sectionLine = findSection(section);
    if (sectionLine == kNotFound)
        return nullptr;
    const std::size_t keyLine = findKey(sectionLine, key);
    return keyLine == kNotFound ? nullptr : &lines_[keyLine];
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return findKeyLine(section, key) != nullptr;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    const Line* line = findKeyLine(section, key);
    if (!line)
        return std::string(defaultValue);
    const std::string_view value =
        std::string_view(line->bytes).substr(line->valueBegin, line->valueLength);
    return decodeText(storedValue(value), encoding_);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const
{
    if (!hasKey(section, key))
        return defaultValue;
    return parseProfileInt(readString(section, key, ""), defaultValue);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::switchToUtf8()
{
    if (encoding_ == TextEncoding::Utf8)
        return;
    encoding_ = TextEncoding::Utf8;
    // Escapes of undecodable bytes turn back into those bytes.
    for (Line& line : lines_) {
        line.bytes = *encodeText(decodeText(line.bytes, TextEncoding::Cp932), TextEncoding::Utf8);
        analyse(line);
    }
}

std::string IniFile::encodeForFile(std::string_view utf8)
{
    if (auto bytes = encodeText(utf8, encoding_))
        return *bytes;
    switchToUtf8();
    return *encodeText(utf8, TextEncoding::Utf8);
}

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    // A line end inside the value would split the line and could forge keys.
    value = value.substr(0, std::min(value.size(), value.find_first_of(std::string_view("\r\n\0", 3))));

    // Settle the encoding before anything is encoded, so that all pieces agree.
    const std::string joined = std::string(section) + std::string(key) + std::string(value);
    if (encoding_ == TextEncoding::Cp932 && !encodeText(joined, TextEncoding::Cp932))
        switchToUtf8();
    const std::string sectionBytes = encodeForFile(section);
    const std::string valueBytes = encodeForFile(protectedValue(value));

    const std::size_t sectionLine = findSection(section);
    if (sectionLine != kNotFound) {
        const std::size_t keyLine = findKey(sectionLine, key);
        if (keyLine != kNotFound) {
            // Keep the key's own spelling as the file has it.
            Line& line = lines_[keyLine];
            const std::string_view bytes = line.bytes;
            const auto [nameBegin, nameLength] = trimmedRange(bytes, 0, bytes.find('='));
            line.bytes = std::string(bytes.substr(nameBegin, nameLength)) + "=" + valueBytes;
            analyse(line);
            return;
        }
        std::size_t insertAfter = sectionLine;
        for (std::size_t i = sectionLine + 1; i < lines_.size() && lines_[i].kind != LineKind::Section; ++i)
            if (lines_[i].kind == LineKind::Key)
                insertAfter = i;
        if (lines_[insertAfter].ending.empty())
            lines_[insertAfter].ending = "\r\n";
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAfter + 1),
                      newLine(encodeForFile(key) + "=" + valueBytes));
        return;
    }
    if (!lines_.empty() && lines_.back().ending.empty())
        lines_.back().ending = "\r\n";
    lines_.push_back(newLine("[" + sectionBytes + "]"));
    lines_.push_back(newLine(encodeForFile(key) + "=" + valueBytes));
}

void IniFile::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

std::string IniFile::toBytes() const
{
    std::string bytes = byteOrderMark_;
    for (const Line& line : lines_)
        bytes += line.bytes + line.ending;
    return bytes;
}

bool IniFile::save(const std::string& path, std::string* errorText) const
{
    return writeFileAtomically(path, toBytes(), errorText);
}

}  // namespace nuvelka
