#pragma once

#include <QChar>

namespace oravela::rich_text {

// HTML, CSS and Markdown syntax is ASCII: these tests never take a letter of another script for syntax.
inline bool isAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

inline bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

inline bool isHexDigit(QChar c) { return isAsciiDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// The blanks HTML collapses: space, tab, line feed, form feed and carriage return.
inline bool isHtmlSpace(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r'; }

} // namespace oravela::rich_text
