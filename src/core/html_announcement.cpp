#include "html_announcement.h"

#include "libxml2_functions.h"


#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "text_encoding.h"

namespace nuvelka {
namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (asciiLower(text[i]) != prefix[i])
            return false;
    }
    return true;
}

bool isAsciiSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The length of the UTF-8 sequence at text[i] when it is a valid character
// other than a surrogate, else 0.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    return overlong || surrogate || value > 0x10FFFF ? 0 : length;
}

// Input that libxml2 reads as UTF-8 to the end: on a bad sequence it would
// switch to Latin-1 and garble the rest, so bad bytes (and the escapes of
// undecodable bytes) become U+FFFD and control characters spaces.
std::string cleanUtf8(std::string_view text)
{
    std::string clean;
    clean.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = utf8SequenceLength(text, i);
        if (length == 0) {
            clean += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (length == 1 && ((c < 0x20 && !isAsciiSpace(c)) || c == 0x7F))
            clean += ' ';
        else
            clean.append(text.substr(i, length));
        i += length;
    }
    return clean;
}

// What an element's visible text amounts to, as the markup of a number needs
// it: nothing, exactly one digit (or the "*" that stands for one before the
// draw), or anything else; whether it holds a table; and what kind of element
// it is. Worked out once per node and kept in its application pointer while
// the tree is walked.
enum Content : std::uintptr_t { kNothing = 0, kOneDigit = 1, kOther = 2 };
constexpr std::uintptr_t kContentMask = 3;
constexpr std::uintptr_t kHoldsTable = 4;
constexpr int kKindShift = 3;

enum class Kind : std::uintptr_t { Inline, Unseen, Block, Row, Cell, Break, Pre, Image, Table, Superscript };

Content combined(Content a, Content b)
{
    if (a == kNothing)
        return b;
    if (b == kNothing)
        return a;
    return kOther;
}

std::uintptr_t marks(const xmlNode* node)
{
    return reinterpret_cast<std::uintptr_t>(node->_private);
}

void setMarks(xmlNode* node, std::uintptr_t value)
{
    node->_private = reinterpret_cast<void*>(value);
}

Content contentOf(const xmlNode* node)
{
    return static_cast<Content>(marks(node) & kContentMask);
}

Kind kindOf(const xmlNode* node)
{
    return static_cast<Kind>(marks(node) >> kKindShift);
}

std::string attribute(const xmlNode* node, const char* name)
{
    const LibXml2Functions& xml = *libxml2();
    xmlChar* value = xml.getProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string text(reinterpret_cast<const char*>(value));
    (*xml.free)(value);
    return text;
}

// Shown on the page, judged by the attributes alone (no style sheets).
bool isHiddenByAttribute(const xmlNode* node)
{
    for (const xmlAttr* property = node->properties; property; property = property->next) {
        const std::string_view name = reinterpret_cast<const char*>(property->name);
        if (name == "hidden")
            return true;
        if (name != "style")
            continue;
        std::string style;
        for (const char c : attribute(node, "style")) {
            if (!isAsciiSpace(static_cast<unsigned char>(c)))
                style += asciiLower(c);
        }
        if (style.find("display:none") != std::string::npos)
            return true;
    }
    return false;
}

Kind elementKind(std::string_view name)
{
    static const std::unordered_map<std::string_view, Kind> kinds = [] {
        std::unordered_map<std::string_view, Kind> map;
        // Elements whose text is not shown on the page, or only as a reading aid (ruby's).
        for (const char* unseen : {"script", "style", "noscript", "template", "select", "textarea", "iframe",
                                   "object", "svg", "math", "meta", "link", "rt", "rp"})
            map.emplace(unseen, Kind::Unseen);
        for (const char* block : {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li", "ul", "ol", "dl", "dt",
                                  "dd", "section", "article", "header", "footer", "nav", "main", "aside",
                                  "caption", "thead", "tbody", "tfoot", "blockquote", "address", "figure",
                                  "figcaption", "form", "fieldset", "legend", "hr", "title", "body", "html",
                                  "center", "details", "summary"})
            map.emplace(block, Kind::Block);
        map.emplace("tr", Kind::Row);
        map.emplace("td", Kind::Cell);
        map.emplace("th", Kind::Cell);
        map.emplace("br", Kind::Break);
        map.emplace("pre", Kind::Pre);
        map.emplace("img", Kind::Image);
        map.emplace("table", Kind::Table);
        map.emplace("sup", Kind::Superscript);
        return map;
    }();
    std::string lower(name);
    for (char& c : lower)
        c = asciiLower(c);
    const auto found = kinds.find(lower);
    return found == kinds.end() ? Kind::Inline : found->second;
}

