/*
 * Builds a switch row and passes its inner switch out through toggle, after naming that switch for
 * screen readers and setting whether it responds.
 */
#include "features/procedures/widgets/procedure_switch_row.h"

#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"

namespace oravela {

AppSwitchRow* procedureSwitchRow(
    AppSwitch*& toggle, const QString& title, const QString& subtitle, bool enabled, const QString& iconName)
{
    auto* row = new AppSwitchRow(title, subtitle, nullptr, iconName);
    toggle = row->toggle();
    toggle->setAccessibleName(title);
    toggle->setEnabled(enabled);
    return row;
}

} // namespace oravela
