/*
 * Links an item's procedure select to a catalogue screen supplied through the budget hooks. The
 * first function builds the select's manage entry around a callback; the second is the work such a
 * callback can start: show the dialog, wait for it, then fetch the list anew.
 */
#include "features/budgets/widgets/budget_procedures_manage.h"

#include "core/api/procedure_catalog/procedure_catalog_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "features/budgets/budget_hooks.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

std::optional<AppSelectManage> budgetProceduresManage(std::function<void()> open)
{
    if (!readProvider(budgetHooksProvider).proceduresManageContent)
        return std::nullopt;
    // Lack of permission does not remove the entry; it is passed on as a flag.
    const bool allowed = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    return AppSelectManage { std::move(open), allowed, QStringLiteral("Gerenciar procedimentos") };
}

QCoro::Task<std::optional<JsonList>> manageBudgetProcedures(QWidget* context)
{
    QPointer<QWidget> alive(context);
    const auto& content = readProvider(budgetHooksProvider).proceduresManageContent;
    if (!content)
        co_return std::nullopt;
    auto managing = showAppManageDialog(context, content(), 960, 680);
    co_await std::move(managing);
    // The widget may be destroyed while the dialog is open, and then there is nothing left to
    // refresh, so the request is skipped.
    if (!alive)
        co_return std::nullopt;
    try {
        auto reading = readProvider(procedureCatalogApiProvider).getProcedures();
        JsonList procedures = co_await std::move(reading);
        co_return procedures;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace oravela
