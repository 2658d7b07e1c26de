/*
 * Holds the state behind the leads page and reloads the leads whenever the query changes. Each
 * query setter writes into m_query and calls load, which sends the search and filters and puts the
 * answer in m_leads; the option lists load apart from it, each into its own state. The ticked ids
 * are held twice, as a list in ticking order and as a set for lookup, and both must change
 * together. After a successful load the selection is cut down to the leads still listed.
 */
#include "features/crm/models/crm_leads_page_state.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "features/crm/crm_format.h"

#include <QSet>

namespace oravela {

namespace {

// The callers return references, so the fallback must outlive the call: one static empty value per
// type.
template <typename T> const T& crmHeldOrEmpty(const LoadState<T>& state)
{
    static const T empty;
    return state.hasValue() ? *state.value() : empty;
}

} // namespace

CrmLeadsPageState::CrmLeadsPageState(QObject* parent)
    : Notifier(parent)
{
}

const JsonRecords& CrmLeadsPageState::leadRecords() const { return crmHeldOrEmpty(m_leads); }
const JsonList& CrmLeadsPageState::leadList() const { return leadRecords().list(); }
const JsonList& CrmLeadsPageState::stages() const { return crmHeldOrEmpty(m_stages); }
const JsonList& CrmLeadsPageState::members() const { return crmHeldOrEmpty(m_members); }
const JsonList& CrmLeadsPageState::tags() const { return crmHeldOrEmpty(m_tags); }
const QStringList& CrmLeadsPageState::sources() const { return crmHeldOrEmpty(m_sources); }

void CrmLeadsPageState::load()
{
    // The request is made while the guard is alive, and the optional lets the task outlive that
    // block to be handed to loadInto.
    std::optional<QCoro::Task<JsonRecords>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(crmApiProvider).getCrmLeadsInSight(m_query.searchText(), m_query.filter()));
    }
    // A failure keeps the list held; the page shows its own words for it.
    loadInto(this, m_leads, std::move(*task), [this](std::exception_ptr error) {
        // The order matters: the selection is pruned before rowsReplaced, so whoever rebuilds the
        // rows finds no tick for a lead that is gone. A failure skips both steps but still
        // notifies and ends with loadFinished.
        if (!error) {
            keepListedSelection();
            Q_EMIT rowsReplaced();
        }
        notifyChanged();
        Q_EMIT loadFinished();
    });
    // Announces the start of the load; the callback announces its end.
    notifyChanged();
}

void CrmLeadsPageState::loadOptions(LoadState<JsonList>& state, QCoro::Task<JsonList> task)
{
    // A failure keeps the options the filters had, without a word.
    loadInto(this, state, std::move(task), [this](std::exception_ptr) { notifyChanged(); });
}

void CrmLeadsPageState::loadStages()
{
    // The guard must stand before the call that creates the request, which is made here as an
    // argument.
    const RequestOwnerGuard owner(this);
    loadOptions(m_stages, readProvider(crmFunnelApiProvider).getCrmStages());
}

void CrmLeadsPageState::loadMembers()
{
    const RequestOwnerGuard owner(this);
    loadOptions(m_members, readProvider(accessMemberApiProvider).getMembers());
}

void CrmLeadsPageState::loadTags()
{
    const RequestOwnerGuard owner(this);
    loadOptions(m_tags, readProvider(crmApiProvider).getCrmTags());
}

void CrmLeadsPageState::loadSources()
{
    const RequestOwnerGuard owner(this);
    loadInto(this, m_sources, readProvider(crmApiProvider).getCrmLeadSources(),
        [this](std::exception_ptr) { notifyChanged(); });
}

void CrmLeadsPageState::applySearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    // The applied search is already trimmed, so typing " ana " over "ana" loads nothing.
    if (trimmed == m_query.search)
        return;
    m_query.search = trimmed;
    load();
}

void CrmLeadsPageState::clearSearch()
{
    m_query.search.clear();
    load();
}

void CrmLeadsPageState::setChoice(CrmLeadsQuery::Choice choice, std::optional<QString> value)
{
    // An empty text means no choice. Left in place it would be a set optional, and would count as
    // an active filter.
    if (value && value->isEmpty())
        value.reset();
    // The choice is a pointer to a member, so this one setter serves all five optional filters. It
    // reloads even when the value is the same.
    m_query.*choice = std::move(value);
    load();
}

void CrmLeadsPageState::setRange(CrmValueRange range)
{
    m_query.range = range;
    load();
}

void CrmLeadsPageState::setSort(const QString& sort)
{
    if (sort.isEmpty())
        return;
    m_query.sort = sort;
    load();
}

void CrmLeadsPageState::clearFilters()
{
    m_query.clearFilters();
    load();
}

void CrmLeadsPageState::toggleSelected(const QString& id)
{
    // The toggles do nothing while a bulk action runs, so the ticks stay as they are;
    // clearSelection is not held back this way.
    if (m_busy || id.isEmpty())
        return;
    // remove tells whether the id was ticked, so a single lookup both tests and unticks it.
    if (m_ticked.remove(id)) {
        m_selection.removeOne(id);
    } else {
        m_ticked.insert(id);
        m_selection.append(id);
    }
    notifyChanged();
}

bool CrmLeadsPageState::allVisibleSelected() const
{
    // all_of is true for an empty range, so without this an empty page would count as fully
    // selected.
    if (leadRecords().isEmpty())
        return false;
    const JsonList& leads = leadList();
    return std::all_of(
        leads.cbegin(), leads.cend(), [this](const QJsonObject& lead) { return m_ticked.contains(crmLeadId(lead)); });
}

void CrmLeadsPageState::toggleSelectAllVisible()
{
    if (m_busy)
        return;
    // Read before the clearing below, which would make the answer false. With 2 of 3 leads ticked
    // this call ticks all 3 in list order, and the next one unticks them.
    const bool all = allVisibleSelected();
    m_selection.clear();
    m_ticked.clear();
    if (!all) {
        for (const QJsonObject& lead : leadList()) {
            const QString id = crmLeadId(lead);
            // Keeps an id that is listed twice from entering the selection twice.
            if (!m_ticked.contains(id)) {
                m_ticked.insert(id);
                m_selection.append(id);
            }
        }
    }
    notifyChanged();
}

void CrmLeadsPageState::clearSelection()
{
    m_selection.clear();
    m_ticked.clear();
    notifyChanged();
}

void CrmLeadsPageState::setBusy(bool busy)
{
    m_busy = busy;
    notifyChanged();
}

void CrmLeadsPageState::setExporting(bool exporting)
{
    m_exporting = exporting;
    notifyChanged();
}

// Sends no notification of its own; the load callback that calls it does that afterwards.
void CrmLeadsPageState::keepListedSelection()
{
    // Thousands of leads come back with nothing ticked, most of the time.
    if (m_selection.isEmpty())
        return;
    QSet<QString> listed;
    for (const QJsonObject& lead : leadList())
        listed.insert(crmLeadId(lead));
    // Removing in place keeps the ticking order: 7, 3, 9 without lead 3 becomes 7, 9. The set is
    // then rebuilt from the list, so the two agree again.
    m_selection.removeIf([&listed](const QString& id) { return !listed.contains(id); });
    m_ticked = QSet<QString>(m_selection.cbegin(), m_selection.cend());
}

} // namespace oravela

#include "moc_crm_leads_page_state.cpp"
