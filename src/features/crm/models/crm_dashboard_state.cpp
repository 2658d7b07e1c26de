/*
 * Holds the indicators page's filters and loads the dashboard and the members for them as one
 * result. Every filter change goes through load(), which starts a fetch with a copy of the filters
 * and notifies listeners at the start and again when its callback runs. Replies read without a
 * source filter also refresh the list of sources, which sourceOptions() combines with the current
 * choice.
 */
#include "features/crm/models/crm_dashboard_state.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/request_owner.h"
#include "core/async/load_into.h"
#include "core/state/provider_scope.h"
#include "features/crm/models/crm_dashboard_rules.h"

namespace oravela {

namespace {

std::optional<QString> crmFilterText(std::optional<QString> text)
{
    return text && !text->isEmpty() ? std::move(text) : std::nullopt;
}

// Both answers or neither: a failed member list fails the dashboard too.
QCoro::Task<CrmDashboardData> crmFetchDashboard(CrmDashboardFilter filter)
{
    // Both calls are made before the first co_await, while the guard in load() is still in scope,
    // and the member request does not wait for the dashboard's answer.
    QCoro::Task<QJsonObject> dashboard = readProvider(crmApiProvider).getCrmDashboard(filter);
    QCoro::Task<JsonList> members = readProvider(accessMemberApiProvider).getMembers();
    CrmDashboardData data;
    auto awaitedDashboard = co_await std::move(dashboard);
    data.dashboard = std::move(awaitedDashboard);
    auto awaitedMembers = co_await std::move(members);
    data.members = std::move(awaitedMembers);
    co_return data;
}

} // namespace

CrmDashboardState::CrmDashboardState(QObject* parent)
    : Notifier(parent)
{
}

std::optional<QJsonObject> CrmDashboardState::dashboard() const
{
    return m_data.hasValue() ? std::optional<QJsonObject>(m_data.value()->dashboard) : std::nullopt;
}

const JsonList& CrmDashboardState::members() const
{
    // The function returns a reference, so the empty case needs a list that outlives the call.
    static const JsonList none;
    return m_data.hasValue() ? m_data.value()->members : none;
}

bool CrmDashboardState::hasActiveFilters() const
{
    return m_filter.period || m_filter.assignedUserId || m_filter.source;
}

QStringList CrmDashboardState::sourceOptions() const { return crmSourceOptions(m_unfilteredSources, m_filter.source); }

void CrmDashboardState::load()
{
    const CrmDashboardFilter filter = m_filter;
    // Optional so that the task can be created inside the guard's scope and handed on after the
    // guard has ended.
    std::optional<QCoro::Task<CrmDashboardData>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(crmFetchDashboard(filter));
    }
    // Whether a source filter applied is recorded now, because m_filter may have changed by the
    // time the answer arrives.
    loadInto(this, m_data, std::move(*task), [this, unfiltered = !filter.source](std::exception_ptr error) {
        // A failed or source-filtered load keeps the earlier sources. The line below reads
        // dashboard(), so it relies on m_data already holding the new answer.
        if (!error && unfiltered)
            m_unfilteredSources = crmAvailableSources(dashboard());
        notifyChanged();
    });
    notifyChanged();
}

void CrmDashboardState::setPeriod(std::optional<QString> period)
{
    m_filter.period = crmFilterText(std::move(period));
    load();
}

void CrmDashboardState::setResponsible(std::optional<QString> memberId)
{
    m_filter.assignedUserId = crmFilterText(std::move(memberId));
    load();
}

void CrmDashboardState::setSource(std::optional<QString> source)
{
    m_filter.source = crmFilterText(std::move(source));
    load();
}

void CrmDashboardState::clearFilters()
{
    // All three filters are reset before a single load; going through the setters would start
    // three.
    m_filter = {};
    load();
}

} // namespace oravela

#include "moc_crm_dashboard_state.cpp"
