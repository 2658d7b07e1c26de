#pragma once

#include <QString>

#include <functional>

namespace oravela {

class AuthNotifier;
class GoogleSignInService;

// What an auth page calls for an in-window Google sign-in. On this platform there is none, so the bridge
// only reports a missing configuration: to the page's error callback when it gave one, else to the
// session's login error (shown in the auth pages' banner).
class GoogleAuthBridge
{
public:
    using ErrorCallback = std::function<void(const QString&)>;

    GoogleAuthBridge(AuthNotifier& auth, GoogleSignInService& service, ErrorCallback onError = {});

    void initialize(const QString& clientId);
    void signInInteractive();
    void dispose();

private:
    void reportError(const QString& text);

    AuthNotifier* m_auth;
    GoogleSignInService* m_service;
    ErrorCallback m_onError;
    QString m_clientId;
};

} // namespace oravela
