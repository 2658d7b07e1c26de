/*
 * Reads the address an authorization service sends the user back to, shapes the outcome as JSON
 * and checks addresses before they are opened. Parsing either gives one unambiguous set of
 * parameters or nothing at all, so callers never see a partial reading.
 */
#include "core/auth/oauth_callback.h"

#include "core/auth/callback_query.h"
#include "core/utils/openable_link.h"

namespace oravela {

std::optional<QHash<QString, QString>> oauthCallbackParams(const QUrl& address)
{
    std::optional<QHash<QString, QString>> params = readCallbackQuery(address.query(QUrl::FullyEncoded));
    if (!params)
        return std::nullopt;
    // A provider may glue its own "?…" onto our return address, so it lands inside a value: cut there and
    // read it apart; what the address gives itself still wins.
    QHash<QString, QString> nested;
    // Nested pairs are gathered apart and merged after the loop, since inserting into params while
    // iterating could rehash it and invalidate `it`. With "code=abc?state=S" the mark is 3:
    // "state=S" goes to nested and the value becomes "abc".
    for (auto it = params->begin(); it != params->end(); ++it) {
        const qsizetype mark = it.value().indexOf(u'?');
        if (mark < 0)
            continue;
        const std::optional<QHash<QString, QString>> inner = readCallbackQuery(it.value().mid(mark + 1));
        if (!inner)
            return std::nullopt;
        for (auto pair = inner->constBegin(); pair != inner->constEnd(); ++pair) {
            // Two values nesting the same name: which one would count is anybody's guess.
            if (nested.contains(pair.key()))
                return std::nullopt;
            nested.insert(pair.key(), pair.value());
        }
        it.value().truncate(mark);
    }
    for (auto it = nested.constBegin(); it != nested.constEnd(); ++it) {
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
    // Leaves the switch for the return below, which also gives every path a value.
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
    // Both hosts are compared in lowercase ASCII form, so "Bücher.example" matches
    // "xn--bcher-kva.example". The whole host must match, so a subdomain is refused, and an empty
    // expectedHost allows nothing.
    return checked && checked->scheme() == u"https" && !expectedHost.isEmpty()
        && checked->host(QUrl::FullyEncoded) == QString::fromLatin1(QUrl::toAce(expectedHost)).toLower();
}

} // namespace oravela
