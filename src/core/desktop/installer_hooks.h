#pragma once

#include <QStringList>

namespace oravela {

// The switches the installer starts the program with to run its hooks; the program then ends at once.
const QStringList& installerHookSwitches();

// True when any argument is exactly (case-sensitive) one of the switches.
bool hasInstallerHookSwitch(const QStringList& arguments);

} // namespace oravela
