/*
 * Offers the categories manager as a select's manage action, running the dialog in a coroutine
 * that calls back once it has closed.
 */
#include "features/clinical_history/widgets/procedure_categories_manage.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "features/procedures/procedures_settings_tabs.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

namespace oravela {

namespace {

// Owner and callback are taken by value, as the coroutine outlives the call that started it; the
// owner may be gone once the dialog closes.
QCoro::Task<> manageProcedureCategories(QPointer<QWidget> owner, std::function<void()> afterClose)
{
    QCoro::Task<> dialog = showAppManageDialog(owner, createProcedureCategoriesManageContent(), 640, 640);
    co_await std::move(dialog);
    if (owner && afterClose)
        afterClose();
}

} // namespace

AppSelectManage procedureCategoriesManage(QWidget* owner, std::function<void()> afterClose)
{
    // The permission is read once, when the action is made.
    const bool allowed = hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("settings.write"));
    return { [owner = QPointer<QWidget>(owner), afterClose = std::move(afterClose)] {
                // The task is dropped on purpose: it has already started and runs on by itself.
                manageProcedureCategories(owner, afterClose);
            },
        allowed, QStringLiteral("Gerenciar categorias") };
}

} // namespace oravela
