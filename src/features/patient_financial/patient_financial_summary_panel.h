#pragma once

#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/state/load_state.h"
#include "core/state/value_notifier.h"
#include "features/patient_financial/services/patient_financial_loader.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

class QScrollArea;

namespace oravela {

class AppCreateButton;
class AppTabBar;
class AppTabChipBar;
class DataTable;
class EntryScheduleView;
class DeletedBudgetsTab;
class PatientEntryActions;
class PatientFinancialReportsTab;
class EmptyState;
class ErrorState;
class PatientBudgetsPanel;
class PatientTreatmentPlansPanel;

struct PatientFinancialSummaryInputs
{
    QString patientId;
    // May take payments.
    bool canManage = false;
    // May delete financial entries.
    bool canDelete = false;
    // Inside the appointment detail: the banner, then only the schedule (on open entries) and the pending
    // entries.
    bool forAppointment = false;
    // The entry to mark on the schedule, which then opens first.
    std::optional<QString> highlightEntryId = std::nullopt;

    // The rights as the signed-in user holds them.
    static PatientFinancialSummaryInputs ofUser(
        QString patientId, const UserMap& user, std::optional<QString> highlightEntryId = std::nullopt);
};

// One patient's money: key figures, the plans and old budgets, the schedule of entries and the entries still
// waiting for a payment date, with what can be done to each entry.
class PatientFinancialSummaryPanel : public QWidget
{
    Q_OBJECT

public:
    enum Tab { budgetsTab = 0, scheduleTab = 1, pendingTab = 2, reportsTab = 3, deletedTab = 4 };

    explicit PatientFinancialSummaryPanel(PatientFinancialSummaryInputs inputs, QWidget* parent = nullptr);
    ~PatientFinancialSummaryPanel() override;

    const QString& patientId() const { return m_inputs.patientId; }
    // Another patient: what was shown goes and the panel loads again.
    void setPatientId(QString patientId);
    // A silent reload keeps what is shown meanwhile; a failure is told either way.
    void reload(bool silent = false);

    const LoadState<PatientFinancialData>& state() const { return m_state; }
    int currentTab() const;
    void setCurrentTab(int tab);
    const QString& scheduleFilter() const { return m_filter; }
    void setScheduleFilter(const QString& key);
    EntryScheduleView* scheduleView() const { return m_scheduleTable; }
    EntryScheduleView* pendingView() const { return m_pendingTable; }
    DeletedBudgetsTab* deletedBudgets() const { return m_deletedTab; }
    PatientFinancialReportsTab* reports() const { return m_reportsTab; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildFrame();
    void placeTabActions();
    QWidget* buildBudgetsBody();
    QWidget* buildScheduleBody();
    QWidget* buildPendingBody();
    void showTab(int tab);
    // The appointment view's tab bar holds only the schedule and the pending entries.
    int bodyOfTab(int tabIndex) const;
    int tabOfBody(int body) const;
    EntryScheduleView* makeEntryTable(QWidget* parent);
    QList<struct DataColumn> entryColumns() const;
    QList<struct RecordAction> entryActions() const;
    void redraw();
    void fillKpis(const PatientFinancialData& data);
    void fillTabs();
    void fillUncharged(const PatientFinancialData& data);
    void fillSchedule();
    void fillBudgets();
    void fillReports();
    void sortBy(const QString& key, Qt::SortOrder order);
    JsonList sorted(const JsonList& entries) const;
    QString money(qint64 cents) const;
    bool pricesHidden() const;
    bool isPayable(const QJsonObject& entry) const;
    void openNewBudget();

    PatientFinancialSummaryInputs m_inputs;
    LoadState<PatientFinancialData> m_state;
    QString m_filter = QStringLiteral("all");
    int m_sortColumn = 0;
    bool m_sortAscending = true;
    bool m_showLegacyBudgets = false;
    bool m_loadStarted = false;
    ValueNotifier<bool> m_planCreateRequest;
    JsonList m_schedule;
    JsonList m_pending;

    QStackedWidget* m_pages = nullptr;
    ErrorState* m_error = nullptr;
    QVBoxLayout* m_kpiSlot = nullptr;
    QPointer<QWidget> m_kpis;
    QVBoxLayout* m_unchargedSlot = nullptr;
    QScrollArea* m_unchargedBox = nullptr;
    QPointer<QWidget> m_uncharged;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_bodies = nullptr;
    QHBoxLayout* m_compactActions = nullptr;
    QHBoxLayout* m_tabRow = nullptr;
    QPushButton* m_receive = nullptr;
    AppCreateButton* m_newBudget = nullptr;
    QPushButton* m_legacyToggle = nullptr;
    QVBoxLayout* m_budgetSlot = nullptr;
    QPointer<QWidget> m_budgetPanel;
    AppTabChipBar* m_chips = nullptr;
    EntryScheduleView* m_scheduleTable = nullptr;
    QLabel* m_scheduleEmpty = nullptr;
    EntryScheduleView* m_pendingTable = nullptr;
    EmptyState* m_pendingEmpty = nullptr;
    PatientFinancialReportsTab* m_reportsTab = nullptr;
    PatientEntryActions* m_actions = nullptr;
    DeletedBudgetsTab* m_deletedTab = nullptr;
};

} // namespace oravela
