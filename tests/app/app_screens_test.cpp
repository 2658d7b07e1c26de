// Every route of the table has exactly one screen, and a feature cannot take a name twice.

#include "app/app_screens.h"
#include "core/routing/route_table.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace oravela;

TEST(AppScreens, EveryRouteHasItsScreen)
{
    ScreenRegistry registry;
    EXPECT_NO_THROW(registerFeatureScreens(registry));
    // Only meaningful after the registration above; a route naming an unregistered screen would be
    // listed here.
    EXPECT_TRUE(registry.missingFrom(appRouteTable()).isEmpty());
    EXPECT_TRUE(registry.contains(QStringLiteral("SettingsScreen")));
    EXPECT_TRUE(registry.contains(QStringLiteral("LoginScreen")));
}

TEST(AppScreens, ANameTakenTwiceOrMissingIsAnError)
{
    ScreenRegistry registry;
    registry.add(QStringLiteral("LoginScreen"), [](const ScreenRequest&, QWidget*) { return nullptr; });
    EXPECT_THROW(registry.add(QStringLiteral("LoginScreen"), [](const ScreenRequest&, QWidget*) { return nullptr; }),
        std::logic_error);
    // The features register "LoginScreen" too, so the name taken by hand above makes the whole
    // registration throw.
    EXPECT_THROW(registerFeatureScreens(registry), std::logic_error);

    const QList<RouteDefinition> routes { { .pattern = QStringLiteral("/a"), .screen = QStringLiteral("AScreen") },
        { .pattern = QStringLiteral("/b"), .screen = QStringLiteral("LoginScreen") },
        { .pattern = QStringLiteral("/c") } };
    // "/b" finds its screen and "/c" names none, which is not counted as missing, so only AScreen
    // is left.
    EXPECT_EQ(registry.missingFrom(routes), QStringList { QStringLiteral("AScreen") });
}