Kind nodeKind(const xmlNode* node)
{
    switch (node->type) {
    case XML_ELEMENT_NODE:
        return isHiddenByAttribute(node) ? Kind::Unseen : elementKind(reinterpret_cast<const char*>(node->name));
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        return Kind::Inline;
    default:
        return Kind::Unseen;  // comments, the document type, processing instructions
    }
}

// One code point at text[i] (valid UTF-8, as libxml2 gives it) and its length.
char32_t codePointAt(std::string_view text, std::size_t i, std::size_t* length)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    n = std::min(n, text.size() - i);
    char32_t value = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
    for (std::size_t k = 1; k < n; ++k)
        value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    *length = n;
    return value;
}

bool isSpace(char32_t c)
{
    return c < 0x80 ? isAsciiSpace(static_cast<unsigned char>(c)) : c == 0xA0 || c == 0x3000;
}

// A digit, half- or full-width, or the star that holds a digit's place before the draw.
bool isDigitLike(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 0xFF10 && c <= 0xFF19) || c == '*' || c == 0xFF0A;
}

// Separators and brackets, half- or full-width, and the tab between cells.
bool isPunctuation(char32_t c)
{
    return (c < 0x80 && c != '_' && !std::isalnum(static_cast<int>(c))) || (c >= 0x3000 && c <= 0x303F)
           || (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40)
           || (c >= 0xFF5B && c <= 0xFF65);
}

Content textContent(std::string_view text)
{
    Content content = kNothing;
    for (std::size_t i = 0; i < text.size() && content != kOther;) {
        std::size_t length = 0;
        const char32_t c = codePointAt(text, i, &length);
        i += length;
        if (!isSpace(c))
            content = combined(content, isDigitLike(c) ? kOneDigit : kOther);
    }
    return content;
}

std::string_view nodeText(const xmlNode* node)
{
    return node->content ? std::string_view(reinterpret_cast<const char*>(node->content)) : std::string_view();
}

std::string imageText(const xmlNode* node)
{
    return kindOf(node) == Kind::Image ? attribute(node, "alt") : std::string();
}

// Visits the tree in document order without recursion (a page may nest
// deeply): enter(node) says whether to go into its children; leave(node) is
// called for every node entered, after its children.
template <typename Enter, typename Leave>
void walk(xmlNode* root, Enter enter, Leave leave)
{
    xmlNode* node = root;
    while (node) {
        if (enter(node) && node->children) {
            node = node->children;
            continue;
        }
        leave(node);
        while (node != root && !node->next) {
            node = node->parent;
            leave(node);
        }
        if (node == root)
            break;
        node = node->next;
    }
}

// Marks every node with its kind and what its visible text amounts to, and
// cells with whether they hold a table (such a cell is layout, not data).
void markNodes(xmlNode* root)
{
    walk(
        root,
        [](xmlNode* node) {
            const Kind kind = nodeKind(node);
            setMarks(node, static_cast<std::uintptr_t>(kind) << kKindShift);
            return kind != Kind::Unseen;
        },
        [root](xmlNode* node) {
            std::uintptr_t own = marks(node);
            if (kindOf(node) == Kind::Unseen)
                return;
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
                own |= textContent(nodeText(node));
            else if (kindOf(node) == Kind::Image)
                own |= textContent(imageText(node));
            else if (kindOf(node) == Kind::Table)
                own |= kHoldsTable;
            setMarks(node, own);
            if (node != root && node->parent) {
                const std::uintptr_t parent = marks(node->parent);
                const Content content = combined(static_cast<Content>(parent & kContentMask),
                                                 static_cast<Content>(own & kContentMask));
                setMarks(node->parent, (parent & ~kContentMask) | content | (own & kHoldsTable));
            }
        });
}

