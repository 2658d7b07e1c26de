#pragma once

#include <QObject>
#include <QString>

#include <functional>

namespace oravela {

class AuthNotifier;

// Reloads a page when the unit scope changes: attach one to the page (its parent) with the page's reload.
// Only a change of the scope key counts; a refreshed user map or another permission calls nothing.
class UnitScopeListener : public QObject
{
    Q_OBJECT

public:
    // Follows the session of the current provider scope.
    UnitScopeListener(QObject* page, std::function<void()> onScopeChanged);
    UnitScopeListener(AuthNotifier& auth, QObject* page, std::function<void()> onScopeChanged);

    const QString& scopeKey() const { return m_key; }

private:
    void sessionChanged();

    AuthNotifier& m_auth;
    std::function<void()> m_onScopeChanged;
    QString m_key;
};

} // namespace oravela
