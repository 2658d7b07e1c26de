/*
 * Turns single values of the service's JSON maps for stock items, units and deletion requests into
 * ids, flags and Portuguese text. The functions keep no state, so they can be called in any order,
 * and a missing key ends in an empty text, false or a fixed wording.
 */
#include "features/stock/stock_item_record.h"

#include "features/stock/stock_numbers.h"

#include <QStringList>

namespace oravela {

QString stockItemId(const QJsonObject& item) { return jsonIdAsString(item.value(u"id")).value_or(QString()); }

bool isStockKit(const QJsonObject& item)
{
    // The unit is compared exactly, so "Kit" or " kit" does not count.
    return stockItemFlag(item, u"is_kit") || item.value(u"unit").toString() == u"kit";
}

bool stockItemFlag(const QJsonObject& item, QStringView key)
{
    // A missing key reads as undefined, which is no bool, so it gives false just as 1 or the text
    // "true" does.
    const QJsonValue value = item.value(key);
    return value.isBool() && value.toBool();
}

QString stockItemPickerSubtitle(const QJsonObject& item)
{
    QStringList parts;
    for (const QStringView key : { u"unit", u"category" }) {
        const QString text = item.value(key).toString().trimmed();
        if (!text.isEmpty())
            parts.append(text);
    }
    parts.append(QStringLiteral("estoque: ") + formatStockQuantity(item.value(u"current_quantity")));
    return parts.join(QStringLiteral(" · "));
}

QString stockUnitFullName(const JsonList& units, const QString& abbreviation)
{
    const QString wanted = abbreviation.trimmed();
    for (const QJsonObject& unit : units) {
        if (unit.value(u"abbreviation").toString().toLower() != wanted.toLower())
            continue;
        // The first match ends the search: a blank name there gives the abbreviation, even if a
        // later unit matches too.
        const QString name = unit.value(u"name").toString().trimmed();
        return name.isEmpty() ? wanted : name;
    }
    return wanted;
}

QString describeStockPendingDeletion(const QJsonObject& request)
{
    const QJsonValue by = request.value(u"requested_by");
    const QJsonValue reason = request.value(u"reason");
    const auto written = [](const QJsonValue& value, const QString& absent) {
        // Going through a variant lets a number be written as its digits, where toString() on the
        // JSON value would give an empty text.
        return value.isUndefined() || value.isNull() ? absent : value.toVariant().toString();
    };
    return written(by, QStringLiteral("Um membro da equipe")) + QStringLiteral(" solicitou excluir ")
        + (request.value(u"scope").toString() == u"item" ? QStringLiteral("o item inteiro")
                                                         : QStringLiteral("lotes deste item"))
        + QStringLiteral(". Motivo: ") + written(reason, QStringLiteral("—")) + u'.';
}

} // namespace oravela
