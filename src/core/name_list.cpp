#include "name_list.h"

#include <algorithm>

#include "file_io.h"
#include "messages.h"

namespace nuvelka {

namespace {

bool isAscii(std::string_view bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lines of a name list: each ends at CR or LF; after it one CR and then one LF
// are skipped, so CR LF, a lone CR and a lone LF each end one line.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view bytes) : bytes_(bytes) {}

    bool next(std::string_view& line)
    {
        if (pos_ >= bytes_.size())
            return false;
        std::size_t end = pos_;
        while (end < bytes_.size() && bytes_[end] != '\r' && bytes_[end] != '\n')
            ++end;
        line = bytes_.substr(pos_, end - pos_);
        pos_ = end;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\r')
            ++pos_;
        if (pos_ < bytes_.size() && bytes_[pos_] == '\n')
            ++pos_;
        return true;
    }

    std::size_t position() const { return pos_; }

    static std::size_t count(std::string_view bytes)
    {
        LineSplitter splitter(bytes);
        std::size_t lines = 0;
        for (std::string_view line; splitter.next(line);)
            ++lines;
        return lines;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// The line a row is saved as: name cell "," number cell.
std::string rowLine(std::string_view text)
{
    return entryName(text) + "," + entryNumber(text);
}

// A kept raw line with its first "=" back as the comma it was read as.
std::string rawRowLine(std::string_view raw)
{
    const auto equals = raw.find('=');
    if (equals == std::string_view::npos)
        return "," + std::string(raw);
    std::string line(raw);
    line[equals] = ',';
    return line;
}

}  // namespace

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
    bytes = bytes.substr(0, std::min(bytes.size(), bytes.find('\0')));
    NameList list;
    // Pure ASCII reads the same either way; CP932 is then what a save keeps.
    list.encoding = isAscii(bytes) ? TextEncoding::Cp932 : detectEncoding(bytes);
    list.entries.reserve(LineSplitter::count(bytes));

    // Lines are decoded a block at a time: one conversion per line costs far
    // more, and one for the whole file would hold a second copy of it. A block
    // ends where the splitter stands after a line, and decoding maps CR and LF
    // to themselves and makes them out of nothing else, so the decoded block
    // splits into the very same lines.
    constexpr std::size_t kBlockBytes = 64 * 1024;
    LineSplitter rawLines(bytes);
    std::vector<std::string_view> blockLines;
    std::size_t blockStart = 0;
    auto addBlock = [&](std::size_t blockEnd) {
        const std::string decoded = decodeText(bytes.substr(blockStart, blockEnd - blockStart), list.encoding);
        LineSplitter textLines(decoded);
        for (const std::string_view raw : blockLines) {
            std::string_view text;
            textLines.next(text);
            ListEntry& entry = list.entries.emplace_back();
            // Commas are single bytes that never occur inside a CP932 character.
            entry.text.assign(text);
            std::replace(entry.text.begin(), entry.text.end(), ',', '=');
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

std::optional<NameList> loadList(const std::string& path, std::string* errorMessage)
{
    std::string reason;
    const auto bytes = readFileBytes(path, &reason);
    if (!bytes) {
        if (errorMessage)
            *errorMessage = messages::cannotOpen(path, reason);
        return std::nullopt;
    }
    return parseNameList(*bytes);
}

std::string serializeNameList(const std::vector<ListEntry>& rows, TextEncoding sourceEncoding)
{
    if (rows.empty())
        return ",\r\n";

    // A UTF-8 list stays UTF-8; otherwise CP932 unless an edited text needs more.
    TextEncoding target = sourceEncoding;
    if (target == TextEncoding::Cp932) {
        for (const ListEntry& row : rows) {
            if (!row.raw && !encodeText(row.text, TextEncoding::Cp932)) {
                target = TextEncoding::Utf8;
                break;
            }
        }
    }

    std::string bytes;
    for (const ListEntry& row : rows) {
        if (row.raw && target == sourceEncoding)
            bytes += rawRowLine(*row.raw);
        else
            bytes += *encodeText(rowLine(row.text), target);  // target holds every text here
        bytes += "\r\n";
    }
    return bytes;
}

bool saveList(const std::string& path, const std::vector<ListEntry>& rows, TextEncoding sourceEncoding,
              std::string* errorMessage)
{
    std::string reason;
    if (!writeFileAtomically(path, serializeNameList(rows, sourceEncoding), &reason)) {
        if (errorMessage)
            *errorMessage = messages::cannotCreate(path, reason);
        return false;
    }
    return true;
}

}  // namespace nuvelka
