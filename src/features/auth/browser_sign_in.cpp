#include "features/auth/browser_sign_in.h"

#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/auth/desktop_browser_login.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <optional>

namespace oravela {

namespace {

// The browser hands back a session, which the notifier takes over; true when the user is signed in.
QCoro::Task<bool> browserSessionFlow(DesktopBrowserLogin* browser, AuthNotifier* auth, QString path)
{
    const std::optional<DesktopBrowserLoginResult> result = co_await browser->signIn(path);
    if (!result)
        co_return false;
    co_return co_await auth->applyExternalSession(result->token, result->tenant, result->unit);
}

} // namespace

void runBrowserSignIn(
    QWidget* page, DesktopBrowserLogin& browser, AuthNotifier& auth, const QString& path, std::function<void()> freed)
{
    const QPointer<AuthNotifier> session(&auth);
    whileAlive(
        page, browserSessionFlow(&browser, &auth, path),
        [freed](bool signedIn) {
            // The user is still in the browser: bring the program back in front.
            if (signedIn)
                readProvider(desktopServiceProvider).focusWindow();
            freed();
        },
        [freed, session](std::exception_ptr error) {
            freed();
            // The session may only be gone while the program ends.
            if (session)
                session->setLoginError(messageFromError(error));
        });
}

} // namespace oravela
