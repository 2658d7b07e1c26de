#include "core/auth/oauth_callback.h"

#include "core/auth/callback_query.h"
#include "core/utils/openable_link.h"

namespace oravela {

std::optional<QHash<QString, QString>> oauthCallbackParams(const QUrl& address)
{
    return readCallbackQuery(address.query(QUrl::FullyEncoded));
}

QString OAuthCallbackResult::typeOf(OAuthProvider provider)
{
    switch (provider) {
    case OAuthProvider::birdId:
        return QStringLiteral("BIRDID_CALLBACK");
    case OAuthProvider::vidaas:
        return QStringLiteral("VIDAAS_CALLBACK");
    case OAuthProvider::postiz:
        break;
    }
    return QStringLiteral("POSTIZ_CALLBACK");
}

QJsonObject OAuthCallbackResult::toJson() const
{
    const auto textOrNull = [](const std::optional<QString>& text) { return text ? QJsonValue(*text) : QJsonValue(); };
    return QJsonObject { { QStringLiteral("type"), typeOf(provider) }, { QStringLiteral("success"), success },
        { QStringLiteral("code"), textOrNull(code) }, { QStringLiteral("error"), textOrNull(error) },
        { QStringLiteral("state"), textOrNull(state) } };
}

bool isAllowedOAuthAddress(const QUrl& address, const QString& expectedHost)
{
    const std::optional<QUrl> checked = openableLink(address.toString(QUrl::FullyEncoded));
    return checked && checked->scheme() == u"https" && !expectedHost.isEmpty()
        && checked->host(QUrl::FullyEncoded) == QString::fromLatin1(QUrl::toAce(expectedHost)).toLower();
}

} // namespace oravela
