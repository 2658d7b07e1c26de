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
using ScreenBuilder = std::function<QWidget*(const RouteState&, const Go&, QWidget* parent)>;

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
            [](const RouteState&, const Go& go, QWidget* parent) {
                return navigating(new LoginScreen(parent), go);
            } },
        { QStringLiteral("OnboardingScreen"),
            [](const RouteState&, const Go& go, QWidget* parent) {
                return navigating(new OnboardingScreen(parent), go);
            } },
        { QStringLiteral("ForgotPasswordScreen"),
            [](const RouteState&, const Go& go, QWidget* parent) {
                return navigating(new ForgotPasswordScreen(parent), go);
            } },
        { QStringLiteral("ResetPasswordScreen"),
            [](const RouteState& state, const Go& go, QWidget* parent) {
                return navigating(new ResetPasswordScreen(state.queryOr(QStringLiteral("token"), {}),
                                      state.queryOr(QStringLiteral("email"), {}), parent),
                    go);
            } },
        { QStringLiteral("VerifyEmailScreen"),
            [](const RouteState& state, const Go& go, QWidget* parent) {
                return navigating(new VerifyEmailScreen(state.queryOr(QStringLiteral("token"), {}),
                                      state.queryOr(QStringLiteral("email"), {}), parent),
                    go);
            } },
        { QStringLiteral("InviteAcceptScreen"),
            [](const RouteState& state, const Go& go, QWidget* parent) {
                return navigating(new InviteAcceptScreen(state.param(QStringLiteral("token")), parent), go);
            } },
        { QStringLiteral("ImpersonateScreen"),
            [](const RouteState& state, const Go& go, QWidget* parent) {
                return navigating(new ImpersonateScreen(state.param(QStringLiteral("token")), parent), go);
            } },
    };
    return builders;
}

QWidget* buildScreen(const RouteDefinition& route, const RouteState& state, const Go& go, QWidget* parent)
{
    const auto builder = screenBuilders().constFind(route.screen);
    if (builder != screenBuilders().constEnd())
        return (*builder)(state, go, parent);
    return new ModulePlaceholderPage(route.title, route.shell == RouteShell::none, parent);
}

using ModuleFrame = QWidget* (*)(const QString& location, QWidget* page);

// The frame a module's pages sit in; none for the logged-in shell's own pages and the full-window ones.
ModuleFrame moduleFrameFor(RouteShell shell)
{
    switch (shell) {
    case RouteShell::crm:
        return &crmModuleShell;
    case RouteShell::timeClock:
        return &timeClockModuleShell;
    case RouteShell::platformAdmin:
        return &platformAdminModuleShell;
    case RouteShell::none:
    case RouteShell::home:
        break;
    }
    return nullptr;
}

} // namespace

QWidget* buildRoutePage(const RouteResolution& resolution, const Go& go, QWidget* parent)
{
    if (resolution.isError())
        return new NotFoundScreen(parent);
    const RouteDefinition& route = *resolution.route;
    const RouteState state = resolution.state;
    // A module frame takes the page in; the frame then goes into `parent`.
    const ModuleFrame frame = moduleFrameFor(route.shell);
    QWidget* pageParent = frame ? nullptr : parent;
    QWidget* page = route.libraryKey.isEmpty()
        ? buildScreen(route, state, go, pageParent)
        : new DeferredScreen(
              route.libraryKey, [&route, state, go] { return buildScreen(route, state, go, nullptr); }, pageParent);
    if (!frame)
        return page;
    QWidget* framed = frame(state.path(), page);
    if (parent)
        framed->setParent(parent);
    return framed;
}

} // namespace oravela
