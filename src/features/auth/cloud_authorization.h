#pragma once

#include "core/state/provider.h"

#include <QJsonObject>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QUrl;
class QWidget;

namespace oravela {

// The right to sign with a cloud certificate. The only one made here is the provider's open signing
// session (both texts "session").
struct CloudAuthorization
{
    QString code;
    QString codeVerifier;
};

// The provider's configuration read again now (GET /v1/birdid/config or /v1/vidaas/config); none on any
// failure.
QCoro::Task<std::optional<QJsonObject>> freshCloudConfig(bool birdId);

// Whether this program may sign with the cloud certificate now: only with an open VIDaaS session.
// Otherwise the user hears, on `context` while it exists, that the web version signs with it.
QCoro::Task<std::optional<CloudAuthorization>> acquireCloudAuthorization(QPointer<QWidget> context, bool birdId);

// Opens an address in the system browser; false when it could not.
using OAuthUrlOpener = std::function<bool(const QUrl&)>;
extern const Provider<OAuthUrlOpener> oauthUrlOpenerProvider;

// Opens the scheduler's authorization address, only when it is https on `expectedHost`: an address
// handed over by an answer must not send the user anywhere else. The address goes out with the state its
// callback must bring back (its own when the service put one in, else one issued now).
bool launchPostizOAuthUrl(const QString& address, const QString& expectedHost);

// Stops listening for the scheduler's callback; nothing listens on the desktop, so it does nothing.
struct PostizOAuthListenerHandle
{
    std::function<void()> cancel = [] {};
};
PostizOAuthListenerHandle listenPostizOAuthCallbacks();

} // namespace oravela
