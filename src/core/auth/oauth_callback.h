#pragma once

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace oravela {

// The outside services that send the user back to the program after an authorization in the browser.
enum class OAuthProvider { birdId, vidaas, postiz };

// The query parameters of a callback address, read by `readCallbackQuery` (nothing for a repeated name or a
// control character). A value holding "?" is cut before it and the rest is read as parameters of their
// own, added where the address does not give them itself ("?code=abc?state=S": code "abc", state "S");
// nothing when two values nest the same name.
std::optional<QHash<QString, QString>> oauthCallbackParams(const QUrl& address);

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
