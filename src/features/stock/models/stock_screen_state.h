#pragma once

#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "features/stock/models/stock_screen_fetch.h"

#include <QHash>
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
    int currentPage() const { return m_filters.page; }
    int lastPage() const { return m_page.hasValue() ? m_page.value()->lastPage : 1; }
    const StockReferenceLists& references() const { return m_references; }
    const StockTagOptions& tagOptions() const { return m_tagOptions; }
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

    // "Pedido feito": items ticked as already ordered; the ticks survive searching, paging and tabs.
    bool isRequestMode() const { return m_requestMode; }
    const std::set<QString>& requestSelection() const { return m_requestSelection; }
    void setRequestMode(bool on);
    void toggleRequested(const QString& itemId);
    void clearRequestSelection();

    bool isKitExpanded(const QString& kitId) const { return m_expandedKits.contains(kitId); }
    bool anyKitExpanded() const { return !m_expandedKits.empty(); }
    bool isKitLoading(const QString& kitId) const { return m_kitLoading.contains(kitId); }
    bool kitFailed(const QString& kitId) const { return m_kitFailed.contains(kitId); }
    // The components fetched for the kit; none while not fetched (loading or failed).
    std::optional<JsonList> kitComponents(const QString& kitId) const;
    void toggleKit(const QString& kitId);

Q_SIGNALS:
    // A visible load failed: the notice to show.
    void loadFailed(const QString& notice);

private:
    void pageLoaded(LoadState<StockPageAnswer>::Ticket ticket, bool silent, StockScreenFetch fetch);
    void loadEnded(LoadState<StockPageAnswer>::Ticket ticket, bool silent);
    void askTagRules();
    void countOtherTab();
    void fetchKit(const QString& kitId);

    StockScreenFilters m_filters;
    LoadState<StockPageAnswer> m_page;
    StockReferenceLists m_references;
    StockTagOptions m_tagOptions;
    bool m_tagRulesAsked = false;
    bool m_visibleLoad = true;
    bool m_autoRefreshing = false;
    qint64 m_otherTabCount = 0;
    std::optional<QString> m_highlightId;
    bool m_requestMode = false;
    std::set<QString> m_requestSelection;
    std::set<QString> m_expandedKits;
    std::set<QString> m_kitLoading;
    std::set<QString> m_kitFailed;
    QHash<QString, JsonList> m_kitComponents;
};

} // namespace oravela
