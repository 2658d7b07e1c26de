/*
 * Connects the marketing screens to the router by registering a factory under each screen's name.
 * A factory builds its screen only when it is called, taking path and query values from the
 * request and the parent from the caller. The forms page for the settings tab is built by a
 * separate function and is not in the registry.
 */
#include "features/marketing/marketing_screens.h"

#include "core/screens/screen_registry.h"
#include "features/marketing/screens/landing_page_builder_screen.h"
#include "features/marketing/screens/landing_pages_screen.h"
#include "features/marketing/screens/marketing_forms_screen.h"
#include "features/marketing/screens/nps_results_screen.h"
#include "features/marketing/screens/nps_surveys_screen.h"
#include "features/marketing/screens/public_landing_page_screen.h"
#include "features/marketing/screens/public_marketing_form_screen.h"
#include "features/marketing/screens/social_inbox_screen.h"
#include "features/marketing/screens/social_posts_screen.h"

namespace oravela {

// The names are lookup keys, so they must match the ones used by whoever asks the registry for a
// screen.
void registerMarketingScreens(ScreenRegistry& registry)
{
    registry.add(QStringLiteral("PublicMarketingFormScreen"), [](const ScreenRequest& r, QWidget* parent) {
        // The slug comes from the path and `p` from the query. navigating also receives the
        // request's go callback, which the screen needs in order to lead elsewhere.
        return navigating(new PublicMarketingFormScreen(
                              r.state.param(QStringLiteral("slug")), r.state.query(QStringLiteral("p")), parent),
            r.go);
    });
    // This screen takes nothing from the request, so the parameter is left unnamed.
    registry.add(QStringLiteral("NpsSurveysScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new NpsSurveysScreen(parent); });
    registry.add(QStringLiteral("NpsResultsScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return navigating(new NpsResultsScreen(r.state.param(QStringLiteral("id")), parent), r.go);
    });
    registry.add(QStringLiteral("LandingPagesScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new LandingPagesScreen(parent); });
    // The id picks the page to edit. Unlike the results screen above, this one is returned without
    // the request's go callback.
    registry.add(QStringLiteral("LandingPageBuilderScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new LandingPageBuilderScreen(r.state.param(QStringLiteral("id")), parent);
    });
    registry.add(QStringLiteral("SocialInboxScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new SocialInboxScreen(parent); });
    registry.add(QStringLiteral("SocialPostsScreen"),
        [](const ScreenRequest&, QWidget* parent) { return new SocialPostsScreen(parent); });
    registry.add(QStringLiteral("PublicLandingPageScreen"), [](const ScreenRequest& r, QWidget* parent) {
        return new PublicLandingPageScreen(r.state.param(QStringLiteral("slug")), parent);
    });
}

QWidget* createMarketingFormsTab(QWidget* parent) { return new MarketingFormsScreen(parent); }

} // namespace oravela
