#include "name_list.h"

#include <algorithm>
#include <functional>

#include "file_io.h"
#include "messages.h"

namespace nuvelka {

namespace {

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The line a row is saved as: name cell "," number cell.
std::string rowLine(std::string_view text)
{
    return entryName(text) + "," + entryNumber(text);
}

// A kept raw line with its first "=" back as the comma it was read as.
std::string rawRowLine(std::string_view raw)
{
    const auto equals = raw.find('=');
    std::string line;
    if (equals == std::string_view::npos) {
        line.reserve(raw.size() + 1);
        line += ',';
        line += raw;
        return line;
    }
    line = raw;
    line[equals] = ',';
    return line;
}

}  // namespace

bool ListLineSplitter::next(std::string_view& line)
{
    if (pos_ >= data_.size())
        return false;
    std::size_t end = pos_;
    while (end < data_.size() && data_[end] != '\r' && data_[end] != '\n')
        ++end;
    line = data_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < data_.size() && data_[pos_] == '\r')
        ++pos_;
    if (pos_ < data_.size() && data_[pos_] == '\n')
        ++pos_;
    return true;
}

std::string_view listData(std::string_view fileBytes)
{
    return fileBytes.substr(0, std::min(fileBytes.size(), fileBytes.find('\0')));
}

TextEncoding listEncoding(std::string_view data)
{
    // Pure ASCII reads the same either way; CP932 is then what a save keeps.
    return isAscii(data) ? TextEncoding::Cp932 : detectEncoding(data);
}

std::size_t listMarkLength(std::string_view data)
{
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (!data.starts_with(kMark))
        return 0;
    const std::string_view rest = data.substr(kMark.size());
    return !isAscii(rest) && isUtf8WithEscapes(rest) && detectEncoding(rest) == TextEncoding::Cp932 ? kMark.size()
                                                                                                    : 0;
}

std::string entryName(std::string_view text)
{
    const auto equals = text.find('=');
    return equals == std::string_view::npos ? std::string() : std::string(text.substr(0, equals));
}

std::string entryNumber(std::string_view text)
{
    const auto equals = text.find('=');
    return std::string(equals == std::string_view::npos ? text : text.substr(equals + 1));
}

std::string makeEntryText(std::string_view name, std::string_view number)
{
    std::string text;
    text.reserve(name.size() + 1 + number.size());
    text.append(name).append("=").append(number);
    return text;
}

NameList parseNameList(std::string_view bytes)
{
    bytes = listData(bytes);
    NameList list;
    const std::size_t mark = listMarkLength(bytes);
    bytes.remove_prefix(mark);
    list.encoding = mark > 0 ? TextEncoding::Utf8 : listEncoding(bytes);
    std::size_t lineCount = 0;
    ListLineSplitter counter(bytes);
    for (std::string_view line; counter.next(line);)
        ++lineCount;
    list.entries.reserve(lineCount);

    // Lines are decoded a block at a time: one conversion per line costs far
    // more, and one for the whole file would hold a second copy of it. A block
    // ends where the splitter stands after a line, and decoding maps CR and LF
    // to themselves and makes them out of nothing else, so the decoded block
    // splits into the very same lines.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    ListLineSplitter rawLines(bytes);
    std::vector<std::string_view> blockLines;
    std::size_t blockStart = 0;
    auto addBlock = [&](std::size_t blockEnd) {
        const std::string decoded = decodeText(bytes.substr(blockStart, blockEnd - blockStart), list.encoding);
        ListLineSplitter textLines(decoded);
        for (const std::string_view raw : blockLines) {
            std::string_view text;
            textLines.next(text);
            ListEntry& entry = list.entries.emplace_back();
            // Commas are single bytes that never occur inside a CP932 character.
            entry.text.assign(text);
            std::replace(entry.text.begin(), entry.text.end(), ',', '=');
            // The raw bytes are kept only where they differ from the text: a
            // valid UTF-8 file decodes to itself, and so does ASCII in CP932.
            if (list.encoding == TextEncoding::Utf8 || isAscii(raw))
                continue;
            entry.raw.emplace(raw);
            std::replace(entry.raw->begin(), entry.raw->end(), ',', '=');
        }
        blockLines.clear();
        blockStart = blockEnd;
    };
    for (std::string_view raw; rawLines.next(raw);) {
        blockLines.push_back(raw);
        if (rawLines.position() - blockStart >= kBlockBytes)
            addBlock(rawLines.position());
    }
    if (!blockLines.empty())
        addBlock(rawLines.position());
    return list;
}

std::optional<std::string> readListFile(const std::string& path, std::string* errorMessage)
{
    std::string reason;
    std::optional<std::string> bytes = readFileBytes(path, &reason);
    if (bytes && looksLikeUtf16(*bytes)) {
        reason = "UTF-16 で書かれたテキスト (UTF-8 か Shift_JIS で保存してください)";
        bytes.reset();
    }
    if (!bytes && errorMessage)
        *errorMessage = messages::cannotOpen(path, reason);
    return bytes;
}

