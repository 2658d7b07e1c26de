#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace oravela {

class AuthNotifier;
class DesktopBrowserLogin;

// Signs in for `page` through the dashboard page `path` ("/login", "/cadastro") in the system browser. Once
// the session is taken over the program's window comes back in front; `freed` runs whatever came of it, and
// a failure of the browser login itself shows in the session's banner. Nothing runs once `page` is gone.
void runBrowserSignIn(
    QWidget* page, DesktopBrowserLogin& browser, AuthNotifier& auth, const QString& path, std::function<void()> freed);

} // namespace oravela
