#pragma once

#include "features/financial/financial_schedule_table.h"
#include "features/financial/models/schedule_range.h"

#include <QJsonObject>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace oravela {

class AppIconButton;
class BusySpinner;
class EmptyState;
class ScheduleRangeFilter;

// "Pendências": receivables of booked attendances that have no due day yet, loaded on their own the first
// time the sub-tab shows and again by "Atualizar". Its range filters by the attendance's day.
class FinancialPendingSection : public QWidget
{
    Q_OBJECT

public:
    explicit FinancialPendingSection(QWidget* parent = nullptr);

    // The page's actions for the rows; the rows are the section's own.
    void setInputs(FinancialScheduleInputs table, QDate today, std::optional<QDate> floor);
    void load();
    bool isLoading() const { return m_loading; }
    bool isLoaded() const { return m_loaded; }
    const JsonList& shown() const { return m_shown; }
    QString statusText() const;
    FinancialScheduleTable* table() const { return m_table; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeNoticeStops();
    void refresh();

    FinancialScheduleInputs m_inputs;
    JsonList m_receivables;
    QJsonObject m_summary;
    JsonList m_shown;
    ScheduleRange m_range { ScheduleRangeKind::all };
    QDate m_today;
    std::optional<QDate> m_floor;
    bool m_loading = false;
    bool m_loaded = false;
    bool m_failed = false;
    ScheduleRangeFilter* m_rangeFilter;
    AppIconButton* m_refresh;
    QWidget* m_badgeHolder;
    QWidget* m_notices = nullptr;
    QVBoxLayout* m_noticeHolder = nullptr;
    QLabel* m_status;
    BusySpinner* m_spinner;
    EmptyState* m_noneAtAll;
    EmptyState* m_noneInRange;
    FinancialScheduleTable* m_table;
};

} // namespace oravela
