#include "core/auth/oauth_callback.h"

#include "core/auth/callback_query.h"
#include "core/utils/openable_link.h"

namespace oravela {

namespace {

// What the values of the query nest behind their first "?", read as queries of their own; nothing when one
// of them cannot be read or two name the same parameter.
std::optional<QHash<QString, QString>> nestedCallbackParams(const QString& encodedQuery)
{
    QHash<QString, QString> nested;
    for (const QString& pair : encodedQuery.split(u'&', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        const qsizetype mark = equals < 0 ? -1 : pair.indexOf(u'?', equals + 1);
        if (mark < 0)
            continue;
        const std::optional<QHash<QString, QString>> inner = readCallbackQuery(pair.mid(mark + 1));
        if (!inner)
            return std::nullopt;
        for (auto it = inner->constBegin(); it != inner->constEnd(); ++it) {
            if (nested.contains(it.key()))
                return std::nullopt;
            nested.insert(it.key(), it.value());
        }
    }
    return nested;
}

} // namespace

std::optional<QHash<QString, QString>> oauthCallbackParams(const QUrl& address)
{
    return readCallbackQuery(address.query(QUrl::FullyEncoded));
}

std::optional<QHash<QString, QString>> oauthCallbackParams(const QUrl& address, OAuthProvider provider)
{
    std::optional<QHash<QString, QString>> params = oauthCallbackParams(address);
    if (!params || provider == OAuthProvider::postiz)
        return params;
    const std::optional<QHash<QString, QString>> nested = nestedCallbackParams(address.query(QUrl::FullyEncoded));
    if (!nested)
        return std::nullopt;
    for (auto it = nested->constBegin(); it != nested->constEnd(); ++it) {
        if (!params->contains(it.key()))
            params->insert(it.key(), it.value());
    }
    return params;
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
