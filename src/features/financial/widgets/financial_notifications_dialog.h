#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "features/financial/financial_notices.h"

#include <array>

class QLabel;
class QStackedWidget;

namespace oravela {

class AppIconButton;
class AppSegmentedBar;
class AppTabBar;
class DataCardList;
class DataTable;
class EmptyState;
class ErrorState;

// The seven lists of the financial notices, in the order of the tabs and their segments.
struct FinancialNoticeLists
{
    // Receivables overdue, coming in 7 days, without a date; expenses overdue, coming in 7 days, open fees.
    std::array<JsonList, 6> entries;
    JsonList plans;

    int total() const;
};

// "Avisos do financeiro": the receivables, expenses and plans that need attention, in three tabs; each
// notice offers where to go, and choosing closes the dialog with that action.
class FinancialNotificationsDialog : public AppDialog
{
    Q_OBJECT

public:
    explicit FinancialNotificationsDialog(QWidget* context, bool offerCharge = true);

    void load();
    const LoadState<FinancialNoticeLists>& state() const { return m_state; }
    AppTabBar* tabs() const { return m_tabs; }
    AppSegmentedBar* segments() const { return m_segments; }
    DataTable* table() const { return m_table; }
    DataCardList* cards() const { return m_cards; }
    void selectSegment(int segment);

private:
    QWidget* buildHeader();
    QWidget* buildBody();
    void render();
    void showEntries(int tab);
    void showPlans();
    void showEmpty(const QString& title, const QString& message);
    void pick(FinancialNotificationTarget target, const QJsonObject& item);
    const FinancialNoticeLists& lists() const;

    LoadState<FinancialNoticeLists> m_state;
    std::array<int, 3> m_segment { 0, 0, 0 };
    bool m_offerCharge;
    bool m_compact;
    QLabel* m_subtitle = nullptr;
    AppIconButton* m_refresh = nullptr;
    AppTabBar* m_tabs = nullptr;
    QStackedWidget* m_body = nullptr;
    ErrorState* m_error = nullptr;
    QWidget* m_content = nullptr;
    AppSegmentedBar* m_segments = nullptr;
    DataTable* m_table = nullptr;
    DataCardList* m_cards = nullptr;
    EmptyState* m_empty = nullptr;
};

} // namespace oravela
