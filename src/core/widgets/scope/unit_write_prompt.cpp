/*
 * Gets a session down to one unit before a write: it returns at once when that already holds,
 * otherwise it awaits the selection dialog and then the switch to the unit picked.
 */
#include "core/widgets/scope/unit_write_prompt.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/widgets/scope/unit_selection_dialog.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

QCoro::Task<bool> promptUnitSelectionForWrite(QWidget* context, QString actionLabel)
{
    AuthNotifier& auth = readProvider(authProvider);
    if (!auth.isAllUnitsScope())
        co_return true;
    const JsonList units = auth.availableUnits();
    if (units.isEmpty())
        co_return false;
    // The page may be destroyed while the dialog is awaited; the guard is then null and no switch
    // is started.
    const QPointer<QWidget> guard(context);
    const std::optional<QVariant> chosen
        = co_await runAppDialog(new UnitSelectionDialog(context, units, actionLabel), UnitSelectionDialog::dialogKey);
    if (!chosen || !guard)
        co_return false;
    const QString unitId = chosen->toString();
    const bool switched = co_await auth.switchUnit(unitId);
    co_return switched;
}

} // namespace oravela
