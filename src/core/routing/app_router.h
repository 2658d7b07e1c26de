#pragma once

#include "core/routing/route_resolver.h"
#include "core/state/provider.h"

#include <QList>
#include <QObject>

namespace oravela {

class AuthNotifier;

// The one router of the application: turns addresses into the stack of pages on screen under the session
// rules, and runs those rules again whenever the session changes. It keeps no session state of its own.
class AppRouter : public QObject
{
    Q_OBJECT

public:
    explicit AppRouter(AuthNotifier& auth, QObject* parent = nullptr);
    ~AppRouter() override;
    Q_DISABLE_COPY_MOVE(AppRouter)

    // The page on top of the stack.
    const RouteResolution& current() const { return m_stack.last(); }
    const QList<RouteResolution>& stack() const { return m_stack; }
    // The window title of the current page.
    QString title() const;

    // The page stack becomes the page of `location`.
    void go(const QString& location);
    // The page of `location` goes over the current one; pop() returns to it.
    void push(const QString& location);
    bool canPop() const { return m_stack.size() > 1; }
    void pop();
    // Runs the rules again for the current address.
    void refresh();

Q_SIGNALS:
    // The stack changed (the current page may be the same route with another address).
    void currentChanged();

private:
    RouteResolution resolve(const QString& location) const;
    void replaceStack(RouteResolution resolution);

    AuthNotifier& m_auth;
    QList<RouteResolution> m_stack;
};

extern const Provider<AppRouter> appRouterProvider;

} // namespace oravela
