#include "features/settings/models/room_colors.h"

#include <algorithm>

namespace oravela {

namespace {

bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

} // namespace

const QList<QColor>& roomPalette()
{
    static const QList<QColor> palette { QColor::fromRgba(0xFF6366F1), QColor::fromRgba(0xFF22C55E),
        QColor::fromRgba(0xFFF97316), QColor::fromRgba(0xFFEC4899), QColor::fromRgba(0xFF14B8A6) };
    return palette;
}

std::optional<QColor> parseRoomColor(const QString& text)
{
    QString digits = text;
    const qsizetype hash = digits.indexOf(u'#');
    if (hash >= 0)
        digits.remove(hash, 1);
    if (digits.size() != 6)
        return std::nullopt;
    // toUInt would also take a sign or blanks: a colour is six hexadecimal digits and nothing else.
    if (!std::all_of(digits.cbegin(), digits.cend(), isHexDigit))
        return std::nullopt;
    return QColor::fromRgba(0xFF000000u | digits.toUInt(nullptr, 16));
}

QColor roomColorAt(const QString& text, int position)
{
    if (const std::optional<QColor> own = parseRoomColor(text))
        return *own;
    return roomPalette().at(position % roomPalette().size());
}

QString roomColorToHex(const QColor& color)
{
    return u'#' + QStringLiteral("%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace oravela
