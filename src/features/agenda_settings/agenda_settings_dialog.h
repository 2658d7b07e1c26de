#pragma once

#include "domain/appointments/agenda_schedule.h"

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// "Configurações da Agenda". `initialTab` counts "Geral", "Mensagens", "Profissionais", "Salas",
// "Agendamento online", "Guia de procedimento" from 0 and is clamped. `stored` is the clinic's hours as the
// caller read them; without them "Geral" reads them itself before it lets anything be saved. Answers the
// agenda's new hours and slot length once "Salvar configurações" stored them, else whether such a save went
// unanswered (`unconfirmed`); the other tabs save on their own.
QCoro::Task<AgendaSettingsAnswer> showAgendaSettingsDialog(
    QWidget* context, std::optional<AgendaScheduleSettings> stored, int initialTab = 0);

} // namespace oravela
