#pragma once

#include "features/financial/financial_schedule_table.h"
#include "features/financial/models/schedule_range.h"

#include <QHash>
#include <QWidget>

class QLabel;
class QPushButton;

namespace oravela {

class AppChipSelect;
class FlowLayout;
class ScheduleRangeFilter;

// One schedule of the financial page ("Cronograma de receitas" or "de despesas"): the status pills with
// their counts, the deductible filter, the time range, the count and, for payables, paying the ticked
// ones; then the table. Pills and range apply to the loaded entries; the deductible filter goes back to
// the page, which asks the service again.
class FinancialScheduleSection : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialScheduleSection(bool income, QWidget* parent = nullptr);
    bool isIncome() const { return m_income; }

    // `table` carries the actions and categories; its entries are replaced by what the pill and range keep.
    // `reading`, the batch's reading of `entries` when the page has one, spares reading them again.
    void setData(const JsonList& entries, FinancialScheduleInputs table, QDate today, std::optional<QDate> floor,
        ScheduleReading reading = {});
    void setDeductible(std::optional<bool> deductible);
    // The pill and range a link opens the schedule with.
    void resetFilters(const QString& pill, ScheduleRangeKind kind);
    // The entries of the range, whatever the pill (what paying the ticked ones covers).
    const JsonList& universe() const { return m_universe; }
    const QString& pill() const { return m_pill; }
    const ScheduleRange& range() const { return m_range; }
    FinancialScheduleTable* table() const { return m_table; }

signals:
    void deductibleChosen(std::optional<bool> deductible);
    void payTickedRequested();
    // "Pagar boleto" of the payables: a boleto paid from the balance with no entry behind it yet.
    void payBillRequested();

private:
    void refresh();
    // The shown rows to the table, with the page's inputs and the counts beside them.
    void showRows();
    void buildPills();
    void showPills(const QHash<QString, int>& counts);

    bool m_income;
    QString m_pill = QStringLiteral("todos");
    ScheduleRange m_range;
    JsonList m_entries;
    // The entries as the pills and the range read them, once per batch.
    ScheduleReading m_read = std::make_shared<const std::vector<ScheduleRangeEntry>>();
    JsonList m_universe;
    // What the pill and the range keep, and their reading (null before the first refresh).
    JsonList m_shown;
    ScheduleReading m_shownRead;
    FinancialScheduleInputs m_inputs;
    QDate m_today;
    std::optional<QDate> m_floor;
    QWidget* m_pills;
    // The pills, then the deductible chip.
    FlowLayout* m_pillRow;
    AppChipSelect* m_deductible;
    ScheduleRangeFilter* m_rangeFilter;
    QWidget* m_badgeHolder;
    QPushButton* m_payTicked = nullptr;
    FinancialScheduleTable* m_table;
};

} // namespace oravela
