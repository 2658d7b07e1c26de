#pragma once

#include "features/financial/models/financial_schedule_rules.h"
#include "features/financial/models/schedule_row_view.h"

#include <QHash>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace oravela {

class ScheduleCheckBox;
class SortableHeaderLabel;

// The titles of the wide schedule table: the batch box, the sortable titles and the plain ones, each as
// wide as its column.
class ScheduleHeaderRow : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduleHeaderRow(QWidget* parent = nullptr);

    void setIncome(bool isIncome);
    void setWidths(const ScheduleColumnWidths& widths);
    void setSort(const ScheduleSort& sort);
    void setSelection(bool shown, Qt::CheckState state, bool enabled);
    ScheduleCheckBox* checkBox() const { return m_check; }
    SortableHeaderLabel* title(ScheduleSortKey key) const { return m_titles.value(key); }

Q_SIGNALS:
    void sortClicked(ScheduleSortKey key);
    void toggleAllClicked();

private:
    void addSortable(ScheduleSortKey key, const QString& label);
    QLabel* addPlain(const QString& label);

    QHBoxLayout* m_layout;
    QWidget* m_checkCell;
    ScheduleCheckBox* m_check;
    QHash<ScheduleSortKey, SortableHeaderLabel*> m_titles;
    QLabel* m_method = nullptr;
    QLabel* m_actions = nullptr;
};

} // namespace oravela
