#pragma once

#include "core/state/provider.h"
#include "core/state/scoped_connection.h"

#include <QObject>

#include <functional>

namespace oravela {

// How a signed-in session ended.
enum class SessionEnd {
    // The same user moved to another clinic.
    clinicSwitched,
    signedOut,
    // The service refused the session's token; the user signs in again, usually as the same person, so work
    // kept on this computer for that user stays.
    expired,
};

// Told when the signed-in session ends. Whatever keeps something of a session (a cache, a list on this
// computer) listens here and empties itself, so the session never has to know who keeps what.
class SessionEndNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void announce(SessionEnd end) { Q_EMIT ended(end); }
    // Calls `onEnd` at every end for as long as the answered connection lives: a listener that is not a
    // QObject keeps it as a member.
    [[nodiscard]] ScopedConnection listen(std::function<void(SessionEnd)> onEnd);

Q_SIGNALS:
    void ended(oravela::SessionEnd end);
};

extern const Provider<SessionEndNotifier> sessionEndProvider;

} // namespace oravela
