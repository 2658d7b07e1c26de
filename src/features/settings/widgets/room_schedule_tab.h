#pragma once

#include <QWidget>

namespace oravela {

class RoomWeeklySchedule;
class WeekdayHoursEditor;

// "Horário" of the room dialog: the room's week in the hours editor. Edits change the dialog's working
// copy only; the dialog's save sends it.
class RoomScheduleTab : public QWidget
{
    Q_OBJECT

public:
    RoomScheduleTab(RoomWeeklySchedule& schedule, QWidget* parent = nullptr);

    WeekdayHoursEditor* editor() const { return m_editor; }

private:
    void redraw();

    RoomWeeklySchedule& m_schedule;
    WeekdayHoursEditor* m_editor;
};

} // namespace oravela
