/*
 * Resolves stored stock colours, which may be names or hex codes, for drawing and for editing.
 * Drawing needs a full hex colour and so translates names and replaces what it cannot read;
 * editing keeps the stored text as it is.
 */
#include "features/stock/models/stock_colors.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>

namespace oravela {

namespace {

const QString defaultIndigo = QStringLiteral("#6366F1");

} // namespace

const QStringList& stockColorPalette()
{
    static const QStringList palette { QStringLiteral("#F59E0B"), QStringLiteral("#10B981"), QStringLiteral("#3B82F6"),
        QStringLiteral("#EF4444"), QStringLiteral("#8B5CF6") };
    return palette;
}

QString stockColorHex(const QString& stored)
{
    static const QList<QPair<QString, QString>> names { { QStringLiteral("amber"), QStringLiteral("#F59E0B") },
        { QStringLiteral("emerald"), QStringLiteral("#10B981") },
        { QStringLiteral("sapphire"), QStringLiteral("#0EA5E9") },
        { QStringLiteral("ruby"), QStringLiteral("#F43F5E") },
        { QStringLiteral("amethyst"), QStringLiteral("#8B5CF6") },
        { QStringLiteral("rose"), QStringLiteral("#EC4899") }, { QStringLiteral("teal"), QStringLiteral("#14B8A6") },
        { QStringLiteral("copper"), QStringLiteral("#F97316") },
        { QStringLiteral("platinum"), QStringLiteral("#D4D4D8") },
        { QStringLiteral("onyx"), QStringLiteral("#111111") } };
    // Lower case makes "Ruby" match its name and lets the pattern below list only a to f; a hex
    // result goes back to upper case, so "#a1b2c3" returns "#A1B2C3".
    const QString text = stored.trimmed().toLower();
    for (const auto& [name, hex] : names) {
        if (name == text)
            return hex;
    }
    // Exactly six digits are required, so the short form "#fff" gets the default.
    static const QRegularExpression hex(QStringLiteral("^#[0-9a-f]{6}$"));
    return hex.match(text).hasMatch() ? text.toUpper() : defaultIndigo;
}

QString stockEditColor(const QString& stored)
{
    // A name such as "ruby" is not translated here, so the editor starts from the text that was
    // stored.
    const QString text = stored.trimmed();
    return text.isEmpty() ? defaultIndigo : text;
}

} // namespace oravela
