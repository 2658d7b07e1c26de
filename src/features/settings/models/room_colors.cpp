/*
 * Offers the room colours and picks the one a room is drawn in.
 */
#include "features/settings/models/room_colors.h"

#include "core/utils/color_text.h"

namespace oravela {

const QList<QColor>& roomPalette()
{
    static const QList<QColor> palette { QColor::fromRgba(0xFF6366F1), QColor::fromRgba(0xFF22C55E),
        QColor::fromRgba(0xFFF97316), QColor::fromRgba(0xFFEC4899), QColor::fromRgba(0xFF14B8A6) };
    return palette;
}

QColor roomColorAt(const QString& text, int position)
{
    if (const std::optional<QColor> own = tryParseHexColor(text))
        return *own;
    // The remainder repeats the palette: position 7 of 5 colours takes index 2. The position must
    // not be negative.
    return roomPalette().at(position % roomPalette().size());
}

} // namespace oravela
