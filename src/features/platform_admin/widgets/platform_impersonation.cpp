#include "features/platform_admin/widgets/platform_impersonation.h"

#include "core/api/academy/academy_api.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/session_landing.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"

namespace oravela {

QCoro::Task<bool> impersonatePlatformUser(
    QPointer<QWidget> context, QString tenantId, QString userId, QPointer<QDialog> sheet)
{
    AuthNotifier* auth = &readProvider(authProvider);
    QJsonObject reply;
    try {
        QCoro::Task<QJsonObject> entering = readProvider(academyApiProvider).platformImpersonate(tenantId, userId);
        auto awaitedReply = co_await std::move(entering);
        reply = std::move(awaitedReply);
    } catch (...) {
        if (context)
            AppNotice::info(
                context, messageFromError(std::current_exception(), QStringLiteral("Erro ao impersonar usuário.")));
        co_return false;
    }
    if (!context)
        co_return false;
    QCoro::Task<bool> completing = auth->completeSessionFromAuthResponse(reply);
    const bool started = co_await std::move(completing);
    if (!context)
        co_return started;
    if (!started) {
        AppNotice::info(context, QStringLiteral("Não foi possível iniciar a sessão."));
        co_return false;
    }
    const QString home = sessionLandingPath(auth->user());
    if (sheet)
        sheet->accept();
    readProvider(appRouterProvider).go(home);
    co_return true;
}

} // namespace oravela
