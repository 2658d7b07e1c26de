/*
 * Holds the brand colours on offer and converts a colour to and from the text of its hexadecimal
 * field.
 */
#include "features/settings/models/brand_colors.h"

#include <QRegularExpression>

namespace oravela {

const QStringList& brandPalette()
{
    static const QStringList colors { QStringLiteral("#0f3b50"), QStringLiteral("#0ea5e9"), QStringLiteral("#2563eb"),
        QStringLiteral("#7c3aed"), QStringLiteral("#db2777"), QStringLiteral("#dc2626"), QStringLiteral("#ea580c"),
        QStringLiteral("#c9a227"), QStringLiteral("#16a34a"), QStringLiteral("#0d9488"), QStringLiteral("#111827") };
    return colors;
}

bool sameBrandColor(const BrandColor& current, const QString& candidate)
{
    // With no current colour nothing matches, so no palette entry counts as chosen.
    return current && current->compare(candidate, Qt::CaseInsensitive) == 0;
}

QString brandHexFieldText(const BrandColor& color)
{
    if (!color)
        return {};
    return color->startsWith(u'#') ? color->mid(1) : *color;
}

std::optional<BrandColor> brandColorFromHexField(const QString& text)
{
    // An outer value holding an empty colour means "no colour chosen", which callers must tell
    // apart from the outer none returned below for unfinished text such as "0ea".
    if (text.isEmpty())
        return BrandColor {};
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9a-fA-F]{6}$"));
    if (!sixDigits.match(text).hasMatch())
        return std::nullopt;
    // "0EA5E9" becomes "#0ea5e9".
    return BrandColor { QStringLiteral("#") + text.toLower() };
}

} // namespace oravela
