/*
 * Registers the fiscal screen under its name, with a factory that makes a new screen under the
 * given parent at each call.
 */
#include "features/fiscal/fiscal_screens.h"

#include "core/screens/screen_registry.h"
#include "features/fiscal/screens/fiscal_screen.h"

namespace oravela {

void registerFiscalScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("FiscalScreen"),
        [](const ScreenRequest&, QWidget* parent) -> QWidget* { return new FiscalScreen(parent); });
}

} // namespace oravela
