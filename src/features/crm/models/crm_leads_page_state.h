#pragma once

#include "core/json/json_read.h"
#include "core/json/json_records.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "features/crm/models/crm_leads_query.h"

#include <QSet>
#include <QStringList>

namespace oravela {

// What the leads page knows, without widgets: the query, the leads of the newest load, the option lists of
// the filters and dialogs, the ticked leads and whether a bulk action runs. Each list is the newest load's;
// a failed option load keeps the list it had. The page renders it on `changed`.
class CrmLeadsPageState : public Notifier
{
    Q_OBJECT

public:
    static inline const QString loadError = QStringLiteral("Não foi possível carregar os leads.");

    explicit CrmLeadsPageState(QObject* parent = nullptr);

    const CrmLeadsQuery& query() const { return m_query; }
    const LoadState<JsonRecords>& leads() const { return m_leads; }
    // The newest load's leads, each made when first read.
    const JsonRecords& leadRecords() const;
    // The same, every lead made now if they are not yet.
    const JsonList& leadList() const;
    const JsonList& stages() const;
    const JsonList& members() const;
    const JsonList& tags() const;
    const QStringList& sources() const;
    bool isLoading() const { return m_leads.isLoading(); }
    bool areOptionsLoading() const
    {
        return m_stages.isLoading() || m_members.isLoading() || m_tags.isLoading() || m_sources.isLoading();
    }

    void load();
    void loadStages();
    void loadMembers();
    void loadTags();
    void loadSources();

    // Trimmed; reloads only when it differs from the applied search.
    void applySearch(const QString& text);
    // The field's clear button: always reloads.
    void clearSearch();
    void setChoice(CrmLeadsQuery::Choice choice, std::optional<QString> value);
    void setRange(CrmValueRange range);
    // An empty sort is no choice.
    void setSort(const QString& sort);
    void clearFilters();

    // In the order the ids were ticked.
    const QStringList& selection() const { return m_selection; }
    bool isSelected(const QString& id) const { return m_ticked.contains(id); }
    void toggleSelected(const QString& id);
    bool allVisibleSelected() const;
    // Every listed lead, or none when every one already is.
    void toggleSelectAllVisible();
    void clearSelection();

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);
    // The spreadsheet export runs (one at a time).
    bool isExporting() const { return m_exporting; }
    void setExporting(bool exporting);

Q_SIGNALS:
    // A lead list arrived (the rows change) or a load ended, in either way.
    void rowsReplaced();
    void loadFinished();

private:
    void loadOptions(LoadState<JsonList>& state, QCoro::Task<JsonList> task);
    void keepListedSelection();

    CrmLeadsQuery m_query;
    LoadState<JsonRecords> m_leads;
    LoadState<JsonList> m_stages;
    LoadState<JsonList> m_members;
    LoadState<JsonList> m_tags;
    LoadState<QStringList> m_sources;
    QStringList m_selection;
    // The same ids, for looking up thousands of rows.
    QSet<QString> m_ticked;
    bool m_busy = false;
    bool m_exporting = false;
};

} // namespace oravela
