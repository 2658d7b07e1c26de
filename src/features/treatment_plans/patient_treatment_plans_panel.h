#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/state/value_notifier.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QPushButton;
class QVBoxLayout;

namespace oravela {

class AppBadge;
class AppChipSelect;
class AppCreateButton;
class AppIconButton;
class FilterBar;
class PageBody;
class PageHeader;
class PatientPlanActions;
class TreatmentPlanDashboard;
struct PlanRights;

struct PatientTreatmentPlansPanelOptions
{
    // Opens on the quotes ("Orçamentos") instead of the treatments.
    bool startWithQuotes = false;
    // A host's own create control: setting it to true opens the create flow (the panel sets it back), and
    // the header shows no create button of its own.
    ValueNotifier<bool>* createRequest = nullptr;
    // The plan to open (summary shown, card outlined, its view chosen) after the first load.
    std::optional<QString> focusPlanId;
};

// One patient's treatment plans inside a host page (the patient record's "Planos" tab, the clinical record's
// "Tratamento" tab): the treatments, the quotes waiting for approval and the deleted plans, a search and a
// status filter, the create flow and one card per plan with what its state allows.
class PatientTreatmentPlansPanel : public QWidget
{
    Q_OBJECT

public:
    PatientTreatmentPlansPanel(
        QString patientId, PatientTreatmentPlansPanelOptions options = {}, QWidget* parent = nullptr);
    ~PatientTreatmentPlansPanel() override;

    const QString& patientId() const { return m_patientId; }
    const LoadState<JsonList>& state() const { return m_state; }
    JsonList plans() const;
    // The plans of the view shown, searched, newest first.
    JsonList shownPlans() const;
    bool showsQuotes() const { return m_showQuotes; }
    bool inTrash() const { return m_trash; }
    bool isLoading() const;
    const std::optional<QString>& busyPlanId() const { return m_busyPlanId; }
    bool summaryOpen(const QString& planId) const { return m_openSummaries.contains(planId); }
    PlanRights rights() const;

    // Reloads; plans already shown stay meanwhile. A failure is told and keeps them.
    QCoro::Task<> load();
    QCoro::Task<> openCreateFlow();
    void setShowQuotes(bool quotes);
    void toggleTrashMode();
    void toggleSummary(const QString& planId);
    void setSearch(const QString& text);
    void setStatusFilter(const std::optional<QString>& status);
    void clearFilters();
    // Marks the plan whose request is running (none: nothing runs); menus lock meanwhile, and so does
    // that card's "Aprovar".
    void setBusyPlan(std::optional<QString> planId);
    PatientPlanActions* actions() const { return m_actions; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildHeader();
    void buildFilters();
    void consumeCreateRequest();
    void applyFocus();
    void redraw();
    void redrawHeader(int shownCount);
    QWidget* buildCards(const JsonList& shown);
    QWidget* buildTrashList(const JsonList& shown);
    QWidget* emptyLine(const QString& text);
    TreatmentPlanDashboard* summaryOf(const QString& planId);
    void keepSummaries();

    QString m_patientId;
    PatientTreatmentPlansPanelOptions m_options;
    LoadState<JsonList> m_state;
    QSet<QString> m_openSummaries;
    QHash<QString, QPointer<TreatmentPlanDashboard>> m_summaries;
    bool m_focusApplied = false;
    bool m_loadedOnce = false;
    bool m_trash = false;
    bool m_showQuotes = false;
    bool m_wide = true;
    // The create flow is open (its lists on their way, its dialog or the editor shown).
    bool m_creating = false;
    std::optional<QString> m_statusFilter;
    std::optional<QString> m_busyPlanId;
    QString m_search;
    PatientPlanActions* m_actions = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_spinner = nullptr;
    PageHeader* m_header = nullptr;
    AppCreateButton* m_create = nullptr;
    QPushButton* m_viewSwitch = nullptr;
    AppBadge* m_trashCount = nullptr;
    AppIconButton* m_trashToggle = nullptr;
    AppIconButton* m_refresh = nullptr;
    FilterBar* m_filters = nullptr;
    AppChipSelect* m_statusChip = nullptr;
    PageBody* m_body = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QPointer<QWidget> m_list;
};

} // namespace oravela
