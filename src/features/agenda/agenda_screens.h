#pragma once

#include <QDate>

#include <functional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// Dialogs of other modules the agenda page opens; a button whose dialog is not given stays hidden.
struct AgendaDialogHosts
{
    // The agenda report for a day; tab 1 is the day's reminder coverage.
    std::function<void(QWidget* context, QDate day, int tab)> openReport = {};
    std::function<void(QWidget* context)> openSettings = {};
};

void registerAgendaScreens(ScreenRegistry& registry, AgendaDialogHosts hosts = {});

} // namespace oravela
