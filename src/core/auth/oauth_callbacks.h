#pragma once

#include "core/auth/oauth_callback.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QHash>

#include <optional>

namespace oravela {

// The authorizations this program started in the browser and what came back from them. A callback counts
// only when its `state` is the one issued here for that provider; each issued state answers once.
class OAuthCallbacks : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    // A new random state for an authorization about to start; it replaces any earlier one.
    QString issueState(OAuthProvider provider);
    // The authorization address to open: one that carries its own state (the service made it) is opened as
    // it is, that state awaited; any other gets a state issued here.
    QUrl withIssuedState(OAuthProvider provider, const QUrl& authorization);
    // Reads a callback address. With the issued state the result is kept and listeners are told; with a
    // missing or another state, or a query that cannot be read (a repeated parameter, a control
    // character), the answer is an error result and nothing changes.
    OAuthCallbackResult receive(OAuthProvider provider, const QUrl& address);
    // The last accepted result of a provider.
    std::optional<OAuthCallbackResult> lastResult(OAuthProvider provider) const;

    static inline const QString stateMismatch
        = QStringLiteral("Esta resposta não corresponde a uma autorização iniciada neste computador.");

private:
    QHash<int, QString> m_issued;
    QHash<int, OAuthCallbackResult> m_results;
};

extern const Provider<OAuthCallbacks> oauthCallbacksProvider;

} // namespace oravela