namespace {

std::size_t listFingerprint(std::string_view fileBytes)
{
    return std::hash<std::string_view>{}(fileBytes);
}

}  // namespace

bool listFileChangedSince(const std::string& path, std::size_t fingerprint)
{
    const std::optional<std::string> bytes = readFileBytes(path);
    return bytes && listFingerprint(*bytes) != fingerprint;
}

std::optional<NameList> loadList(const std::string& path, std::string* errorMessage)
{
    const std::optional<std::string> bytes = readListFile(path, errorMessage);
    if (!bytes)
        return std::nullopt;
    NameList list = parseNameList(*bytes);
    list.fingerprint = listFingerprint(*bytes);
    return list;
}

namespace {

std::string serializeAs(const std::vector<ListEntry>& rows, TextEncoding sourceEncoding, TextEncoding target)
{
    std::string bytes;
    for (const ListEntry& row : rows) {
        if (row.raw && target == sourceEncoding)
            bytes += rawRowLine(*row.raw);
        else if (isAscii(row.text))
            bytes += rowLine(row.text);  // ASCII encodes to itself in both
        else
            bytes += *encodeText(rowLine(row.text), target);  // target holds every text here
        bytes += "\r\n";
    }
    return bytes;
}

// What a row reads back as: the number's commas become "=".
bool readsBackAs(const ListEntry& written, std::string_view read)
{
    std::string number = entryNumber(written.text);
    std::replace(number.begin(), number.end(), ',', '=');
    return entryName(read) == entryName(written.text) && entryNumber(read) == number;
}

}  // namespace

std::string serializeNameList(const std::vector<ListEntry>& rows, TextEncoding sourceEncoding)
{
    if (rows.empty())
        return ",\r\n";

    // A UTF-8 list stays UTF-8; otherwise CP932 unless an edited text needs more.
    // A file that changes encoding is re-encoded whole, unedited rows included:
    // a CP932 row kept as its bytes inside UTF-8 would make the file invalid
    // UTF-8, and the next load would read every name as CP932.
    TextEncoding target = sourceEncoding;
    if (target == TextEncoding::Cp932) {
        // ASCII is the same in CP932 whenever there is a CP932 encoder at all.
        const bool asciiEncodes = encodeText("=", TextEncoding::Cp932).has_value();
        for (const ListEntry& row : rows) {
            if (!row.raw && !(asciiEncodes && isAscii(row.text)) && !encodeText(row.text, TextEncoding::Cp932)) {
                target = TextEncoding::Utf8;
                break;
            }
        }
    }
    std::string bytes = serializeAs(rows, sourceEncoding, target);
    // CP932 bytes that would read as UTF-8 (a rare kanji before a half-width
    // kana can form a three-byte sequence) go out as UTF-8, which reads back.
    if (target == TextEncoding::Cp932 && listEncoding(bytes) != TextEncoding::Cp932) {
        target = TextEncoding::Utf8;
        bytes = serializeAs(rows, sourceEncoding, target);
    }
    // UTF-8 of two-byte characters only (accented letters) reads as CP932
    // half-width katakana; a leading mark tells the reader it is UTF-8.
    if (target == TextEncoding::Utf8 && !isAscii(bytes) && listEncoding(bytes) != TextEncoding::Utf8)
        bytes.insert(0, "\xEF\xBB\xBF");
    return bytes;
}

std::string nameListProblem(const std::vector<ListEntry>& rows, std::string_view bytes)
{
    const NameList reread = parseNameList(bytes);
    const std::vector<ListEntry> blankRow{ListEntry{}};
    const std::vector<ListEntry>& written = rows.empty() ? blankRow : rows;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (i < reread.entries.size() && readsBackAs(written[i], reread.entries[i].text))
            continue;
        const std::string& text = written[i].text;
        const std::string row = std::to_string(i + 1);
        if (entryName(text).find_first_of(std::string_view(",\r\n\0", 4)) != std::string::npos)
            return row + std::string(messages::kNameBreaksEntry);
        if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
            return row + std::string(messages::kNumberBreaksEntry);
        return std::string(messages::kListNotReadBack);
    }
    if (reread.entries.size() != written.size())
        return std::string(messages::kListNotReadBack);
    return {};
}

bool saveList(const std::string& path, const std::vector<ListEntry>& rows, TextEncoding sourceEncoding,
              std::string* errorMessage, std::size_t* fingerprint)
{
    const std::string bytes = serializeNameList(rows, sourceEncoding);
    // A file that would load as other entries than the ones saved is not
    // written at all: the old file stays as it was.
    std::string reason = nameListProblem(rows, bytes);
    if (reason.empty() && writeFileAtomically(path, bytes, &reason)) {
        if (fingerprint)
            *fingerprint = listFingerprint(bytes);
        return true;
    }
    if (errorMessage)
        *errorMessage = messages::cannotCreate(path, reason);
    return false;
}

}  // namespace nuvelka
