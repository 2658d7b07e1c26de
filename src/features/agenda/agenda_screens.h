#pragma once

#include "domain/appointments/agenda_schedule.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// Opens the agenda's settings on a tab; the new hours when the user saved them.
using AgendaSettingsOpener = std::function<QCoro::Task<std::optional<AgendaScheduleSettings>>(
    QWidget* context, AgendaScheduleSettings current, int initialTab)>;

// Dialogs of other modules the agenda opens; an empty one hides its button.
struct AgendaHostedDialogs
{
    AgendaSettingsOpener settings {};
};

void registerAgendaScreens(ScreenRegistry& registry, AgendaHostedDialogs dialogs = {});

} // namespace oravela
