#pragma once

#include <QString>

namespace oravela {

// Plain text of stored HTML for search and editing: lines per block, list items as "- ", entities
// decoded, at most one empty line in a row.
QString htmlToPlainText(const QString& html);

// One line of a stored HTML text for a list row: blocks joined by " • ".
QString htmlToInlineText(const QString& html);

// Line breaks of a plain text joined by " • ", runs of blanks made one.
QString flattenPreviewText(const QString& text);

// Entities of a stored HTML text: the common named ones, accented letters, numeric references; "&amp;"
// last, so an escaped entity is not decoded twice.
QString decodePreviewEntities(const QString& text);

// Colours of stored HTML made readable on a dark theme: text colours go, except where a visible
// background stays, which gets dark text when it has none.
QString stripInlineColors(const QString& html);

} // namespace oravela
