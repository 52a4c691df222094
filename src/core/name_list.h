#pragma once
// Name lists (名簿リスト): CSV lines of name "," number.
// ListData holds one text per line, every comma replaced by "=".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text_encoding.h"

namespace nuvelka {

// One entry of ListData or of the list editor's working list.
struct ListEntry {
    std::string text;                 // UTF-8, name "=" number
    std::optional<std::string> raw;   // file bytes (commas already "="); reset on edit
};

struct NameList {
    std::vector<ListEntry> entries;
    TextEncoding encoding = TextEncoding::Cp932;  // the encoding it was read in
    std::size_t fingerprint = 0;  // of the file's bytes, from loadList: see listFileChangedSince
};

// True when the file at path holds other bytes than those of the fingerprint
// (from loadList or saveList): another program changed it since. A file that
// cannot be read has nothing to lose.
bool listFileChangedSince(const std::string& path, std::size_t fingerprint);

// Text before the first "=" (empty without "=").
std::string entryName(std::string_view text);
// Text after the first "=", or the whole text without "=".
std::string entryNumber(std::string_view text);
// name "=" number.
std::string makeEntryText(std::string_view name, std::string_view number);

// Splits file bytes into ListData (CR LF, CR, LF end a line; NUL ends the data).
NameList parseNameList(std::string_view bytes);

// The pieces parseNameList is made of, for readers that need no NameList.
// The bytes a list is read from: those before the first NUL.
std::string_view listData(std::string_view fileBytes);
// The encoding the lines of listData are decoded in: CP932 for pure ASCII,
// else as detected.
TextEncoding listEncoding(std::string_view data);
// 3 when listData starts with a UTF-8 byte-order mark that is the only thing
// telling UTF-8 from CP932 (the rest holds two-byte characters only, such as
// accented letters): the mark is then no text, and the rest is UTF-8.
// Otherwise 0, and a mark is part of the first name.
std::size_t listMarkLength(std::string_view data);

// The lines of listData, one at a time: each ends at CR or LF; after it one CR
// and then one LF are skipped, so CR LF, a lone CR and a lone LF each end one
// line. Lines hold file bytes; the text of an entry is its line decoded, with
// every comma made "=".
class ListLineSplitter {
public:
    explicit ListLineSplitter(std::string_view data) : data_(data) {}

    bool next(std::string_view& line);
    // Where the next line starts.
    std::size_t position() const { return pos_; }

private:
    std::string_view data_;
    std::size_t pos_ = 0;
};

// A name list file's bytes; nullopt with errorMessage = cannotOpen(path,
// reason) when it cannot be read, or when its bytes are no name list (UTF-16
// would read as one entry of noise).
std::optional<std::string> readListFile(const std::string& path, std::string* errorMessage);

// LoadList: nullopt with errorMessage = "ファイル \"<path>\". <reason> は開けません"
// (without the final ".") when the file cannot be read.
std::optional<NameList> loadList(const std::string& path, std::string* errorMessage);

// The bytes SaveList writes for these rows: one line per row, name "," number,
// CR LF after each; no rows writes the single line ",". Rows that still carry
// their raw bytes are written with them when the file keeps their encoding;
// a file that changes encoding is re-encoded whole.
std::string serializeNameList(const std::vector<ListEntry>& rows, TextEncoding sourceEncoding);

// Empty when `bytes` (serializeNameList of rows) load as the very same
// entries (the numbers' commas as "="); else why not, for the user: a name
// holding ",", CR, LF or NUL, or a number holding CR, LF or NUL, would split
// or join entries, and some texts cannot be written in an encoding that
// reads back as written.
std::string nameListProblem(const std::vector<ListEntry>& rows, std::string_view bytes);

// SaveList: atomic write of rows that read back as they are; false with
// errorMessage = "ファイル \"<path>\". <reason> を作成できません" (without the
// final "."), the reason from nameListProblem or the system. On success,
// fingerprint (when given) tells the bytes written.
bool saveList(const std::string& path, const std::vector<ListEntry>& rows,
              TextEncoding sourceEncoding, std::string* errorMessage, std::size_t* fingerprint = nullptr);

}  // namespace nuvelka
