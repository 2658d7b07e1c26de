#pragma once

#include <QString>

namespace oravela {

class AppSwitch;
class AppSwitchRow;

// The kit's switch row (its title, the muted subtitle under it, an optional icon before them); `toggle` receives
// the switch.
AppSwitchRow* procedureSwitchRow(
    AppSwitch*& toggle, const QString& title, const QString& subtitle, bool enabled, const QString& iconName = {});

} // namespace oravela
