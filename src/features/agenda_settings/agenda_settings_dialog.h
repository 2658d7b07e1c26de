#pragma once

#include "domain/appointments/agenda_schedule.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// "Configurações da Agenda". `initialTab` counts "Geral", "Mensagens", "Profissionais", "Salas",
// "Agendamento online", "Guia de procedimento" from 0 and is clamped. Answers the agenda's new hours and
// slot length when "Salvar configurações" was pressed, nothing otherwise; the other tabs save on their own.
QCoro::Task<std::optional<AgendaScheduleSettings>> showAgendaSettingsDialog(
    QWidget* context, AgendaScheduleSettings current, int initialTab = 0);

} // namespace oravela