class TextBuilder {
public:
    std::string take()
    {
        endLine();
        partSpacedDigits();
        return std::move(out_);
    }

    void enter(const xmlNode* node)
    {
        if (isDigitElement(node))
            beginDigits(node);
        switch (kindOf(node)) {
        case Kind::Break:
            pending_ = Pending::Break;
            break;
        case Kind::Row:
            endLine();
            pending_ = Pending::None;
            rowCells_.push_back(0);
            break;
        case Kind::Cell:
            if (opensDataCell(node)) {
                // A row stays one line whatever stands between its cells.
                if (!rowCells_.empty() && rowCells_.back()++ > 0) {
                    out_ += '\t';
                    lastDigit_ = false;
                } else if (pending_ == Pending::Break) {
                    endLine();
                }
                cell_ = node;
                pending_ = Pending::None;
            } else {
                pending_ = Pending::Break;
                if (!rowCells_.empty())
                    rowCells_.back() = 0;
            }
            break;
        case Kind::Pre:
            ++preDepth_;
            pending_ = Pending::Break;
            break;
        case Kind::Superscript:
            if (superscriptDepth_++ == 0)
                superscriptStart_ = std::string::npos;
            break;
        case Kind::Block:
        case Kind::Table:
            pending_ = Pending::Break;
            break;
        default:
            break;
        }
    }

    void leave(const xmlNode* node)
    {
        const Kind kind = kindOf(node);
        if (kind == Kind::Image)
            text(imageText(node));
        if (isDigitElement(node)) {
            digitsEnd_ = out_.size();
            digitsParent_ = node->parent;
        }
        if (kind == Kind::Pre)
            --preDepth_;
        if (kind == Kind::Superscript && --superscriptDepth_ == 0)
            markFootnote();
        if (node == cell_) {
            cell_ = nullptr;
            pending_ = Pending::None;
        } else if (kind == Kind::Row) {
            rowCells_.pop_back();
            endLine();
            pending_ = Pending::Break;
        } else if (kind == Kind::Block || kind == Kind::Table || kind == Kind::Cell || kind == Kind::Pre) {
            pending_ = Pending::Break;
        }
    }

    void text(std::string_view text)
    {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t length = 0;
            const char32_t c = codePointAt(text, i, &length);
            if (preDepth_ > 0 && c == '\n') {
                pending_ = Pending::Break;
            } else if (preDepth_ > 0 && (c == ' ' || c == '\t')) {
                // Preformatted columns (a table copied from a PDF) keep their runs of spaces.
                flushPending(false);
                if (!lineEmpty() || c == '\t')
                    out_ += static_cast<char>(c);
            } else if (isSpace(c) || c == static_cast<char32_t>(kSpacedDigits)) {
                if (pending_ == Pending::None)
                    pending_ = Pending::Space;
            } else {
                flushPending(isDigitLike(c));
                if (superscriptDepth_ > 0 && superscriptStart_ == std::string::npos)
                    superscriptStart_ = out_.size();
                out_.append(text.substr(i, length));
                lastDigit_ = isDigitLike(c);
            }
            i += length;
        }
    }

