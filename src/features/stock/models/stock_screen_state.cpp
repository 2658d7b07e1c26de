/*
 * Drives the stock page: a setter changes the filters, load() sends them under a new ticket, and
 * pageLoaded() or the error handler stores the outcome and notifies. The ticket tells the newest
 * load from those it overtook, so late answers are dropped. Two flags, one for visible loads and
 * one for silent ones, decide which loading state shows and whether an automatic refresh may
 * start; both must be cleared through loadEnded().
 */
#include "features/stock/models/stock_screen_state.h"

#include "core/api/request_owner.h"
#include "core/api/stock/stock_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"

namespace oravela {

namespace {

// Blank text counts as missing: "  " gives none and " luva " gives "luva".
std::optional<QString> stockScreenInputText(const std::optional<QString>& value)
{
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value->trimmed();
}

// erase() returns how many values it removed, so 0 means the value was absent and has to be added.
template <typename T> void stockToggleIn(std::set<T>& values, const T& value)
{
    if (!values.erase(value))
        values.insert(value);
}

} // namespace

// Nothing is requested here. The visible-load flag starts true, so the page reads as loading and
// autoRefresh() stays idle until a first load() has ended.
StockScreenState::StockScreenState(const StockScreenInputs& inputs, QObject* parent)
    : Notifier(parent)
    , m_tagRules(this, [this] { notifyChanged(); })
    , m_highlightId(stockScreenInputText(inputs.highlightId))
    , m_requests([this] { notifyChanged(); })
    , m_kits(this, [this] { notifyChanged(); })
{
    m_filters.search = stockScreenInputText(inputs.initialQuery).value_or(QString());
}

const JsonList& StockScreenState::items() const
{
    static const JsonList none;
    return m_page.hasValue() ? m_page.value()->items : none;
}

void StockScreenState::load(bool silent)
{
    const RequestOwnerGuard owner(this);
    // Taken before the request goes out; from here on, answers to earlier loads are no longer
    // current.
    const auto ticket = m_page.begin();
    if (!silent)
        m_visibleLoad = true;
    // One empty list among these three asks for all four again, which is also how
    // forgetReferences() takes effect.
    const bool withReferences
        = m_references.locations.isEmpty() || m_references.categories.isEmpty() || m_references.units.isEmpty();
    whileAlive(
        this, fetchStockScreen(m_filters, withReferences),
        [this, ticket, silent](StockScreenFetch fetch) { pageLoaded(ticket, silent, std::move(fetch)); },
        [this, ticket, silent](const std::exception_ptr& error) {
            // The failure is recorded first, and its result decides whether the notice is emitted.
            // A silent load emits none.
            if (m_page.fail(ticket, messageFromError(error)) && !silent)
                Q_EMIT loadFailed(errorNotice(QStringLiteral("Erro ao carregar estoque"), error));
            loadEnded(ticket, silent);
        });
    // The rows do not wait for the rules: they only add the clinic's thresholds to the tag menus, and as the
    // seventh request to the host they went out only once an earlier answer was in.
    m_tagRules.askOnce();
    // A silent load shows nothing until its answer: a redraw now would only draw the same page again.
    if (!silent)
        notifyChanged();
}

void StockScreenState::pageLoaded(LoadState<StockPageAnswer>::Ticket ticket, bool silent, StockScreenFetch fetch)
{
    // An answer overtaken by a newer load changes nothing, not even the page number.
    if (!m_page.isCurrent(ticket)) {
        loadEnded(ticket, silent);
        return;
    }
    // Stored before the page check below, so a load repeated from there does not fetch the lists
    // again.
    if (fetch.references)
        m_references = std::move(*fetch.references);
    StockPageAnswer& answer = fetch.page;
    // The list has shrunk below the page asked for: page 5 of 3 starts over at page 1. loadEnded()
    // is skipped, because the repeated load carries on with the same flags and ends them itself.
    // Page 1 cannot exceed a positive last page, so this does not loop.
    if (answer.currentPage > answer.lastPage && answer.lastPage > 0) {
        m_filters.page = 1;
        load(silent);
        return;
    }
    m_filters.page = answer.currentPage;
    m_otherTabCount = 0;
    // The same items keep the held list: the table holds it already and finds its rows' texts by their place.
    if (m_page.hasValue() && answer.items == m_page.value()->items)
        answer.items = m_page.value()->items;
    m_page.succeed(ticket, std::move(answer));
    // Only a search without a hit looks at the other tab; otherwise the count stays at the 0 set
    // above.
    if (items().isEmpty() && !m_filters.search.isEmpty())
        countOtherTab();
    loadEnded(ticket, silent);
}

void StockScreenState::loadEnded(LoadState<StockPageAnswer>::Ticket ticket, bool silent)
{
    // Cleared even for an overtaken load; otherwise autoRefreshDue() would stay false and no
    // further silent refresh would start.
    if (silent)
        m_autoRefreshing = false;
    // The newest load ended, silent or not: a visible one it overtook has nothing more to show.
    if (m_page.isCurrent(ticket))
        m_visibleLoad = false;
    notifyChanged();
}

// This request has no ticket, so the search and the tab it was sent for are captured and compared
// with the current ones when it answers. A failure is ignored and leaves the count as it was.
void StockScreenState::countOtherTab()
{
    const QString search = m_filters.search;
    const bool kits = m_filters.kitsTab();
    whileAlive(
        this, readProvider(stockApiProvider).getStockItems(StockScreenFilters::otherTabQuery(search, kits)),
        [this, search, kits](const QJsonObject& answer) {
            if (search != m_filters.search || kits != m_filters.kitsTab())
                return;
            m_otherTabCount = answer.value(u"total").toInteger(0);
            notifyChanged();
        },
        [](const std::exception_ptr&) {});
}

void StockScreenState::resetPageAndLoad()
{
    m_filters.page = 1;
    load();
}

void StockScreenState::autoRefresh()
{
    if (!autoRefreshDue())
        return;
    m_autoRefreshing = true;
    load(true);
}

void StockScreenState::setTab(StockTab tab)
{
    if (m_filters.tab == tab)
        return;
    m_filters.tab = tab;
    resetPageAndLoad();
}

void StockScreenState::applySearch(const QString& text)
{
    const QString search = text.trimmed();
    if (search == m_filters.search)
        return;
    m_filters.search = search;
    resetPageAndLoad();
}

void StockScreenState::applySort(const QString& key)
{
    m_filters.applySort(key);
    resetPageAndLoad();
}

void StockScreenState::goToPage(int page)
{
    // Only the lower bound is checked here; a page past the end is corrected by pageLoaded() once
    // the answer gives the last page.
    m_filters.page = std::max(1, page);
    load();
}

void StockScreenState::setCategories(std::set<QString> names)
{
    m_filters.categories = std::move(names);
    resetPageAndLoad();
}

void StockScreenState::toggleLocation(const QString& id)
{
    stockToggleIn(m_filters.locationIds, id);
    resetPageAndLoad();
}

void StockScreenState::clearLocations()
{
    if (m_filters.locationIds.empty())
        return;
    m_filters.locationIds.clear();
    resetPageAndLoad();
}

void StockScreenState::setQuantityTags(std::set<QString> keys)
{
    m_filters.quantityTags = std::move(keys);
    resetPageAndLoad();
}

void StockScreenState::setExpiryTags(std::set<QString> keys)
{
    m_filters.expiryTags = std::move(keys);
    resetPageAndLoad();
}

void StockScreenState::toggleQuantityTag(const QString& key)
{
    stockToggleIn(m_filters.quantityTags, key);
    resetPageAndLoad();
}

void StockScreenState::toggleExpiryTag(const QString& key)
{
    stockToggleIn(m_filters.expiryTags, key);
    resetPageAndLoad();
}

void StockScreenState::toggleExpiringSoon()
{
    // An empty optional does not equal 30, so both "off" and any other number of days switch to
    // 30, and only 30 switches off.
    m_filters.expiringDays = m_filters.expiringDays == 30 ? std::nullopt : std::optional(30);
    resetPageAndLoad();
}

void StockScreenState::setExpiresBefore(std::optional<QDate> date)
{
    m_filters.expiresBefore = date;
    resetPageAndLoad();
}

void StockScreenState::setKitMembership(std::optional<QString> membership)
{
    m_filters.kitMembership = std::move(membership);
    resetPageAndLoad();
}

void StockScreenState::clearAllFilters()
{
    m_filters.clearFilters();
    resetPageAndLoad();
}

void StockScreenState::showSearchInOtherTab()
{
    // clearFilters() wipes the search too, so it is saved first and put back. The other filters
    // go, so they cannot hide the hits that were counted for the search alone.
    const QString search = m_filters.search;
    m_filters.clearFilters();
    m_filters.search = search;
    m_filters.tab = m_filters.kitsTab() ? StockTab::supplies : StockTab::kits;
    m_otherTabCount = 0;
    resetPageAndLoad();
}

void StockScreenState::forgetReferences() { m_references = {}; }

void StockScreenState::clearHighlight()
{
    m_highlightId.reset();
    notifyChanged();
}

} // namespace oravela
