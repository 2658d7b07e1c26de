/*
 * Decides whether a cloud certificate can sign here, and opens the scheduler's authorization page
 * in the browser. The signing decision rests on a configuration read anew at each call, with a
 * failed read treated like an absent one. The browser launch checks the address first, then
 * attaches the state, and last passes it to the opener taken from its provider.
 */
#include "features/auth/cloud_authorization.h"

#include "core/api/signature/signature_api.h"
#include "core/auth/oauth_callback.h"
#include "core/auth/oauth_callbacks.h"
#include "core/config/build_config.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace oravela {

const Provider<OAuthUrlOpener> oauthUrlOpenerProvider { "oauthUrlOpenerProvider",
    [](ProviderScope&) {
        return std::make_unique<OAuthUrlOpener>([](const QUrl& url) { return QDesktopServices::openUrl(url); });
    } };

QCoro::Task<std::optional<QJsonObject>> freshCloudConfig(bool birdId)
{
    SignatureApi& signatures = readProvider(signatureApiProvider);
    QCoro::Task<QJsonObject> request = birdId ? signatures.getBirdIdConfig() : signatures.getVidaasConfig();
    std::optional<QJsonObject> config;
    // A failed request throws where it is awaited, so the co_await has to be inside the try.
    try {
        auto awaitedConfig = co_await std::move(request);
        config = std::move(awaitedConfig);
    } catch (const std::exception&) {
        // Any failure reads as "no configuration": the caller then signs nothing here.
    }
    co_return config;
}

QCoro::Task<std::optional<CloudAuthorization>> acquireCloudAuthorization(QPointer<QWidget> context, bool birdId)
{
    const std::optional<QJsonObject> config = co_await freshCloudConfig(birdId);
    // A missing or non-boolean session_active counts as false, and BirdID never passes, whatever
    // its configuration says.
    if (!birdId && config && config->value(u"session_active").toBool(false))
        co_return CloudAuthorization { QStringLiteral("session"), QStringLiteral("session") };
    // The widget may have gone during the request. A failed read also ends in this notice.
    if (context) {
        AppNotice::info(context,
            QStringLiteral("A assinatura com ") + (birdId ? QStringLiteral("BirdID") : QStringLiteral("VIDaaS"))
                + QStringLiteral(" está disponível na versão web (") + QUrl(BuildConfig::webOrigin()).host()
                + QStringLiteral(")."));
    }
    co_return std::nullopt;
}

bool launchPostizOAuthUrl(const QString& address, const QString& expectedHost)
{
    // Strict parsing makes a malformed address invalid instead of repairing it into something else
    // before the check.
    const QUrl url(address, QUrl::StrictMode);
    if (!isAllowedOAuthAddress(url, expectedHost))
        return false;
    // The callback is taken only with the state this authorization went out with.
    const QUrl opened = readProvider(oauthCallbacksProvider).withIssuedState(OAuthProvider::postiz, url);
    return readProvider(oauthUrlOpenerProvider)(opened);
}

// The default handle carries an empty function, so cancel can be called without a test.
PostizOAuthListenerHandle listenPostizOAuthCallbacks() { return {}; }

} // namespace oravela
