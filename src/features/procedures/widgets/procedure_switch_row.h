#pragma once

#include <QString>

class QWidget;

namespace oravela {

class AppSwitch;

// A switch at the right of its title and, under the title, a subtitle; `toggle` receives the switch.
QWidget* procedureSwitchRow(AppSwitch*& toggle, const QString& title, const QString& subtitle, bool enabled);

} // namespace oravela
