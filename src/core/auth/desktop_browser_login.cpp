/*
 * Signs in through the system browser: signIn listens on a local port, opens a dashboard address
 * carrying that port and a random state, and suspends until the listener finishes. Each attempt
 * has its own listener, and the service keeps only weak pointers to them, through which cancel()
 * and the destructor end the waits.
 */
#include "core/auth/desktop_browser_login.h"

#include "core/config/build_config.h"
#include "core/state/signal_wait.h"

#include <QDesktopServices>
#include <QUrlQuery>

#include <memory>
#include <stdexcept>

namespace oravela {

const Provider<DesktopBrowserLogin> desktopBrowserLoginProvider { "desktopBrowserLoginProvider",
    [](ProviderScope&) {
        return std::make_unique<DesktopBrowserLogin>(
            DesktopBrowserLogin::Options { QUrl(BuildConfig::webOrigin()), openInSystemBrowser });
    } };

bool openInSystemBrowser(const QUrl& url) { return QDesktopServices::openUrl(url); }

DesktopBrowserLogin::DesktopBrowserLogin(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

DesktopBrowserLogin::~DesktopBrowserLogin() { cancel(); }

// Replaces the path and query of `origin`: port 50123 and state "abc" give
// "desktop_port=50123&desktop_state=abc".
QUrl DesktopBrowserLogin::dashboardUrl(const QUrl& origin, const QString& path, quint16 port, const QString& state)
{
    QUrl url = origin;
    url.setPath(path);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("desktop_port"), QString::number(port));
    query.addQueryItem(QStringLiteral("desktop_state"), state);
    url.setQuery(query);
    return url;
}

QCoro::Task<std::optional<DesktopBrowserLoginResult>> DesktopBrowserLogin::signIn(QString path)
{
    // The listener lives in this frame, not under the service, so the wait ends safely even when the
    // service is gone by then: the time-out always fires.
    auto listener = std::make_unique<LoopbackCallbackListener>(randomLoginState(), int(m_options.timeout.count()));
    // Has to succeed before the address is built, which needs the port.
    if (!listener->listen())
        throw std::runtime_error("the browser login cannot listen on 127.0.0.1");
    // Attempts that ended have destroyed their listener and left a null pointer here; others still
    // waiting are kept.
    m_attempts.removeIf([](const QPointer<LoopbackCallbackListener>& attempt) { return attempt.isNull(); });
    m_attempts.append(listener.get());
    const QUrl url = dashboardUrl(m_options.dashboardOrigin, path, listener->port(), listener->state());
    if (!m_options.openUrl || !m_options.openUrl(url))
        listener->cancel();
    SignalWait finished(listener.get(), &LoopbackCallbackListener::finished);
    // The service may be destroyed during this wait, so the code below uses only the local
    // listener and no member.
    co_await finished;
    listener->close();
    co_return listener->result();
}

void DesktopBrowserLogin::cancel()
{
    // Works on a copy, so the loop holds even if a cancelled attempt leads to a new signIn that
    // appends to `m_attempts`.
    const auto attempts = m_attempts;
    m_attempts.clear();
    for (const QPointer<LoopbackCallbackListener>& attempt : attempts) {
        if (attempt)
            attempt->cancel();
    }
}

} // namespace oravela

#include "moc_desktop_browser_login.cpp"
