#include "ini_file.h"

#include "file_io.h"

#include <algorithm>
#include <tuple>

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

// Whether bytes[i] starts a double-byte CP932 character. Only a pair that
// decodes counts: a lead byte before a byte that ends no character is read on
// its own, as decoding reads it, so the file means the same once it is UTF-8.
bool startsCp932Pair(std::string_view bytes, std::size_t i)
{
    return i + 1 < bytes.size() &&
           isCp932Pair(static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1]));
}

// Position of the last ']' that is a character of its own: in CP932 the byte
// 0x5D also occurs as the second byte of a double-byte character.
std::size_t lastClosingBracket(std::string_view bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return bytes.rfind(']');
    std::size_t found = kNotFound;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (startsCp932Pair(bytes, i))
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

// One line of the file: its content [begin, end) and where the next begins.
// CR LF, a lone CR and a lone LF each end a line.
struct LineSpan {
    std::size_t begin, end, next;
};

LineSpan lineAt(std::string_view data, std::size_t begin)
{
    std::size_t end = begin;
    while (end < data.size() && data[end] != '\r' && data[end] != '\n')
        ++end;
    std::size_t next = end;
    if (next < data.size())
        next += (data[next] == '\r' && next + 1 < data.size() && data[next + 1] == '\n') ? 2 : 1;
    return {begin, end, next};
}

// Where the trimmed name of a section header lies in `line`, when it is one.
bool sectionName(std::string_view line, TextEncoding encoding, std::size_t& nameBegin, std::size_t& nameLength)
{
    const std::size_t first = skipBlanksForward(line, 0);
    if (first >= line.size() || line[first] != '[')
        return false;
    const std::size_t close = lastClosingBracket(line, encoding);
    if (close == kNotFound || close <= first)
        return false;
    std::tie(nameBegin, nameLength) = trimmedRange(line, first + 1, close);
    return true;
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
    // A new or pure-ASCII file takes CP932; any other keeps what it is. The
    // mark says UTF-8 for whatever follows, as long as that is UTF-8.
    const bool ascii =
        std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii)
        ini.encoding_ = ini.readEncoding(bytes);
    ini.data_ = std::move(bytes);
    // A line added to a hand-written LF file must not be the one CR LF line.
    const std::size_t end = ini.data_.find_first_of("\r\n");
    if (end != std::string::npos && ini.data_[end] == '\n')
        ini.lineEnd_ = "\n";
    else if (end != std::string::npos && (end + 1 == ini.data_.size() || ini.data_[end + 1] != '\n'))
        ini.lineEnd_ = "\r";
    ini.reindex();
    return ini;
}

void IniFile::reindex()
{
    sections_.clear();
    const std::string_view data = data_;
    for (std::size_t pos = 0; pos < data.size();) {
        const LineSpan line = lineAt(data, pos);
        std::size_t nameBegin = 0;
        std::size_t nameLength = 0;
        if (sectionName(data.substr(line.begin, line.end - line.begin), encoding_, nameBegin, nameLength)) {
            if (!sections_.empty())
                sections_.back().bodyEnd = line.begin;
            sections_.push_back({line.begin + nameBegin, nameLength, line.begin, line.next, data.size()});
        }
        pos = line.next;
    }
}

bool IniFile::sameName(std::string_view inFile, std::string_view wanted) const
{
    // ASCII letters match in either case; the second byte of a CP932
    // character is no letter, whatever its value.
    if (inFile.size() != wanted.size())
        return false;
    for (std::size_t i = 0; i < inFile.size(); ++i) {
        if (encoding_ == TextEncoding::Cp932 && startsCp932Pair(inFile, i)) {
            if (inFile[i] != wanted[i] || inFile[i + 1] != wanted[i + 1])
                return false;
            ++i;
        } else if (asciiLower(inFile[i]) != asciiLower(wanted[i])) {
            return false;
        }
    }
    return true;
}

const IniFile::Section* IniFile::findSection(std::string_view section) const
{
    const auto wanted = encodeText(section, encoding_);
    if (!wanted)
        return nullptr;
    for (const Section& candidate : sections_)
        if (sameName(std::string_view(data_).substr(candidate.nameBegin, candidate.nameLength), *wanted))
            return &candidate;
    return nullptr;
}

