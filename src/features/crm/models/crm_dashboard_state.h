#pragma once

#include "core/api/crm/crm_api.h"
#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

namespace oravela {

// One answer of the indicators page: the dashboard and the clinic's members, read together.
struct CrmDashboardData
{
    QJsonObject dashboard;
    JsonList members;
};

// What the CRM indicators page knows, without widgets: its three filters, the newest answer (a newer load
// drops an older one) and the sources the "Origem" filter offers. The page renders it on `changed`.
class CrmDashboardState : public Notifier
{
    Q_OBJECT

public:
    static inline const QString loadError = QStringLiteral("Não foi possível carregar o dashboard do CRM.");

    explicit CrmDashboardState(QObject* parent = nullptr);

    const CrmDashboardFilter& filter() const { return m_filter; }
    const LoadState<CrmDashboardData>& data() const { return m_data; }
    // The dashboard held; none before the first answer.
    std::optional<QJsonObject> dashboard() const;
    const JsonList& members() const;
    // A load runs and no dashboard is held yet (the page's placeholder and its disabled header buttons).
    bool isLoading() const { return m_data.isLoading() && !m_data.hasValue(); }
    bool hasFailed() const { return m_data.status() == LoadStatus::failed; }
    // A dashboard is held and the newest load did not fail: its loss reasons may be edited.
    bool holdsReply() const { return m_data.hasValue() && !hasFailed(); }
    bool hasActiveFilters() const;
    QStringList sourceOptions() const;

    void load();
    // Each sets its filter (an empty text is none) and loads at once.
    void setPeriod(std::optional<QString> period);
    void setResponsible(std::optional<QString> memberId);
    void setSource(std::optional<QString> source);
    void clearFilters();

private:
    CrmDashboardFilter m_filter;
    LoadState<CrmDashboardData> m_data;
    QStringList m_unfilteredSources;
};

} // namespace oravela
