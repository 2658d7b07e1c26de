#pragma once

#include <QString>

namespace oravela {

// Removes the list bullets and numbers Word writes as text inside conditional comments before each
// list item (the list itself already numbers them).
QString stripWordListGlyphs(const QString& html);

// Moves the double-quoted style of a strong, em, u, s, b or i element onto a span wrapping what it holds
// (to its first matching end tag), since colours and fonts are read from spans alone.
// Element names match whole (a rule for "b" leaves "blockquote" and "br" alone).
QString spanizeStyledFormatTags(const QString& html);

} // namespace oravela
