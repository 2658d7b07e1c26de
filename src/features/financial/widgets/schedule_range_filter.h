#pragma once

#include "features/financial/models/schedule_range.h"

#include <QWidget>

class QLabel;

namespace oravela {

class AppActionChip;
class AppChipSelect;
class AppIconButton;

// The time range controls of a schedule: the month or year stepper, the chosen dates, the range choice and,
// for a user with a history window, how far back the window reaches.
class ScheduleRangeFilter : public QWidget
{
    Q_OBJECT

public:
    ScheduleRangeFilter(QString pickerTitle, QWidget* parent = nullptr);

    const ScheduleRange& range() const { return m_range; }
    // Sets the range, today's month (where a chosen range starts) and the floor, without telling.
    void setState(const ScheduleRange& range, QDate currentMonth, std::optional<QDate> floor);

signals:
    void rangeChanged(const ScheduleRange& range);

protected:
    // Draws the month or year stepper as one pill around its arrows and label.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void step(int delta);
    void chooseKind(const QVariant& value);
    void pickDates();
    void apply(const ScheduleRange& range);

    QString m_pickerTitle;
    ScheduleRange m_range;
    QDate m_currentMonth;
    std::optional<QDate> m_floor;
    QWidget* m_stepper;
    AppIconButton* m_back;
    QLabel* m_label;
    AppIconButton* m_forward;
    AppActionChip* m_datesChip;
    AppChipSelect* m_kind;
    QLabel* m_floorText;
};

} // namespace oravela
