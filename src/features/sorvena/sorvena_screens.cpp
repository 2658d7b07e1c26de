/*
 * Links the name "SorvenaScreen" to a factory that ignores the request and builds the page under
 * the given parent.
 */
#include "features/sorvena/sorvena_screens.h"

#include "core/screens/screen_registry.h"
#include "features/sorvena/screens/sorvena_screen.h"

namespace oravela {

void registerSorvenaScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("SorvenaScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new SorvenaScreen(parent); });
}

} // namespace oravela
