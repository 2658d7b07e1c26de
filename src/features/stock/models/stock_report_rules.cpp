/*
 * Holds the stock report's rules as functions without state: the period, the filters and their
 * options, the totals and the texts for items and lots. Filter options are gathered from the tags
 * the items carry, and filterStockReportItems later compares the chosen key with the same tags.
 * Items without an expiry tag go by the key "none", which ties stockReportExpiryKey, the filter
 * and the options together. Money is summed in micros and turned into cents just before it is
 * formatted.
 */
#include "features/stock/models/stock_report_rules.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "features/stock/stock_item_record.h"
#include "features/stock/stock_money.h"
#include "features/stock/stock_numbers.h"

#include <QMap>

#include <algorithm>

namespace oravela {

namespace {

// Keys without a number sort after every numbered one.
constexpr int stockReportNoDays = 1073741824;

// A missing tag, or one that is not an object, gives an empty key, since toObject then returns an
// empty object.
QString stockReportTagKey(const QJsonObject& item, QStringView tag)
{
    return item.value(tag).toObject().value(u"key").toString();
}

// Both "expiring_30" and "30" give 30, while a key such as "expired" has no number and gets the
// large fallback.
int stockReportExpiryDays(const QString& key)
{
    QString rest = key;
    const qsizetype at = rest.indexOf(u"expiring_");
    // 9 is the length of "expiring_".
    if (at >= 0)
        rest.remove(at, 9);
    bool ok = false;
    const int days = rest.toInt(&ok);
    return ok ? days : stockReportNoDays;
}

// key → label of the tags found, a later label replacing an earlier one.
QMap<QString, QString> stockReportTags(const JsonList& items, QStringView tag, bool skipNone)
{
    // The map is ordered by key, which settles the order of ties in the stable sorts that follow.
    QMap<QString, QString> found;
    for (const QJsonObject& item : items) {
        const QJsonObject value = item.value(tag).toObject();
        const QString key = value.value(u"key").toString();
        if (key.isEmpty() || (skipNone && key == u"none"))
            continue;
        const QJsonValue label = value.value(u"label");
        found.insert(key, label.isString() ? label.toString() : key);
    }
    return found;
}

QString stockReportWrittenQuantity(const QJsonValue& value) { return formatStockQuantity(value); }

// Joins what is known of a lot, for example "3 un · Lote A1 · Val: 05/03/2025". A missing batch or
// expiry date is spelled out, while a missing place, brand or supplier is left out.
QString stockReportLotLine(const QJsonObject& lot, const QString& unit)
{
    QStringList parts { stockReportWrittenQuantity(lot.value(u"quantity")) + u' ' + unit };
    const QString batch = lot.value(u"batch_number").toString().trimmed();
    parts.append(batch.isEmpty() ? QStringLiteral("Sem lote") : QStringLiteral("Lote ") + batch);
    const QJsonValue expiry = lot.value(u"expiry_date");
    if (expiry.isNull() || expiry.isUndefined())
        parts.append(QStringLiteral("Sem validade"));
    else if (const std::optional<QDate> day = parseServiceDate(expiry))
        parts.append(QStringLiteral("Val: ") + day->toString(QStringLiteral("dd/MM/yyyy")));
    else
        parts.append(QStringLiteral("Val: ") + expiry.toString());
    for (const QStringView place : { u"location", u"physical_location" }) {
        const QString name = lot.value(place).toObject().value(u"name").toString();
        if (!name.isEmpty())
            parts.append(name);
    }
    if (const QString brand = lot.value(u"brand").toString(); !brand.isEmpty())
        parts.append(QStringLiteral("Marca: ") + brand);
    if (const QString supplier = lot.value(u"supplier").toString(); !supplier.isEmpty())
        parts.append(QStringLiteral("Fornecedor: ") + supplier);
    return parts.join(QStringLiteral(" · "));
}

} // namespace

QDateTime stockReportClinicNow(const ClinicClock& clock)
{
    const QDateTime wall = clock.now();
    const std::optional<int> offset = clock.offsetMinutes();
    if (!offset)
        return wall;
    // The clock's date and time are kept and the offset is attached to them, without conversion.
    // With -180 minutes, 14:00 becomes 14:00-03:00; converting instead could shift the hour.
    return QDateTime(wall.date(), wall.time(), Qt::OffsetFromUTC, *offset * 60);
}

StockReportRange stockReportRange(const StockReportPeriod& period, const QDateTime& clinicNow)
{
    // A preset wins over custom dates. With 7 days, 10 March 14:30 gives a start of 3 March 14:30,
    // the same time of day.
    if (period.presetDays) {
        QDateTime start = clinicNow;
        start.setDate(clinicNow.date().addDays(-*period.presetDays));
        return { start, clinicNow };
    }
    const auto midnight = [&clinicNow](const std::optional<QDate>& day) -> std::optional<QDateTime> {
        if (!day)
            return std::nullopt;
        // Copying clinicNow carries its offset over to the custom day. Both bounds fall at 00:00
        // of their day, and a day not set leaves its bound empty.
        QDateTime at = clinicNow;
        at.setDate(*day);
        at.setTime(QTime(0, 0));
        return at;
    };
    return { midnight(period.customStart), midnight(period.customEnd) };
}

QString stockReportExpiryKey(const QJsonObject& item)
{
    const QString key = stockReportTagKey(item, u"expiry_tag");
    return key.isEmpty() ? QStringLiteral("none") : key;
}

// An item must pass each filter that is set; a filter not set lets it through. The order of the
// items is kept.
JsonList filterStockReportItems(const JsonList& items, const StockReportFilters& filters)
{
    JsonList kept;
    for (const QJsonObject& item : items) {
        if (filters.category && item.value(u"category").toString() != *filters.category)
            continue;
        // Ids are compared as text, and an item without a usable id counts as an empty one.
        if (filters.locationId && jsonIdAsString(item.value(u"location_id")).value_or(QString()) != *filters.locationId)
            continue;
        // Without the object test, an item lacking the tag would have an empty key and match a
        // filter set to an empty text.
        if (filters.quantityTag
            && (!item.value(u"quantity_tag").isObject()
                || stockReportTagKey(item, u"quantity_tag") != *filters.quantityTag))
            continue;
        if (filters.expiryTag && stockReportExpiryKey(item) != *filters.expiryTag)
            continue;
        kept.append(item);
    }
    return kept;
}

QList<AppSelectOption> stockReportStatusOptions(const JsonList& items)
{
    const QMap<QString, QString> tags = stockReportTags(items, u"quantity_tag", false);
    QList<QPair<QString, QString>> records;
    for (auto it = tags.begin(); it != tags.end(); ++it)
        records.append({ it.key(), it.value() });
    // Labels are compared by plain QString order, not by a collator; equal labels stay in key
    // order.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // The invalid QVariant is the choice that stands for no filter.
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todos os status") } };
    for (const auto& [key, label] : records)
        options.append({ key, label });
    return options;
}

QList<AppSelectOption> stockReportExpiryOptions(const JsonList& items)
{
    // "none" is skipped here because it is added at the end, with a fixed label and in last place.
    QMap<QString, QString> tags = stockReportTags(items, u"expiry_tag", true);
    const bool someWithout = std::any_of(
        items.begin(), items.end(), [](const QJsonObject& item) { return stockReportExpiryKey(item) == u"none"; });
    // The expired choice is offered even when no item has expired; a label found in the items is
    // kept.
    if (!tags.contains(QStringLiteral("expired")))
        tags.insert(QStringLiteral("expired"), QStringLiteral("Vencido"));
    QList<QPair<QString, QString>> records;
    for (auto it = tags.begin(); it != tags.end(); ++it)
        records.append({ it.key(), it.value() });
    // Expired comes first, then the shortest term: "expiring_7" before "expiring_30", which text
    // order would reverse. Keys without a number follow in key order.
    std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
        if ((a.first == u"expired") != (b.first == u"expired"))
            return a.first == u"expired";
        return stockReportExpiryDays(a.first) < stockReportExpiryDays(b.first);
    });
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Todas as validades") } };
    for (const auto& [key, label] : records)
        options.append({ key, label });
    if (someWithout)
        options.append({ QStringLiteral("none"), QStringLiteral("Sem validade") });
    return options;
}