private:
    enum class Pending { None, Space, Break };

    // A cell that holds a table is layout; within a cell of data, cells nest no further.
    bool opensDataCell(const xmlNode* node) const { return !cell_ && !(marks(node) & kHoldsTable); }

    // A superscript is never part of a number: it is a footnote's mark.
    static bool isDigitElement(const xmlNode* node)
    {
        return node->type == XML_ELEMENT_NODE && kindOf(node) != Kind::Superscript && contentOf(node) == kOneDigit
               && node->parent && contentOf(node->parent) != kOneDigit;
    }

    // Superscript digits beside a heading or a number ("当せん番号<sup>2</sup>")
    // refer to a note; written as "※2" they read as the mark they are.
    void markFootnote()
    {
        if (superscriptStart_ == std::string::npos || superscriptStart_ >= out_.size())
            return;
        const std::string_view digits = std::string_view(out_).substr(superscriptStart_);
        for (std::size_t i = 0; i < digits.size();) {
            std::size_t length = 0;
            const char32_t c = codePointAt(digits, i, &length);
            if (c == '*' || c == 0xFF0A || !isDigitLike(c))
                return;
            i += length;
        }
        out_.insert(superscriptStart_, "※");
        lastDigit_ = true;
    }

    // Digit elements that follow each other with nothing but white space
    // between form one number when they share their parent; digits in
    // different wrappers (a group each) are separate numbers.
    void beginDigits(const xmlNode* node)
    {
        if (digitsEnd_ == out_.size() && pending_ != Pending::Break) {
            const bool spaced = pending_ == Pending::Space;
            pending_ = Pending::None;
            if (node->parent != digitsParent_)
                out_ += "、";
            else if (spaced)
                out_ += kSpacedDigits;
        } else if (pending_ == Pending::None && !lineEmpty() && !lastDigit_ && !isPunctuation(lastCodePoint())) {
            pending_ = Pending::Space;  // a label run into the digits ("6けた" + "4")
        }
    }

    // White space between digit elements of one parent, marked while the
    // text is built: it parts the numbers as the page shows them where every
    // part has the length of a winning number ("<span>7</span><span>3</span>
    // <span>4</span><span>4</span>" is 73、44). Where it would leave a lone
    // digit, the digits are each set apart on the page (every digit on a line
    // of its own); where a part has a length no number has ("455 756"), the
    // page groups the digits of one number for the eye: both make one number.
    static bool isNumberLength(std::size_t digits) { return digits == 2 || (digits >= 4 && digits <= 6); }
    static constexpr char kSpacedDigits = '\x01';

    void partSpacedDigits()
    {
        if (out_.find(kSpacedDigits) == std::string::npos)
            return;
        std::string parted;
        parted.reserve(out_.size());
        for (std::size_t i = 0; i < out_.size();) {
            std::size_t length = 0;
            std::size_t end = i;
            std::size_t piece = 0;
            bool spaced = false, oddPiece = false;
            while (end < out_.size()) {
                if (out_[end] == kSpacedDigits) {
                    oddPiece = oddPiece || !isNumberLength(piece);
                    piece = 0;
                    spaced = true;
                    ++end;
                } else if (isDigitLike(codePointAt(out_, end, &length))) {
                    ++piece;
                    end += length;
                } else {
                    break;
                }
            }
            if (end == i) {  // a code point of anything else, whole
                parted.append(out_, i, std::max<std::size_t>(length, 1));
                i += std::max<std::size_t>(length, 1);
                continue;
            }
            oddPiece = oddPiece || !isNumberLength(piece);
            const bool apart = spaced && !oddPiece;
            for (std::size_t k = i; k < end; ++k) {
                if (out_[k] != kSpacedDigits)
                    parted += out_[k];
                else if (apart)
                    parted += "、";
            }
            i = end;
        }
        out_ = std::move(parted);
    }

    bool lineEmpty() const { return out_.size() == lineStart_; }

    char32_t lastCodePoint() const
    {
        std::size_t at = out_.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(out_[at]) & 0xC0) == 0x80)
            --at;
        std::size_t length = 0;
        return codePointAt(out_, at, &length);
    }

    void flushPending(bool digitFollows)
    {
        const Pending pending = pending_;
        pending_ = Pending::None;
        if (pending == Pending::None || lineEmpty() || out_.back() == '\t')
            return;
        if (pending == Pending::Space) {
            out_ += ' ';
        } else if (cell_) {
            out_ += lastDigit_ && digitFollows ? "、" : " ";
        } else {
            endLine();
        }
    }

    // Ends the current line; a line of nothing but empty cells is dropped.
    void endLine()
    {
        while (out_.size() > lineStart_ && (out_.back() == ' ' || out_.back() == '\t'))
            out_.pop_back();
        if (lineEmpty())
            return;
        out_ += '\n';
        lineStart_ = out_.size();
        lastDigit_ = false;
    }

    std::string out_;
    std::size_t lineStart_ = 0;
    Pending pending_ = Pending::None;
    bool lastDigit_ = false;
    const xmlNode* cell_ = nullptr;  // the cell of data being read
    int preDepth_ = 0;
    int superscriptDepth_ = 0;
    std::size_t superscriptStart_ = std::string::npos;  // where a superscript's text begins in out_
    std::vector<int> rowCells_;  // cells so far in each open row
    std::size_t digitsEnd_ = std::string::npos;
    const xmlNode* digitsParent_ = nullptr;
};

