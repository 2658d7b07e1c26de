#include "features/financial/financial_screens.h"

#include "core/screens/screen_registry.h"
#include "features/financial/screens/financial_screen.h"

namespace oravela {

void registerFinancialScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("FinancialScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new FinancialScreen(parent); });
}

} // namespace oravela
