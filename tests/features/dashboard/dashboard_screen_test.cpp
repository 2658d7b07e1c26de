// The dashboard as the demo clinic's owner sees it: the cards it offers, the day's appointments, and the
// loads that must not mix answers.

#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/data/kpi_card.h"
#include "features/dashboard/dashboard_screens.h"

#include "dashboard_screen_fixture.h"
#include "screenshot.h"

#include <QFontInfo>
#include <QLabel>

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

// Loads begun ahead of the page (a session's first page, whose shell is built first) serve the page built in the
// same turn instead of a second round of its own; begun and not taken in that turn, they serve no later page.
TEST_F(DashboardScreenTest, LoadsBegunAheadServeOnlyThePageBuiltInTheSameTurn)
{
    session();
    const auto overviews = [this] { return service().requestsTo("GET", "/v1/dashboard/overview").size(); };
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    prefetchDashboardVisit();
    auto* first = show(new DashboardScreen(nullptr));
    ASSERT_TRUE(waitUntil([first] { return first->state().hasValue() && !first->state().isLoading(); }));
    settle();
    EXPECT_EQ(overviews(), 1U);
    EXPECT_TRUE(shows(first, QStringLiteral("Consultas de hoje")));
    closeTopLevelsBut(&window());

    prefetchDashboardVisit();
    ASSERT_TRUE(waitUntil([&] { return overviews() == 2; }));
    settle();
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), std::nullopt);
    auto* later = show(new DashboardScreen(nullptr));
    ASSERT_TRUE(waitUntil([later] { return later->state().hasValue() && !later->state().isLoading(); }));
    settle();
    EXPECT_EQ(overviews(), 3U) << "a page built after that turn loads afresh";
    EXPECT_TRUE(shows(later, QStringLiteral("Consultas de hoje")));
}

// The theme sizes fonts in pixels: card titles are still drawn larger than the text under them, and the kicker
// over the first step or tip smaller.
TEST_F(DashboardScreenTest, CardTitlesAreLargerAndKickersSmallerThanTheirText)
{
    DashboardScreen* screen = open();
    const auto pixelsOf = [screen](const QString& text) {
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            if (label->text() == text && label->isVisible())
                return QFontInfo(label->font()).pixelSize();
        }
        return 0;
    };
    const int text = QFontInfo(screen->font()).pixelSize();
    EXPECT_GT(pixelsOf(QStringLiteral("Consultas de hoje")), text);
    EXPECT_GT(pixelsOf(QStringLiteral("Planos na reta final")), text);
    const int kicker
        = std::max(pixelsOf(QStringLiteral("Primeiros passos")), pixelsOf(QString::fromUtf8("Você sabia?")));
    EXPECT_GT(kicker, 0);
    EXPECT_LT(kicker, text);
}
