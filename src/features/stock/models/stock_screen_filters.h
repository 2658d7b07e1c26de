#pragma once

#include "core/api/stock/stock_query.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <set>

namespace oravela {

enum class StockTab { supplies, kits };

// What the stock page asks the service for: the tab, the search, the filters, the sort and the page.
struct StockScreenFilters
{
    static constexpr int pageSize = 50;

    StockTab tab = StockTab::supplies;
    QString search;
    std::set<QString> categories;
    std::set<QString> locationIds;
    std::set<QString> quantityTags;
    std::set<QString> expiryTags;
    std::optional<QDate> expiresBefore;
    std::optional<int> expiringDays;
    // "loose" or "in_kit"; only the supplies tab sends it, the kits tab keeps it for the way back.
    std::optional<QString> kitMembership;
    std::optional<QString> sortKey;
    bool sortAscending = true;
    int page = 1;

    bool kitsTab() const { return tab == StockTab::kits; }
    bool hasActiveFilters() const;
    // Every filter and the search go; the tab and the sort stay.
    void clearFilters();
    // The same key flips the direction; another starts ascending.
    void applySort(const QString& key);

    StockListFilter itemsQuery() const;
    // The key figures follow the search, categories, stocks and expiry, not the tags or the page.
    StockListFilter summaryQuery() const;
    // One row of the other tab matching `search` alone: only its total is read.
    static StockListFilter otherTabQuery(const QString& search, bool kitsTab);
};

// The tag key of a quantity threshold: whole numbers without a fraction ("quantity_10"), else as written.
QString stockQuantityTagKey(double value);

} // namespace oravela
