#include "core/utils/color_text.h"

#include <algorithm>

namespace oravela {

namespace {

bool isColorTextDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

} // namespace

std::optional<QColor> tryParseHexColor(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString digits = *text;
    if (const qsizetype hash = digits.indexOf(u'#'); hash >= 0)
        digits.remove(hash, 1);
    digits = digits.trimmed();
    // toUInt would also take a sign or blanks: a colour is six hexadecimal digits and nothing else.
    if (digits.size() != 6 || !std::all_of(digits.cbegin(), digits.cend(), isColorTextDigit))
        return std::nullopt;
    return QColor::fromRgb(0xFF000000u | digits.toUInt(nullptr, 16));
}

QColor parseHexColor(const std::optional<QString>& text)
{
    return tryParseHexColor(text).value_or(QColor::fromRgba(defaultHexColor));
}

QString colorToHex(const QColor& color)
{
    return QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace oravela
