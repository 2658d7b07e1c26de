#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace oravela {

// The colour used where a stored colour text is missing or unreadable.
inline constexpr QRgb defaultHexColor = 0xFF6366F1;

// "#7e9a8a", "7E9A8A" or " #7e9a8a " → the opaque colour; absent, empty or invalid text → defaultHexColor.
QColor parseHexColor(const std::optional<QString>& text);
// The same rules, but nothing for absent, empty or invalid text.
std::optional<QColor> tryParseHexColor(const std::optional<QString>& text);
// "#" and six upper-case hexadecimal digits; alpha is dropped.
QString colorToHex(const QColor& color);
// A clinic's brand colour: exactly "#" and six hexadecimal digits (spaces around allowed), else nothing.
std::optional<QColor> parseBrandColor(const QString& text);
// Text colour on a brand-coloured fill: black at 87 % above relative luminance 0.55, else white.
QColor brandForeground(const QColor& color);
// Relative luminance (0 for black, 1 for white) of the sRGB colour.
double relativeLuminance(const QColor& color);

} // namespace oravela
