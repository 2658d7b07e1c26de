/*
 * Turns the page's filter state into service queries. summaryQuery() builds the part shared by the
 * key figures and the list, and itemsQuery() adds tags, kit membership, page and sort to it, so
 * both requests describe the same search.
 */
#include "features/stock/models/stock_screen_filters.h"

#include <cmath>

namespace oravela {

namespace {

// A std::set iterates in sorted order, so the same choices give the same list whatever order they
// were ticked in.
QStringList stockFilterList(const std::set<QString>& values) { return QStringList(values.cbegin(), values.cend()); }

} // namespace

bool StockScreenFilters::hasActiveFilters() const
{
    return !search.isEmpty() || !categories.empty() || !locationIds.empty() || !quantityTags.empty()
        || !expiryTags.empty() || kitMembership || expiringDays || expiresBefore;
}

void StockScreenFilters::clearFilters()
{
    search.clear();
    categories.clear();
    locationIds.clear();
    quantityTags.clear();
    expiryTags.clear();
    kitMembership.reset();
    expiringDays.reset();
    expiresBefore.reset();
}

void StockScreenFilters::applySort(const QString& key)
{
    if (sortKey == key) {
        sortAscending = !sortAscending;
    } else {
        sortKey = key;
        sortAscending = true;
    }
}

StockListFilter StockScreenFilters::summaryQuery() const
{
    StockListFilter filter;
    if (!search.isEmpty())
        filter.q = search;
    filter.categories = stockFilterList(categories);
    filter.locationIds = stockFilterList(locationIds);
    filter.isKit = kitsTab();
    if (expiringDays)
        filter.expiringDays = *expiringDays;
    filter.expiresBefore = expiresBefore;
    return filter;
}

StockListFilter StockScreenFilters::itemsQuery() const
{
    StockListFilter filter = summaryQuery();
    filter.quantityTags = stockFilterList(quantityTags);
    filter.expiryTags = stockFilterList(expiryTags);
    if (!kitsTab())
        filter.kitMembership = kitMembership;
    filter.page = page;
    filter.perPage = pageSize;
    // With no sort key neither field is set, which leaves the order to the service.
    if (sortKey) {
        filter.sort = *sortKey;
        filter.order = sortAscending ? QStringLiteral("asc") : QStringLiteral("desc");
    }
    return filter;
}

StockListFilter StockScreenFilters::otherTabQuery(const QString& search, bool kitsTab)
{
    StockListFilter filter;
    filter.q = search;
    filter.isKit = !kitsTab;
    filter.page = 1;
    filter.perPage = 1;
    return filter;
}

// 10.0 gives "quantity_10" and 2.5 gives "quantity_2.5". The bound of 1e15 keeps the cast to
// qint64 in range and exact; larger, infinite and NaN values take the general format.
QString stockQuantityTagKey(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::abs(value) < 1e15)
        return QStringLiteral("quantity_") + QString::number(qint64(value));
    return QStringLiteral("quantity_") + QString::number(value, 'g', 15);
}

} // namespace oravela