bool IniFile::findKey(const Section& section, std::string_view key, KeyLine& found) const
{
    const auto wanted = encodeText(key, encoding_);
    if (!wanted)
        return false;
    const std::string_view data = data_;
    for (std::size_t pos = section.bodyBegin; pos < section.bodyEnd;) {
        const LineSpan line = lineAt(data, pos);
        const std::string_view text = data.substr(line.begin, line.end - line.begin);
        // '=' is never the second byte of a CP932 character, so a plain search is safe.
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos) {
            const auto [nameBegin, nameLength] = trimmedRange(text, 0, equals);
            if (sameName(text.substr(nameBegin, nameLength), *wanted)) {
                const auto [valueBegin, valueLength] = trimmedRange(text, equals + 1, text.size());
                found = {line.begin, line.end, line.next, line.begin + nameBegin, nameLength,
                         line.begin + valueBegin, valueLength};
                return true;
            }
        }
        pos = line.next;
    }
    return false;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    const Section* found = findSection(section);
    KeyLine line;
    return found && findKey(*found, key, line);
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const
{
    const Section* found = findSection(section);
    KeyLine line;
    if (!found || !findKey(*found, key, line))
        return std::string(defaultValue);
    return decodeText(storedValue(std::string_view(data_).substr(line.valueBegin, line.valueLength)), encoding_);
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

TextEncoding IniFile::readEncoding(std::string_view bytes) const
{
    if (!byteOrderMark_.empty() && isUtf8WithEscapes(bytes))
        return TextEncoding::Utf8;
    return detectEncoding(bytes);
}

void IniFile::switchToUtf8()
{
    if (encoding_ == TextEncoding::Utf8)
        return;
    encoding_ = TextEncoding::Utf8;
    // Every line is re-encoded, untouched ones too: CP932 bytes left among
    // UTF-8 would make the file read as CP932 next time. Undecodable bytes
    // keep their escapes' three-byte form, which the reader restores.
    data_ = *encodeText(decodeText(data_, TextEncoding::Cp932), TextEncoding::Utf8);
    reindex();
}

void IniFile::keepReadingAsWritten()
{
    const bool ascii =
        std::all_of(data_.begin(), data_.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || readEncoding(data_) == encoding_)
        return;
    // CP932 that happens to form UTF-8 with a three-byte character (a rare
    // kanji before a half-width kana) is written as UTF-8 instead.
    if (encoding_ == TextEncoding::Cp932)
        switchToUtf8();
    // UTF-8 whose characters are all two bytes long (accented letters) is
    // valid CP932 half-width katakana too: the mark tells the reader.
    if (readEncoding(data_) != encoding_)
        byteOrderMark_ = "\xEF\xBB\xBF";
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

    if (const Section* found = findSection(section)) {
        KeyLine line;
        if (findKey(*found, key, line)) {
            // Keep the key's own spelling as the file has it.
            const std::string replaced = data_.substr(line.nameBegin, line.nameLength) + "=" + valueBytes;
            data_.replace(line.lineBegin, line.lineEnd - line.lineBegin, replaced);
        } else {
            // After the section's last key, or after its header.
            const std::string_view data = data_;
            LineSpan after = lineAt(data, found->lineBegin);
            for (std::size_t pos = found->bodyBegin; pos < found->bodyEnd;) {
                const LineSpan candidate = lineAt(data, pos);
                if (data.substr(candidate.begin, candidate.end - candidate.begin).find('=') != std::string_view::npos)
                    after = candidate;
                pos = candidate.next;
            }
            std::string inserted = encodeForFile(key) + "=" + valueBytes + lineEnd_;
            if (after.next == after.end)
                inserted.insert(0, lineEnd_);  // the last line of the file had no line end
            data_.insert(after.next, inserted);
        }
    } else {
        if (!data_.empty() && data_.back() != '\r' && data_.back() != '\n')
            data_ += lineEnd_;
        data_ += "[" + sectionBytes + "]" + lineEnd_ + encodeForFile(key) + "=" + valueBytes + lineEnd_;
    }
    reindex();
    keepReadingAsWritten();
}

bool IniFile::removeKey(std::string_view section, std::string_view key)
{
    const Section* found = findSection(section);
    KeyLine line;
    if (!found || !findKey(*found, key, line))
        return false;
    data_.erase(line.lineBegin, line.next - line.lineBegin);
    reindex();
    return true;
}

bool IniFile::removeSectionIfEmpty(std::string_view section)
{
    const Section* found = findSection(section);
    if (!found)
        return false;
    const std::string_view body = std::string_view(data_).substr(found->bodyBegin, found->bodyEnd - found->bodyBegin);
    if (!std::all_of(body.begin(), body.end(), isBlank))
        return false;
    data_.erase(found->lineBegin, found->bodyEnd - found->lineBegin);
    reindex();
    return true;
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
    return byteOrderMark_ + data_;
}

bool IniFile::save(const std::string& path, std::string* errorText) const
{
    return writeFileAtomically(path, toBytes(), errorText);
}

}  // namespace nuvelka
