/*
 * Keeps the scope key last seen and, at each change notice from the auth notifier, derives it
 * again and runs the callback if it differs.
 */
#include "core/auth/unit_scope_listener.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/unit_scope.h"
#include "core/state/provider_scope.h"

namespace oravela {

UnitScopeListener::UnitScopeListener(QObject* page, std::function<void()> onScopeChanged)
    : UnitScopeListener(readProvider(authProvider), page, std::move(onScopeChanged))
{
}

UnitScopeListener::UnitScopeListener(AuthNotifier& auth, QObject* page, std::function<void()> onScopeChanged)
    : QObject(page)
    , m_auth(auth)
    , m_onScopeChanged(std::move(onScopeChanged))
    , m_key(unitScopeKey(auth))
{
    // Connected once m_key holds the starting key, so the first notice has something to compare
    // with.
    connect(&auth, &Notifier::changed, this, &UnitScopeListener::sessionChanged);
}

void UnitScopeListener::sessionChanged()
{
    QString key = unitScopeKey(m_auth);
    if (key == m_key)
        return;
    // Stored before the callback, so a session change made inside it is compared with the new key.
    m_key = std::move(key);
    if (m_onScopeChanged)
        m_onScopeChanged();
}

} // namespace oravela

#include "moc_unit_scope_listener.cpp"
