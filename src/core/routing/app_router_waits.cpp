#include "core/routing/app_router_waits.h"

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <utility>

namespace oravela {

namespace {

// One change of the router's stack (or the router going away). The waiting coroutine is resumed from the
// event loop, once, however many changes arrive before it runs: resuming inside the router's signal, or for
// a second queued signal after the wait ended, would reach into a frame that is already gone.
class RouterChange
{
public:
    explicit RouterChange(AppRouter* router)
        : m_router(router)
    {
    }

    bool await_ready() const noexcept { return m_router.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto pending = std::make_shared<std::coroutine_handle<>>(waiting);
        auto connections = std::make_shared<std::pair<QMetaObject::Connection, QMetaObject::Connection>>();
        const auto wake = [pending, connections] {
            QObject::disconnect(connections->first);
            QObject::disconnect(connections->second);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [pending] {
                    if (std::coroutine_handle<> handle = std::exchange(*pending, {}))
                        handle.resume();
                },
                Qt::QueuedConnection);
        };
        connections->first = QObject::connect(m_router.data(), &AppRouter::currentChanged, m_router.data(), wake);
        connections->second = QObject::connect(m_router.data(), &QObject::destroyed, wake);
    }

    void await_resume() const noexcept { }

private:
    QPointer<AppRouter> m_router;
};

} // namespace

QCoro::Task<> pushAndWaitUntilBack(QString location)
{
    AppRouter& router = readProvider(appRouterProvider);
    const QPointer<AppRouter> alive(&router);
    const qsizetype depth = router.stack().size();
    router.push(location);
    while (alive && alive->stack().size() > depth) {
        RouterChange change(alive.data());
        co_await change;
    }
}

} // namespace oravela
