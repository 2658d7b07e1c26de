/*
 * Reads brand colours and picks a legible text colour for them by luminance.
 */
#include "core/theme/hex_color.h"

#include <cmath>

namespace oravela {

std::optional<QColor> parseBrandColor(const QString& text)
{
    // A brand colour is always written with its "#", right before the digits.
    const QString trimmed = text.trimmed();
    if (trimmed.size() != 7 || !trimmed.startsWith(u'#'))
        return std::nullopt;
    return tryParseHexColor(trimmed);
}

double relativeLuminance(const QColor& color)
{
    // Undoes the sRGB gamma, since the weights below apply to linear light.
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor brandForeground(const QColor& color)
{
    // Pure yellow scores about 0.93 and gets black; pure red scores 0.21 and gets white.
    return relativeLuminance(color) > 0.55 ? QColor::fromRgba(0xDE000000) : QColor(Qt::white);
}

} // namespace oravela
