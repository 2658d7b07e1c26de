#include "core/routing/app_router_waits.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"

#include <QPointer>
#include <qcoro/qcorosignal.h>

namespace oravela {

QCoro::Task<> pushAndWaitUntilBack(QString location)
{
    AppRouter& router = readProvider(appRouterProvider);
    const QPointer<AppRouter> alive(&router);
    const qsizetype depth = router.stack().size();
    router.push(location);
    while (alive && alive->stack().size() > depth)
        co_await qCoro(alive.data(), &AppRouter::currentChanged);
}

} // namespace oravela