void ignoreError(void*, const char*, ...) {}
void ignoreStructuredError(void*, xmlErrorPtr) {}

const char* const kCp932Names[] = {"shift_jis", "shift-jis", "sjis", "x-sjis", "windows-31j", "cp932",
                                   "ms932", "ms_kanji", "csshiftjis", "x-ms-cp932"};

// The charset a meta element near the start names, lower-case; "" when none.
std::string declaredCharset(std::string_view bytes)
{
    const std::string_view head = bytes.substr(0, 16 * 1024);
    std::string lower(head);
    for (char& c : lower)
        c = asciiLower(c);
    for (std::size_t at = lower.find("charset"); at != std::string::npos; at = lower.find("charset", at + 1)) {
        std::size_t i = at + 7;
        while (i < lower.size() && isAsciiSpace(static_cast<unsigned char>(lower[i])))
            ++i;
        if (i >= lower.size() || lower[i] != '=')
            continue;
        ++i;
        while (i < lower.size() && (isAsciiSpace(static_cast<unsigned char>(lower[i])) || lower[i] == '"'
                                    || lower[i] == '\''))
            ++i;
        std::size_t end = i;
        while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) || lower[end] == '-'
                                      || lower[end] == '_'))
            ++end;
        if (end > i)
            return lower.substr(i, end - i);
    }
    return {};
}

}  // namespace

bool isHtmlDocument(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    for (;;) {
        while (!bytes.empty() && isAsciiSpace(static_cast<unsigned char>(bytes.front())))
            bytes.remove_prefix(1);
        if (!bytes.starts_with("<!--"))
            break;
        const std::size_t end = bytes.find("-->", 4);
        if (end == std::string_view::npos)
            return false;
        bytes.remove_prefix(end + 3);
    }
    if (startsWithNoCase(bytes, "<!doctype"))
        return true;
    if (!startsWithNoCase(bytes, "<html"))
        return false;
    return bytes.size() == 5 || bytes[5] == '>' || bytes[5] == '/' || isAsciiSpace(static_cast<unsigned char>(bytes[5]));
}

std::string decodeHtmlDocument(std::string_view bytes)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::string charset = declaredCharset(bytes);
    bool cp932 = !isValidUtf8(bytes);
    for (const char* name : kCp932Names)
        cp932 = cp932 || charset == name;
    return decodeText(bytes, cp932 ? TextEncoding::Cp932 : TextEncoding::Utf8);
}

std::string announcementTextFromHtml(std::string_view html)
{
    const std::string clean = cleanUtf8(html.substr(0, std::min<std::size_t>(html.size(), INT_MAX)));
    if (clean.find_first_not_of(" \t\r\n\f\v") == std::string::npos)
        return {};
    const LibXml2Functions* xml = libxml2();
    if (!xml)
        return {};
    xml->initParser();
    xml->setGenericErrorFunc(nullptr, ignoreError);
    xml->setStructuredErrorFunc(nullptr, ignoreStructuredError);
    constexpr int kOptions = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET
                             | HTML_PARSE_IGNORE_ENC | HTML_PARSE_COMPACT;
    htmlDocPtr document = xml->readMemory(clean.data(), static_cast<int>(clean.size()), nullptr, "UTF-8", kOptions);
    if (!document)
        return {};
    xmlNode* root = reinterpret_cast<xmlNode*>(document);
    markNodes(root);
    TextBuilder builder;
    walk(
        root,
        [&builder](xmlNode* node) {
            if (kindOf(node) == Kind::Unseen)
                return false;
            if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
                builder.text(nodeText(node));
            else if (node->type == XML_ELEMENT_NODE)
                builder.enter(node);
            return true;
        },
        [&builder](xmlNode* node) {
            if (node->type == XML_ELEMENT_NODE && kindOf(node) != Kind::Unseen)
                builder.leave(node);
        });
    xml->freeDoc(document);
    return builder.take();
}

}  // namespace nuvelka
