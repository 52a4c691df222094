#pragma once
// Web pages and the HTML of a browser copy as the announcement text that the
// plain reader understands: each table row a line with its cells separated by
// a tab, blocks and line breaks as new lines, and the digits that the markup
// sets one per element joined into the number they form. Within a cell a line
// break, or digits held by different wrappers, separate two numbers ("、").
#include <string>
#include <string_view>

namespace nuvelka {

// True when the bytes begin, after a UTF-8 byte order mark, white space and
// comments, with "<!DOCTYPE" or "<html" in any case.
bool isHtmlDocument(std::string_view bytes);

// A saved page's bytes as UTF-8: CP932 when its meta element names Shift_JIS
// (also CP932, Windows-31J) or the bytes are not valid UTF-8, else UTF-8.
std::string decodeHtmlDocument(std::string_view bytes);

// html is UTF-8, a whole page or a fragment from the clipboard; invalid bytes
// read as U+FFFD and a charset the markup names is ignored. Scripts, styles,
// forms' lists and hidden elements are left out. Linear in the input. Empty
// where libxml2 cannot be loaded.
std::string announcementTextFromHtml(std::string_view html);

}  // namespace nuvelka
