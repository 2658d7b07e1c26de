#pragma once

#include <QString>

class QWidget;

namespace oravela {

class AppSwitch;

// The kit's switch row (its title, the muted subtitle under it, an optional icon before them); `toggle` receives
// the switch.
QWidget* procedureSwitchRow(
    AppSwitch*& toggle, const QString& title, const QString& subtitle, bool enabled, const QString& iconName = {});

} // namespace oravela
