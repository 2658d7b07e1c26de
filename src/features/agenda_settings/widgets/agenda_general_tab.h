#pragma once

#include "domain/appointments/agenda_schedule.h"

#include <QWidget>

#include <functional>

namespace oravela {

class AppSelectField;
class AppTimeField;

// "Geral": the agenda's opening window and default slot length. It stores nothing: a valid window goes to
// `accepted`, which the dialog answers.
class AgendaGeneralTab : public QWidget
{
    Q_OBJECT

public:
    AgendaGeneralTab(AgendaScheduleSettings current, std::function<void(AgendaScheduleSettings)> accepted,
        QWidget* parent = nullptr);

    AppTimeField* startField() const { return m_start; }
    AppTimeField* endField() const { return m_end; }
    AppSelectField* intervalField() const { return m_interval; }

private:
    void save();

    AgendaScheduleSettings m_settings;
    std::function<void(AgendaScheduleSettings)> m_accepted;
    AppTimeField* m_start;
    AppTimeField* m_end;
    AppSelectField* m_interval;
};

} // namespace oravela
