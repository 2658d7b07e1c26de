#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace oravela {

// The outside services that send the user back to the program after an authorization in the browser.
enum class OAuthProvider { birdId, vidaas, postiz };

// The query parameters of a callback address, read by `readCallbackQuery`: nothing for a repeated name or
// a control character, and a "?" inside a value stays in that value.
std::optional<QHash<QString, QString>> oauthCallbackParams(const QUrl& address);
// The same by the provider's habits: the cloud certificates' services may send parameters behind a second
// "?" inside another value, taken as well (one given at the top level always wins); the social scheduler's
// are read from the plain query only.
std::optional<QHash<QString, QString>> oauthCallbackParams(const QUrl& address, OAuthProvider provider);

// What a callback page tells: the authorization's code, or its error.
struct OAuthCallbackResult
{
    OAuthProvider provider = OAuthProvider::birdId;
    bool success = false;
    std::optional<QString> code;
    std::optional<QString> error;
    std::optional<QString> state;

    // Keys in the order type, success, code, error, state; an absent text is null.
    QJsonObject toJson() const;
    // "BIRDID_CALLBACK", "VIDAAS_CALLBACK" or "POSTIZ_CALLBACK".
    static QString typeOf(OAuthProvider provider);
};

// An address the program may open for an authorization: https, no credentials in it, on `expectedHost`.
bool isAllowedOAuthAddress(const QUrl& address, const QString& expectedHost);

} // namespace oravela
