/*
 * Picks, orders and describes stock lots held as plain JSON objects. Expiry drives the choices: a
 * default lot is replaced once expired, and a lot that runs out before the chosen one can be
 * pointed out with a warning. The clinic's day is passed in, so nothing here reads the clock. Lots
 * are chosen and found again by a text id; a lot whose id is a number is passed over there.
 */
#include "features/execution/models/execution_lots.h"

#include "core/time/service_instant.h"

#include <QStringList>

#include <algorithm>

namespace oravela {

namespace {

QString executionLotLocationKey(const QJsonObject& lot)
{
    const QJsonValue location = lot.value(u"location_id");
    // Lots without a location share the empty key and so form one group of their own.
    if (location.isUndefined() || location.isNull())
        return {};
    // A numeric id is turned into text, so location 7 and location "7" fall into the same group.
    return location.isString() ? location.toString() : location.toVariant().toString();
}

QString executionLotDay(const std::optional<QDate>& day)
{
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

std::optional<QDate> lotExpiry(const QJsonObject& lot) { return parseServiceDate(lot.value(u"expiry_date")); }

QString lotNumberText(const QJsonObject& lot)
{
    const QString number = readText(lot, u"batch_number").trimmed();
    return number.isEmpty() ? QStringLiteral("sem número") : number;
}

bool lotHasExpired(const QJsonObject& lot, const QDate& today)
{
    const std::optional<QDate> expiry = lotExpiry(lot);
    return today.isValid() && expiry && *expiry < today;
}

std::optional<QString> defaultLotId(const JsonList& lots, const QDate& today)
{
    const auto marked = std::find_if(lots.cbegin(), lots.cend(),
        [](const QJsonObject& lot) { return lot.value(u"is_default").toBool() && lot.value(u"id").isString(); });
    // Without a marked default nothing is suggested, even when there are good lots.
    if (marked == lots.cend())
        return std::nullopt;
    // An undated default never counts as expired, so it is taken here.
    if (!lotHasExpired(*marked, today))
        return marked->value(u"id").toString();
    // Dated lots before undated ones, the first of the list among equals.
    std::optional<QJsonObject> first;
    for (const QJsonObject& lot : lots) {
        if (!lot.value(u"id").isString() || lotHasExpired(lot, today))
            continue;
        const std::optional<QDate> expiry = lotExpiry(lot);
        const std::optional<QDate> kept = first ? lotExpiry(*first) : std::nullopt;
        // With the days none, 10/03, 05/03 and 05/03, the kept lot moves from the first to the
        // second to the third; the fourth is not strictly earlier and changes nothing.
        if (!first || (expiry && (!kept || *expiry < *kept)))
            first = lot;
    }
    return first ? std::optional(first->value(u"id").toString()) : std::nullopt;
}

JsonList groupLotsByLocation(const JsonList& lots)
{
    // A list rather than a set, because it keeps the order of first appearance: lots at A, B, A
    // come out as A, A, B.
    QStringList keys;
    for (const QJsonObject& lot : lots)
        if (!keys.contains(executionLotLocationKey(lot)))
            keys.append(executionLotLocationKey(lot));
    JsonList grouped;
    for (const QString& key : keys)
        for (const QJsonObject& lot : lots)
            if (executionLotLocationKey(lot) == key)
                grouped.append(lot);
    return grouped;
}

QString executionLotLabel(const QJsonObject& lot, const QDate& today)
{
    QStringList parts;
    const QString location = readText(lot, u"location_name").trimmed();
    if (!location.isEmpty())
        parts.append(location);
    parts.append(QStringLiteral("Lote ") + lotNumberText(lot));
    if (const std::optional<QDate> expiry = lotExpiry(lot))
        parts.append(QStringLiteral("val ") + executionLotDay(expiry));
    const QString brand = readText(lot, u"brand").trimmed();
    if (!brand.isEmpty())
        parts.append(brand);
    if (lotHasExpired(lot, today))
        parts.append(QStringLiteral("vencido"));
    const QString label = parts.join(QStringLiteral(" · "));
    return lot.value(u"is_default").toBool() ? QStringLiteral("★ ") + label : label;
}

std::optional<QJsonObject> earlierExpiringLot(
    const JsonList& lots, const std::optional<QJsonObject>& reference, const QDate& today)
{
    if (!reference)
        return std::nullopt;
    // An undated reference sets no limit, so the earliest dated lot still good is returned. An
    // expired one yields nothing when today is valid: a good lot's day is today or later, which is
    // past the limit.
    const std::optional<QDate> limit = lotExpiry(*reference);
    const QJsonValue referenceId = reference->value(u"id");
    std::optional<QJsonObject> kept;
    std::optional<QDate> keptExpiry;
    for (const QJsonObject& lot : lots) {
        const std::optional<QDate> expiry = lotExpiry(lot);
        // Undated lots cannot be said to expire before anything, so they are skipped along with
        // the reference itself.
        if (lot.value(u"id") == referenceId || !expiry || lotHasExpired(lot, today))
            continue;
        // A lot expiring on the same day as the reference is no reason to switch.
        if (limit && *expiry >= *limit)
            continue;
        if (!keptExpiry || *expiry < *keptExpiry) {
            kept = lot;
            keptExpiry = expiry;
        }
    }
    return kept;
}

QString earlierLotWarning(const QJsonObject& lot)
{
    // Expects a dated lot, as earlierExpiringLot returns; without a date the text after "val"
    // stays empty.
    QString text = QStringLiteral("Tem outro lote que vence antes: lote ") + lotNumberText(lot)
        + QStringLiteral(", val ") + executionLotDay(lotExpiry(lot));
    const QString location = readText(lot, u"location_name").trimmed();
    if (!location.isEmpty())
        text += QStringLiteral(", no estoque ") + location;
    return text + u'.';
}

QString expiredLotWarning(const QJsonObject& lot)
{
    return QStringLiteral("Lote vencido em ") + executionLotDay(lotExpiry(lot))
        + QStringLiteral(": confira antes de usar.");
}

std::optional<QJsonObject> lotWithId(const JsonList& lots, const std::optional<QString>& id)
{
    if (!id)
        return std::nullopt;
    for (const QJsonObject& lot : lots)
        if (lot.value(u"id").isString() && lot.value(u"id").toString() == *id)
            return lot;
    return std::nullopt;
}

} // namespace oravela
