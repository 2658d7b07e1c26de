#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QSet>
#include <QWidget>

#include <optional>

class QPushButton;

namespace oravela {

class FinancialScheduleTable;
class PageScaffold;

// What the payables schedule shows: the clinic's expenses and its expense categories.
struct ExpenseScheduleData
{
    JsonList entries;
    JsonList categories;
};

// The financial page as far as the expenses go: the payables schedule, a new expense, paying one or the
// ticked ones, the notices and the assistant. The receivables, reports and settings of the page come with
// its own tabs.
class FinancialScreen : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialScreen(QWidget* parent = nullptr);
    ~FinancialScreen() override;

    const LoadState<ExpenseScheduleData>& state() const { return m_state; }
    FinancialScheduleTable* schedule() const { return m_schedule; }
    void load();

private:
    QWidget* buildHeader();
    void redraw();
    void showSchedule();
    void createExpense();
    void editExpense(const QJsonObject& entry);
    void payExpense(const QJsonObject& entry);
    void payTicked();
    void openNotices();
    void focusEntry(const QString& id);

    LoadState<ExpenseScheduleData> m_state;
    QSet<QString> m_selected;
    std::optional<QString> m_focused;
    PageScaffold* m_scaffold = nullptr;
    FinancialScheduleTable* m_schedule = nullptr;
    QPushButton* m_payTicked = nullptr;
};

} // namespace oravela
