#pragma once

#include "core/utils/color_text.h"

#include <QColor>
#include <QString>

#include <optional>

namespace oravela {

// A clinic's brand colour: exactly "#" and six hexadecimal digits (spaces around allowed), else nothing.
std::optional<QColor> parseBrandColor(const QString& text);
// Text colour on a brand-coloured fill: black at 87 % above relative luminance 0.55, else white.
QColor brandForeground(const QColor& color);
// Relative luminance (0 for black, 1 for white) of the sRGB colour.
double relativeLuminance(const QColor& color);

} // namespace oravela
