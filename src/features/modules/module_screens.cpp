#include "features/modules/module_screens.h"

#include "core/screens/screen_registry.h"
#include "features/modules/module_placeholder_page.h"

#include <array>

namespace oravela {

namespace {

// Routes whose screen is not built yet (none now): each shows the placeholder page.
constexpr std::array<const char*, 0> unbuiltScreens {};

} // namespace

void registerModulePlaceholders(ScreenRegistry& registry)
{
    for (const char* screen : unbuiltScreens) {
        registry.add(QString::fromLatin1(screen), [](const ScreenRequest& r, QWidget* parent) {
            return new ModulePlaceholderPage(r.route.title, r.route.shell == RouteShell::none, parent);
        });
    }
}

} // namespace oravela
