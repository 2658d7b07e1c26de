#pragma once

#include "domain/appointments/agenda_schedule.h"

#include <QDate>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// Opens the agenda's settings on a tab with the clinic's stored hours (nothing when the agenda could not
// read them); the new hours once the dialog stored them, or that a save of them went unanswered.
using AgendaSettingsOpener = std::function<QCoro::Task<AgendaSettingsAnswer>(
    QWidget* context, std::optional<AgendaScheduleSettings> stored, int initialTab)>;

// Dialogs of other modules the agenda page opens; a button whose dialog is not given stays hidden.
struct AgendaDialogHosts
{
    // The agenda report for a day; tab 1 is the day's reminder coverage.
    std::function<void(QWidget* context, QDate day, int tab)> openReport = {};
    AgendaSettingsOpener settings = {};
};

void registerAgendaScreens(ScreenRegistry& registry, AgendaDialogHosts hosts = {});

} // namespace oravela
