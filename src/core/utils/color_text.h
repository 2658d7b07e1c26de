#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace oravela {

// Colours travel in records and settings as texts of six hexadecimal digits for red, green and blue, with a
// "#" in front or not ("#7e9a8a", "7E9A8A", " #7e9a8a "). These are the one reader and writer of them.

// The colour used where a stored colour text is missing or unreadable.
inline constexpr QRgb defaultHexColor = 0xFF6366F1;

// The opaque colour of a colour text: the first "#" is dropped and blanks around are ignored; anything
// but six hexadecimal digits then (a sign, inner blanks, an alpha pair) gives none, as do absent and empty.
std::optional<QColor> tryParseHexColor(const std::optional<QString>& text);
// The same rules, with defaultHexColor for absent, empty or invalid text.
QColor parseHexColor(const std::optional<QString>& text);
// "#" and six upper-case hexadecimal digits; alpha is dropped.
QString colorToHex(const QColor& color);

} // namespace oravela
