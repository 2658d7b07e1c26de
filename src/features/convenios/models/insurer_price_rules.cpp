/*
 * Reads, searches and updates the rows of an insurer's price table, and decides whether a typed
 * price needs sending. The readers go through the nested `price` entry, and an update returns a
 * new list instead of changing the one given.
 */
#include "features/convenios/models/insurer_price_rules.h"

#include "core/utils/app_masks.h"
#include "core/utils/search_fold.h"

#include <algorithm>

namespace oravela {

QString insurerPriceProcedureId(const QJsonObject& row)
{
    return jsonIdAsString(row.value(u"procedure_id")).value_or(QString());
}

// A null or missing entry becomes an empty object, so the readers built on this need no check of
// their own.
QJsonObject insurerPriceOf(const QJsonObject& row) { return row.value(u"price").toObject(); }

bool insurerPriceRowPriced(const QJsonObject& row) { return row.value(u"price").isObject(); }

std::optional<qint64> insurerPriceCents(const QJsonObject& row)
{
    return jsonWholePart(insurerPriceOf(row).value(u"price_cents"));
}

bool insurerPriceNeedsAuthorization(const QJsonObject& row)
{
    return insurerPriceOf(row).value(u"requires_authorization") == QJsonValue(true);
}

JsonList insurerPriceRowsMatching(const JsonList& rows, const QString& search)
{
    const QString folded = foldSearchText(search.trimmed());
    if (folded.isEmpty())
        return rows;
    JsonList matching;
    for (const QJsonObject& row : rows) {
        const QJsonObject price = insurerPriceOf(row);
        const QString text = readText(row, u"procedure_label") + u' ' + readText(price, u"tuss_code") + u' '
            + readText(price, u"tuss_term");
        // Both sides are folded the same way; the spaces in the joined text keep the end of one
        // field from running into the next.
        if (foldSearchText(text).contains(folded))
            matching.append(row);
    }
    return matching;
}

qint64 insurerPricedRowsCount(const JsonList& rows)
{
    return std::count_if(rows.cbegin(), rows.cend(), insurerPriceRowPriced);
}

std::optional<qint64> insurerPriceToSend(const QString& typed, std::optional<qint64> last)
{
    const std::optional<qint64> cents = AppMasks::parseCurrencyCents(typed);
    // With `last` at 12000, a typed 15000 cents is sent and a typed 12000 is not; when `last` is
    // none, any amount that could be read is sent.
    if (!cents || cents == last)
        return std::nullopt;
    return cents;
}

JsonList withInsurerPrice(const JsonList& rows, const QString& procedureId, const QJsonValue& price)
{
    JsonList changed = rows;
    for (QJsonObject& row : changed) {
        // Whatever is not an object is stored as null, because inserting an undefined value would
        // remove the `price` key from the row.
        if (insurerPriceProcedureId(row) == procedureId)
            row.insert("price", price.isObject() ? price : QJsonValue(QJsonValue::Null));
    }
    return changed;
}

} // namespace oravela
