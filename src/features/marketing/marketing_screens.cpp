#include "features/marketing/marketing_screens.h"

#include "core/screens/screen_registry.h"
#include "features/marketing/screens/marketing_forms_screen.h"
#include "features/marketing/screens/public_marketing_form_screen.h"

namespace oravela {

void registerMarketingScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("PublicMarketingFormScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new PublicMarketingFormScreen(
                              r.state.param(QStringLiteral("slug")), r.state.query(QStringLiteral("p")), parent),
            r.go);
    });
}

QWidget* createMarketingFormsTab(QWidget* parent) { return new MarketingFormsScreen(parent); }

} // namespace oravela
