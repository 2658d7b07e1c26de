#pragma once

#include "core/auth/loopback_callback_listener.h"
#include "core/state/provider.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace oravela {

// Login in the system browser: opens the web dashboard's page with a one-shot loopback listener's port and
// a random state, and answers the session the dashboard sends back to "/callback".
class DesktopBrowserLogin : public QObject
{
    Q_OBJECT

public:
    // Opens an address in the system browser; false when it could not.
    using UrlOpener = std::function<bool(const QUrl&)>;

    struct Options
    {
        QUrl dashboardOrigin;
        UrlOpener openUrl;
        std::chrono::milliseconds timeout = std::chrono::seconds(300);
    };

    explicit DesktopBrowserLogin(Options options, QObject* parent = nullptr);
    ~DesktopBrowserLogin() override;
    Q_DISABLE_COPY_MOVE(DesktopBrowserLogin)

    // `path` is the dashboard page ("/login" or "/cadastro"). Answers nullopt when the time ran out, the
    // browser did not open or the attempt was cancelled; throws when the listener cannot bind.
    QCoro::Task<std::optional<DesktopBrowserLoginResult>> signIn(QString path);

    // Ends the attempts in flight with nothing (a page that started one is closing).
    void cancel();

    // The dashboard page's address for one attempt.
    static QUrl dashboardUrl(const QUrl& origin, const QString& path, quint16 port, const QString& state);

private:
    Options m_options;
    QList<QPointer<LoopbackCallbackListener>> m_attempts;
};

// The browser opener of the program: QDesktopServices.
bool openInSystemBrowser(const QUrl& url);

extern const Provider<DesktopBrowserLogin> desktopBrowserLoginProvider;

} // namespace oravela
