/*
 * Keeps the stack of resolved pages, where the last entry is the page shown. Every address goes
 * through resolve(), which reads the session afresh, and each change of the stack is followed by
 * currentChanged. A change in the session leads to refresh().
 */
#include "core/routing/app_router.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/nav_catalogue.h"
#include "core/routing/route_table.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<AppRouter> appRouterProvider { "appRouterProvider",
    [](ProviderScope& scope) { return std::make_unique<AppRouter>(scope.read(authProvider)); } };

AppRouter::AppRouter(AuthNotifier& auth, QObject* parent)
    : QObject(parent)
    , m_auth(auth)
{
    // The stack is filled here and pop() leaves the last entry, so current() can rely on there
    // being one.
    m_stack.append(resolve(QStringLiteral("/")));
    connect(&m_auth, &Notifier::changed, this, &AppRouter::refresh);
}

AppRouter::~AppRouter() = default;

QString AppRouter::title() const { return pageTitleForLocation(current().state.location.matchPath()); }

RouteResolution AppRouter::resolve(const QString& location) const
{
    return resolveLocation(appRouteTable(), RouterSession { m_auth.isRestoring(), m_auth.user() }, location);
}

void AppRouter::go(const QString& location) { replaceStack(resolve(location)); }

void AppRouter::push(const QString& location)
{
    m_stack.append(resolve(location));
    Q_EMIT currentChanged();
}

void AppRouter::pop()
{
    if (!canPop())
        return;
    m_stack.removeLast();
    Q_EMIT currentChanged();
}

void AppRouter::refresh()
{
    RouteResolution again = resolve(current().location());
    // An unchanged address and route leave the whole stack alone and send no signal; otherwise the
    // new page replaces everything, including the pages underneath.
    if (again.location() == current().location() && again.route == current().route)
        return;
    replaceStack(std::move(again));
}

void AppRouter::replaceStack(RouteResolution resolution)
{
    m_stack = { std::move(resolution) };
    Q_EMIT currentChanged();
}

} // namespace oravela

#include "moc_app_router.cpp"
