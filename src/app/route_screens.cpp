#include "app/route_screens.h"

#include "app/app_screens.h"
#include "app/deferred_screen.h"
#include "app/not_found_screen.h"
#include "core/state/provider_scope.h"
#include "features/modules/module_shell_frame.h"

namespace oravela {

namespace {

using Go = std::function<void(const QString&)>;

QWidget* buildScreen(const RouteDefinition& route, const RouteState& state, const Go& go, QWidget* parent)
{
    const ScreenBuilder* builder = readProvider(screenRegistryProvider).find(route.screen);
    // The registry refuses to start with a route whose screen is missing.
    Q_ASSERT(builder);
    return (*builder)(ScreenRequest { route, state, go }, parent);
}

using ModuleFrame = ModuleShellFrame* (*)(const QString& location, QWidget* parent);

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
    // A module frame is made first, in `parent`, and the page inside it: a styled page moved to another parent is
    // styled all over again.
    const ModuleFrame frame = moduleFrameFor(route.shell);
    ModuleShellFrame* framed = frame ? frame(state.path(), parent) : nullptr;
    QWidget* pageParent = framed ? framed : parent;
    QWidget* page = route.libraryKey.isEmpty()
        ? buildScreen(route, state, go, pageParent)
        : new DeferredScreen(
            route.libraryKey, [&route, state, go](QWidget* screen) { return buildScreen(route, state, go, screen); },
            pageParent);
    if (!framed)
        return page;
    framed->setPage(page);
    return framed;
}

} // namespace oravela
