#include "app/route_screens.h"

#include "app/deferred_screen.h"
#include "app/not_found_screen.h"
#include "features/auth/forgot_password_screen.h"
#include "features/auth/impersonate_screen.h"
#include "features/auth/invite_accept_screen.h"
#include "features/auth/login_screen.h"
#include "features/auth/onboarding_screen.h"
#include "features/auth/reset_password_screen.h"
#include "features/auth/verify_email_screen.h"
#include "features/modules/module_placeholder_page.h"
#include "features/modules/module_shell_frame.h"

#include <QHash>

namespace oravela {

namespace {

using Go = std::function<void(const QString&)>;
using ScreenBuilder = std::function<QWidget*(const RouteState&, const Go&)>;

// A screen that asks for other addresses through its `navigationRequested` signal.
template <typename Screen> QWidget* navigating(Screen* screen, const Go& go)
{
    QObject::connect(screen, &Screen::navigationRequested, screen, go);
    return screen;
}

const QHash<QString, ScreenBuilder>& screenBuilders()
{
    static const QHash<QString, ScreenBuilder> builders {
        { QStringLiteral("LoginScreen"),
            [](const RouteState&, const Go& go) { return navigating(new LoginScreen(), go); } },
        { QStringLiteral("OnboardingScreen"),
            [](const RouteState&, const Go& go) { return navigating(new OnboardingScreen(), go); } },
        { QStringLiteral("ForgotPasswordScreen"),
            [](const RouteState&, const Go& go) { return navigating(new ForgotPasswordScreen(), go); } },
        { QStringLiteral("ResetPasswordScreen"),
            [](const RouteState& state, const Go& go) {
                return navigating(new ResetPasswordScreen(state.queryOr(QStringLiteral("token"), {}),
                                      state.queryOr(QStringLiteral("email"), {})),
                    go);
            } },
        { QStringLiteral("VerifyEmailScreen"),
            [](const RouteState& state, const Go& go) {
                return navigating(new VerifyEmailScreen(state.queryOr(QStringLiteral("token"), {}),
                                      state.queryOr(QStringLiteral("email"), {})),
                    go);
            } },
        { QStringLiteral("InviteAcceptScreen"),
            [](const RouteState& state, const Go& go) {
                return navigating(new InviteAcceptScreen(state.param(QStringLiteral("token"))), go);
            } },
        { QStringLiteral("ImpersonateScreen"),
            [](const RouteState& state, const Go& go) {
                return navigating(new ImpersonateScreen(state.param(QStringLiteral("token"))), go);
            } },
    };
    return builders;
}

QWidget* buildScreen(const RouteDefinition& route, const RouteState& state, const Go& go)
{
    const auto builder = screenBuilders().constFind(route.screen);
    if (builder != screenBuilders().constEnd())
        return (*builder)(state, go);
    return new ModulePlaceholderPage(route.title, route.shell == RouteShell::none);
}

QWidget* inModuleShell(RouteShell shell, const QString& path, QWidget* page)
{
    switch (shell) {
    case RouteShell::crm:
        return crmModuleShell(path, page);
    case RouteShell::timeClock:
        return timeClockModuleShell(path, page);
    case RouteShell::platformAdmin:
        return platformAdminModuleShell(path, page);
    case RouteShell::none:
    case RouteShell::home:
        break;
    }
    return page;
}

} // namespace

QWidget* buildRoutePage(const RouteResolution& resolution, const Go& go)
{
    if (resolution.isError())
        return new NotFoundScreen();
    const RouteDefinition& route = *resolution.route;
    const RouteState state = resolution.state;
    QWidget* page = route.libraryKey.isEmpty()
        ? buildScreen(route, state, go)
        : new DeferredScreen(route.libraryKey, [&route, state, go] { return buildScreen(route, state, go); });
    return inModuleShell(route.shell, state.path(), page);
}

} // namespace oravela
