#include "core/auth/oauth_callback.h"

#include "core/utils/openable_link.h"

namespace oravela {

namespace {

QString oauthDecoded(const QString& part)
{
    QString text = part;
    text.replace(u'+', u' ');
    return QUrl::fromPercentEncoding(text.toUtf8());
}

// The pairs of a query text of its own: "&" between pairs, the first "=" between name and value.
QList<QPair<QString, QString>> oauthNestedPairs(const QString& query)
{
    QList<QPair<QString, QString>> pairs;
    for (const QString& pair : query.split(u'&')) {
        if (pair.isEmpty() || pair.startsWith(u'='))
            continue;
        const qsizetype equals = pair.indexOf(u'=');
        if (equals < 0)
            pairs.append({ oauthDecoded(pair), QString() });
        else
            pairs.append({ oauthDecoded(pair.left(equals)), oauthDecoded(pair.mid(equals + 1)) });
    }
    return pairs;
}

} // namespace

QHash<QString, QString> oauthCallbackParams(const QUrl& address)
{
    QHash<QString, QString> params;
    for (const auto& [name, value] : oauthNestedPairs(address.query(QUrl::FullyEncoded)))
        params.insert(name, value);
    const QHash<QString, QString> given = params;
    for (auto it = given.begin(); it != given.end(); ++it) {
        const qsizetype mark = it.value().indexOf(u'?');
        if (mark < 0)
            continue;
        params.insert(it.key(), it.value().left(mark));
        for (const auto& [name, value] : oauthNestedPairs(it.value().mid(mark + 1))) {
            if (!params.contains(name))
                params.insert(name, value);
        }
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
