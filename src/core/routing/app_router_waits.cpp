#include "core/routing/app_router_waits.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/state/signal_wait.h"

#include <QPointer>

namespace oravela {

QCoro::Task<> pushAndWaitUntilBack(QString location)
{
    AppRouter& router = readProvider(appRouterProvider);
    const QPointer<AppRouter> alive(&router);
    const qsizetype depth = router.stack().size();
    router.push(location);
    // One change of the stack (or the router going away) at a time, however many arrive before the wait resumes.
    while (alive && alive->stack().size() > depth) {
        SignalWait change(alive.data(), &AppRouter::currentChanged);
        co_await change;
    }
}

} // namespace oravela
