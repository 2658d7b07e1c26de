/*
 * Compares a composition with the registered one, material by material. Normalising brings both
 * into one row shape and fills in registered materials the composition lacks at quantity 0, so a
 * removal shows up as an ordinary row. Each row is then classed against a hash of registered
 * quantities, and the difference test asks whether some row is classed as other than unchanged.
 * Quantities are compared in thousandths throughout.
 */
#include "features/stock/models/composition_rules.h"

#include "features/stock/stock_numbers.h"

#include <QSet>

#include <algorithm>

namespace oravela {

namespace {

bool compositionHasId(const QJsonObject& row) { return row.value(u"stock_item_id").isString(); }

QString compositionIdOf(const QJsonObject& row) { return row.value(u"stock_item_id").toString(); }

// A text under the first key wins even if empty; the fallback is read only when that key is
// missing or holds no text.
QString compositionTextOr(const QJsonObject& row, QStringView key, QStringView fallbackKey = {})
{
    const QJsonValue value = row.value(key);
    if (value.isString())
        return value.toString();
    if (!fallbackKey.isEmpty() && row.value(fallbackKey).isString())
        return row.value(fallbackKey).toString();
    return {};
}

} // namespace

QString compositionChangeText(CompositionChange change)
{
    switch (change) {
    case CompositionChange::added:
        return QStringLiteral("CompositionChange.added");
    case CompositionChange::changed:
        return QStringLiteral("CompositionChange.changed");
    case CompositionChange::removed:
        return QStringLiteral("CompositionChange.removed");
    case CompositionChange::none:
        break;
    }
    return QStringLiteral("CompositionChange.none");
}

double compositionQty(const QJsonValue& value) { return parseStockAmount(value).value_or(0.0); }

QHash<QString, double> compositionDefaults(const JsonList& registered)
{
    QHash<QString, double> defaults;
    for (const QJsonObject& row : registered) {
        if (compositionHasId(row))
            defaults.insert(compositionIdOf(row), compositionQty(row.value(u"quantity")));
    }
    return defaults;
}

// With A 2 and B 1 registered and a composition of A 3 and C 1, the result is A 3, C 1, B 0. The
// registered quantity of A plays no part, and the order is not yet the registered one;
// orderedComposition sees to that.
JsonList normalizeComposition(const JsonList& composition, const JsonList& registered)
{
    QSet<QString> present;
    JsonList work;
    for (const QJsonObject& row : composition) {
        if (compositionHasId(row))
            present.insert(compositionIdOf(row));
        work.append(row);
    }
    // Taken by value, so setting the quantity to 0 leaves the registered list untouched.
    for (QJsonObject row : registered) {
        if (!compositionHasId(row) || present.contains(compositionIdOf(row)))
            continue;
        row.insert(QStringLiteral("quantity"), 0.0);
        work.append(row);
    }
    JsonList rows;
    for (const QJsonObject& row : work) {
        if (!compositionHasId(row))
            continue;
        rows.append(QJsonObject { { "stock_item_id", compositionIdOf(row) },
            { "item_name", compositionTextOr(row, u"item_name", u"name") }, { "unit", compositionTextOr(row, u"unit") },
            { "quantity", compositionQty(row.value(u"quantity")) } });
    }
    return rows;
}

// An unregistered row counts as added whatever its quantity. Against a registered 2, a row at 2 is
// none, at 0 removed and at 3 changed.
CompositionChange compositionChangeOf(const QJsonObject& row, const QHash<QString, double>& defaults)
{
    const auto registered = defaults.constFind(compositionIdOf(row));
    if (registered == defaults.cend())
        return CompositionChange::added;
    const double quantity = compositionQty(row.value(u"quantity"));
    // Equality is tested before zero, so a material registered at 0 and still at 0 is unchanged,
    // not removed.
    if (sameCompositionQty(quantity, *registered))
        return CompositionChange::none;
    return sameCompositionQty(quantity, 0) ? CompositionChange::removed : CompositionChange::changed;
}

bool compositionDiffers(const JsonList& composition, const JsonList& registered)
{
    const QHash<QString, double> defaults = compositionDefaults(registered);
    // Without this step a registered material absent from the composition would go unnoticed.
    const JsonList rows = normalizeComposition(composition, registered);
    return std::any_of(rows.cbegin(), rows.cend(),
        [&defaults](const QJsonObject& row) { return compositionChangeOf(row, defaults) != CompositionChange::none; });
}

JsonList orderedComposition(const JsonList& rows, const JsonList& registered)
{
    QHash<QString, qsizetype> rank;
    for (const QJsonObject& row : registered) {
        // The first row of an id sets its rank; ranks run from 0 without gaps.
        if (compositionHasId(row) && !rank.contains(compositionIdOf(row)))
            rank.insert(compositionIdOf(row), rank.size());
    }
    // Ranks stay below the registered count, so this value sorts the other materials last.
    const qsizetype unregistered = registered.size();
    JsonList ordered = rows;
    // The sort must be stable, as unregistered rows all share one rank. With A and B registered,
    // C, B, D, A rank 2, 1, 2, 0 and become A, B, C, D.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QJsonObject& a, const QJsonObject& b) {
        return rank.value(compositionIdOf(a), unregistered) < rank.value(compositionIdOf(b), unregistered);
    });
    return ordered;
}

QString formatCompositionQty(double value)
{
    const std::optional<qint64> thousandths = stockThousandthsOf(value);
    return thousandths ? formatStockThousandths(*thousandths) : QStringLiteral("0");
}

// The optionals are compared directly: two amounts without a thousandths value count as the same,
// while one with and one without differ.
bool sameCompositionQty(double a, double b) { return stockThousandthsOf(a) == stockThousandthsOf(b); }

} // namespace oravela
