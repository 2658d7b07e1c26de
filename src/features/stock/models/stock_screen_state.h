#pragma once

#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "features/stock/models/stock_kit_unfolds.h"
#include "features/stock/models/stock_request_marks.h"
#include "features/stock/models/stock_screen_fetch.h"
#include "features/stock/models/stock_tag_rules.h"

#include <QString>

#include <optional>
#include <set>

namespace oravela {

// What the stock page starts with, from its address.
struct StockScreenInputs
{
    std::optional<QString> initialQuery;
    std::optional<QString> highlightId;
    bool openReport = false;
};

// Everything the stock page shows, without widgets: the filters and sort it asks for, the page of items
// with its key figures, the reference lists, the tag options, the kits unfolded and their components. Every
// change of filter, search, tab or sort goes back to the first page and loads again; only the newest load
// lands. `changed` asks for a redraw.
class StockScreenState : public Notifier
{
    Q_OBJECT

public:
    explicit StockScreenState(const StockScreenInputs& inputs, QObject* parent = nullptr);

    const StockScreenFilters& filters() const { return m_filters; }
    const LoadState<StockPageAnswer>& page() const { return m_page; }
    const JsonList& items() const;
    // A visible load runs while nothing was shown yet / while rows are already shown.
    bool isLoading() const { return m_visibleLoad && !m_page.hasValue(); }
    bool isRefreshing() const { return m_visibleLoad && m_page.hasValue(); }
    qint64 total() const { return m_page.hasValue() ? m_page.value()->total : 0; }
    int lastPage() const { return m_page.hasValue() ? m_page.value()->lastPage : 1; }
    const StockReferenceLists& references() const { return m_references; }
    const StockTagOptions& tagOptions() const { return m_tagRules.options(); }
    qint64 otherTabCount() const { return m_otherTabCount; }
    const std::optional<QString>& highlightId() const { return m_highlightId; }

    void load(bool silent = false);
    void resetPageAndLoad();
    // A silent reload is due: no visible load and no other silent one runs.
    bool autoRefreshDue() const { return !m_visibleLoad && !m_autoRefreshing; }
    void autoRefresh();

    void setTab(StockTab tab);
    void applySearch(const QString& text);
    void applySort(const QString& key);
    void goToPage(int page);
    void setCategories(std::set<QString> names);
    void toggleLocation(const QString& id);
    void clearLocations();
    void setQuantityTags(std::set<QString> keys);
    void setExpiryTags(std::set<QString> keys);
    void toggleQuantityTag(const QString& key);
    void toggleExpiryTag(const QString& key);
    void toggleExpiringSoon();
    void setExpiresBefore(std::optional<QDate> date);
    void setKitMembership(std::optional<QString> membership);
    void clearAllFilters();
    void showSearchInOtherTab();
    // The reference lists are fetched again on the next load.
    void forgetReferences();
    void clearHighlight();

    // "Pedido feito": items ticked as already ordered.
    const StockRequestMarks& requests() const { return m_requests; }
    StockRequestMarks& requests() { return m_requests; }
    const StockKitUnfolds& kits() const { return m_kits; }
    StockKitUnfolds& kits() { return m_kits; }

Q_SIGNALS:
    // A visible load failed: the notice to show.
    void loadFailed(const QString& notice);

private:
    void pageLoaded(LoadState<StockPageAnswer>::Ticket ticket, bool silent, StockScreenFetch fetch);
    void loadEnded(LoadState<StockPageAnswer>::Ticket ticket, bool silent);
    void countOtherTab();

    StockScreenFilters m_filters;
    LoadState<StockPageAnswer> m_page;
    StockReferenceLists m_references;
    StockTagRules m_tagRules;
    bool m_visibleLoad = true;
    bool m_autoRefreshing = false;
    qint64 m_otherTabCount = 0;
    std::optional<QString> m_highlightId;
    StockRequestMarks m_requests;
    StockKitUnfolds m_kits;
};

} // namespace oravela
