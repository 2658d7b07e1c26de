#include "core/auth/google_auth_bridge.h"

#include "core/auth/auth_notifier.h"
#include "core/auth/google_sign_in_service.h"

namespace oravela {

GoogleAuthBridge::GoogleAuthBridge(AuthNotifier& auth, GoogleSignInService& service, ErrorCallback onError)
    : m_auth(&auth)
    , m_service(&service)
    , m_onError(std::move(onError))
{
}

void GoogleAuthBridge::initialize(const QString& clientId)
{
    m_clientId = clientId;
    if (m_service)
        m_service->ensureInitialized(clientId);
}

void GoogleAuthBridge::signInInteractive()
{
    if (m_clientId.isEmpty()) {
        reportError(QStringLiteral("Login com Google não configurado. Defina GOOGLE_CLIENT_ID na API."));
        return;
    }
    // A client id is set but this platform has no in-window sign-in: the browser login is used instead.
}

void GoogleAuthBridge::dispose()
{
    m_onError = {};
    m_auth = nullptr;
    m_service = nullptr;
}

void GoogleAuthBridge::reportError(const QString& text)
{
    if (m_onError)
        m_onError(text);
    else if (m_auth)
        m_auth->setLoginError(text);
}

} // namespace oravela
