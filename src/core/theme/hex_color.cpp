#include "core/theme/hex_color.h"

#include <QRegularExpression>

#include <cmath>

namespace oravela {

std::optional<QColor> tryParseHexColor(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    QString digits = *text;
    const qsizetype hash = digits.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        digits.remove(hash, 1);
    digits = digits.trimmed();
    if (digits.size() != 6)
        return std::nullopt;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    return QColor::fromRgb(0xFF000000u | value);
}

QColor parseHexColor(const std::optional<QString>& text)
{
    return tryParseHexColor(text).value_or(QColor::fromRgba(defaultHexColor));
}

QString colorToHex(const QColor& color)
{
    return QStringLiteral("#%1").arg(color.rgb() & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> parseBrandColor(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^#([0-9a-fA-F]{6})$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    return QColor::fromRgb(0xFF000000u | match.captured(1).toUInt(nullptr, 16));
}

double relativeLuminance(const QColor& color)
{
    const auto linear = [](double channel) {
        return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

QColor brandForeground(const QColor& color)
{
    return relativeLuminance(color) > 0.55 ? QColor::fromRgba(0xDE000000) : QColor(Qt::white);
}

} // namespace oravela
