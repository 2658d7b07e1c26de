/*
 * Latches the end of the session's restore: the first change that finds it over emits restoreEnded
 * once, and later restores are ignored. A session already restored at construction never emits it.
 */
#include "app/session_root_content.h"

#include "app/router_view.h"
#include "core/auth/auth_notifier.h"

namespace oravela {

SessionRootContent::SessionRootContent(AuthNotifier& auth, QObject* parent)
    : RootContentSource(parent)
    , m_auth(auth)
    , m_ended(!auth.isRestoring())
{
    connect(&m_auth, &Notifier::changed, this, [this] {
        if (m_ended || m_auth.isRestoring())
            return;
        // Set before the signal, so a slot that asks isRestoring() already gets false.
        m_ended = true;
        Q_EMIT restoreEnded();
    });
}

bool SessionRootContent::isRestoring() const { return !m_ended; }

QWidget* SessionRootContent::createRoutedContent(QWidget* parent) { return new RouterView(parent); }

} // namespace oravela

#include "moc_session_root_content.cpp"
