/*
 * Provides the notifier and ties a listener to its ended signal through a connection that breaks
 * when the returned ScopedConnection is destroyed.
 */
#include "core/state/session_end_notifier.h"

namespace oravela {

const Provider<SessionEndNotifier> sessionEndProvider { "sessionEndProvider",
    [](ProviderScope&) { return std::make_unique<SessionEndNotifier>(); } };

ScopedConnection SessionEndNotifier::listen(std::function<void(SessionEnd)> onEnd)
{
    return ScopedConnection(connect(this, &SessionEndNotifier::ended, std::move(onEnd)));
}

} // namespace oravela

#include "moc_session_end_notifier.cpp"
