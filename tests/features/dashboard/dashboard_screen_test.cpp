// The dashboard as the demo clinic's owner sees it: the cards it offers, the day's appointments, and the
// loads that must not mix answers.

#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/data/kpi_card.h"

#include "dashboard_screen_fixture.h"
#include "screenshot.h"

using namespace oravela;
using namespace oravela::tests;

TEST_F(DashboardScreenTest, ShowsTheDemoClinicsDayWithEveryCard)
{
    DashboardScreen* screen = open();
    EXPECT_EQ(screen->offeredCards().size(), 17);
    EXPECT_TRUE(shows(screen, QStringLiteral("Consultas de hoje")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Alertas")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Planos na reta final")));
    EXPECT_TRUE(shows(screen, QString::fromUtf8("Acesso rápido")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Consultas por dia")));
    grabToPng(&window(), QStringLiteral("dashboard_wide_light"));
    resizeWindow(1024, 700);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_compact_light"));
    readProvider(themeModeProvider).set(ThemeMode::dark);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_compact_dark"));
    resizeWindow(1366, 768);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_wide_dark"));
    resizeWindow(1366, 2400);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_tall_dark"));
    readProvider(themeModeProvider).set(ThemeMode::light);
    settle();
    grabToPng(&window(), QStringLiteral("dashboard_tall_light"));
}

// The page's loads leave as it is built (their answers can then be in by its first frame), each once.
TEST_F(DashboardScreenTest, TheLoadsLeaveAsThePageIsBuiltEachOnce)
{
    session();
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    auto* screen = new DashboardScreen(nullptr);
    EXPECT_TRUE(screen->state().isLoading());
    show(screen);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().hasValue() && !screen->state().isLoading(); }));
    settle();
    for (const char* path : { "/v1/dashboard/overview", "/v1/dashboard/alerts", "/v1/experience/campaigns",
             "/v1/treatment-plans/final-stretch" })
        EXPECT_EQ(service().requestsTo("GET", QString::fromLatin1(path)).size(), 1U) << path;
}