StockReportKpis stockReportKpis(const JsonList& filtered, const JsonList& loaded)
{
    // All loaded items are checked, not just the filtered ones, so filtering out the item with
    // hidden costs does not bring the total back. The two counts stay visible.
    const bool hidden = std::any_of(
        loaded.begin(), loaded.end(), [](const QJsonObject& item) { return item.value(u"costs_hidden").toBool(); });
    qint64 micros = 0;
    qsizetype critical = 0;
    for (const QJsonObject& item : filtered) {
        // Fractions of a cent add up across items because the conversion to cents happens once,
        // after the loop. A missing value adds nothing.
        micros += stockMicros(item.value(u"total_value")).value_or(0);
        critical += stockReportTagKey(item, u"quantity_tag") == u"critical" ? 1 : 0;
    }
    return { QString::number(filtered.size()), QString::number(critical),
        hidden ? QStringLiteral("****") : formatCents(stockMicrosToCents(micros)) };
}

StockReportMetrics stockReportMetrics(const QJsonObject& item, const JsonList& units)
{
    const QString unit
        = item.value(u"unit").toString().isEmpty() ? QStringLiteral("un") : item.value(u"unit").toString();
    // As in the CSV, the presence of location_quantity decides, even when its value is null.
    const QJsonValue quantity
        = item.contains(u"location_quantity") ? item.value(u"location_quantity") : item.value(u"current_quantity");
    const QJsonObject period = item.value(u"period").toObject();
    const QJsonValue cost = period.value(u"avg_unit_cost");
    return { stockReportWrittenQuantity(quantity) + u' ' + unit,
        stockReportWrittenQuantity(period.value(u"in_quantity")),
        stockReportWrittenQuantity(period.value(u"out_quantity")),
        stockReportWrittenQuantity(period.value(u"weekly_usage")),
        cost.isDouble() ? formatStockUnitCost(cost) + QStringLiteral(" / ") + stockUnitFullName(units, unit).toLower()
                        : QStringLiteral("—"),
        stockReportItemTotal(item) };
}

QString stockReportItemTotal(const QJsonObject& item)
{
    // The hidden flag is tested before the value is read, so a total sent along with it is not
    // shown. Without the flag, a missing total is written as zero.
    if (item.value(u"costs_hidden").toBool())
        return QStringLiteral("****");
    return formatCents(stockMicrosToCents(stockMicros(item.value(u"total_value")).value_or(0)));
}

QStringList stockReportLotLines(const JsonList& lots, const QString& unit)
{
    QStringList lines;
    for (const QJsonObject& lot : lots) {
        // A lot whose quantity is zero, negative or unreadable is left out, so the result can be
        // shorter than lots, or empty.
        if (stockThousandths(QJsonValue(parseStockDecimal(lot.value(u"quantity")))).value_or(0) > 0)
            lines.append(stockReportLotLine(lot, unit));
    }
    return lines;
}

} // namespace oravela
