#pragma once

#include "core/state/load_state.h"
#include "features/financial/financial_screens.h"
#include "features/financial/models/financial_page_route.h"
#include "features/financial/services/financial_page_loader.h"

#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>

namespace oravela {

class ExpenseControlSection;
class ExpenseReportSection;
class FinancialDashboardTab;
class FinancialEntryActions;
class FinancialNoticesBell;
class FinancialPendingSection;
class FinancialResultPanel;
class FinancialScheduleSection;
class FinancialScheduleTable;
class FinancialSettingsTab;
class FinancialStatementTab;
class ReconciliationTab;
class SalesReportSection;
class FinancialTabPanel;
class PageScaffold;
class PeriodFilter;
struct FinancialScheduleInputs;
struct ReconciliationInputs;

// The financial page: receivables, payables, the income statement, reconciliation and the financial
// settings, all drawn from one batch of requests that every change ends by loading again. Only the newest
// load is applied; a failed one keeps what the last good one showed.
class FinancialScreen : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialScreen(FinancialPageRoute route = {}, FinancialPaymentHooks hooks = {}, QWidget* parent = nullptr,
        FinancialInsuranceHooks insurance = {});
    ~FinancialScreen() override;

    const LoadState<FinancialPageData>& state() const { return m_state; }
    const FinancialPageQuery& lastQuery() const { return m_query; }
    // Asking for the tabs makes the page's content now rather than at the loop's next turn.
    FinancialTabPanel* tabs();
    // Null until the page's first frame is out or its first batch came.
    FinancialScheduleSection* incomeSchedule() const { return m_incomeSchedule; }
    // Null until the payables schedule first showed or was needed.
    FinancialScheduleSection* expenseSchedule() const { return m_expenseSchedule; }
    // The payables table (null like its schedule).
    FinancialScheduleTable* schedule() const;
    void load();
    // Shows the schedule of a type with a status filter and loads again.
    void openEntriesTab(const QString& type, const std::optional<QString>& status);
    void goToTab(const QString& key, const QString& subKey = {});
    // The tabs below are null until their tab is first chosen.
    FinancialSettingsTab* settings() const { return m_settings; }
    FinancialStatementTab* statement() const { return m_statement; }
    FinancialPendingSection* pending() const { return m_pending; }
    ReconciliationTab* reconciliation() const { return m_reconciliation; }
    ExpenseControlSection* expenseControl() const { return m_expenseControl; }
    ExpenseReportSection* expenseReport() const { return m_expenseReport; }
    SalesReportSection* salesReport() const { return m_sales; }
    FinancialEntryActions* entryActions() const { return m_actions; }
    // The dashboard tab's panel while that tab is shown.
    FinancialResultPanel* dashboard();

protected:
    bool event(QEvent* event) override;

private:
    void ensureContent();
    QWidget* buildHeader();
    void buildTabs();
    FinancialScheduleSection* incomeSection();
    // The pill and range a link or the history floor opens the receivables with, kept until it is made.
    void resetIncomeFilters(const QString& pill, ScheduleRangeKind kind);
    FinancialScheduleSection* expenseSection();
    void connectSchedule(FinancialScheduleSection* section);
    // The tabs and schedule filters a route opens on; its entries' `filters` were taken before the first load.
    void applyRoute(const FinancialPageRoute& route, const FinancialRouteFilters& filters);
    void redraw();
    FinancialScheduleInputs scheduleInputs(bool income);
    ReconciliationInputs reconciliationInputs(QDate today) const;
    FinancialPageData data() const;
    std::optional<QDate> historyFloor() const;
    bool canDelete() const;
    FinancialTabPanel* subTabsOf(const QString& key) const;
    // The receivables schedule with no status filter, loaded again.
    void openIncomeSchedule();
    void maybeOpenEntry();
    void payTicked();
    void openNotices();

    LoadState<FinancialPageData> m_state;
    FinancialPageQuery m_query;
    std::optional<QString> m_statusFilter;
    std::optional<QString> m_typeFilter;
    std::optional<PeriodSelection> m_entriesPeriod;
    std::optional<bool> m_taxDeductible;
    PeriodSelection m_period;
    QString m_salesView = QStringLiteral("vendido");
    std::optional<QString> m_openEntryId;
    QSet<QString> m_selected;
    FinancialEntryActions* m_actions = nullptr;
    PageScaffold* m_scaffold = nullptr;
    FinancialNoticesBell* m_bell = nullptr;
    PeriodFilter* m_periodFilter = nullptr;
    FinancialTabPanel* m_tabs = nullptr;
    FinancialScheduleSection* m_incomeSchedule = nullptr;
    QWidget* m_expenseHolder = nullptr;
    FinancialScheduleSection* m_expenseSchedule = nullptr;
    FinancialPendingSection* m_pending = nullptr;
    ExpenseControlSection* m_expenseControl = nullptr;
    ExpenseReportSection* m_expenseReport = nullptr;
    FinancialSettingsTab* m_settings = nullptr;
    FinancialStatementTab* m_statement = nullptr;
    ReconciliationTab* m_reconciliation = nullptr;
    SalesReportSection* m_sales = nullptr;
    FinancialDashboardTab* m_dashboard = nullptr;
    QWidget* m_incomeHolder = nullptr;
    std::optional<std::pair<QString, ScheduleRangeKind>> m_incomeFilters;
    // The content's making while it waits for its turn.
    std::function<void()> m_buildContent;
    bool m_incomeAfterFrame = false;
    // The entries came before the first frame and a pool thread reads them.
    bool m_entriesBeingRead = false;
};

} // namespace oravela
