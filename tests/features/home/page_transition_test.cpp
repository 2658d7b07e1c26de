// Moving between pages: the first page shows at once; each later one fades through from the page it
// replaces: over the whole window for full-window pages, over the page area alone inside the shell.

#include "app/router_view.h"
#include "core/routing/app_router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/forgot_password_screen.h"
#include "features/home/home_shell.h"
#include "features/home/navigation_panel.h"

#include "screenshot.h"

#include <QElapsedTimer>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// One reading of the fade. Both opacities are taken in the same pass of the loop, so they can be
// compared with each other as well as with the reading before.
struct Moment
{
    qreal leaving;
    qreal entering;
};

// The opacities of both pages, read every few milliseconds until the overlay is gone; a picture is taken
// once the new page is half shown.
std::vector<Moment> followFade(FadeThroughOverlay* overlay, QWidget* window, const QString& picture)
{
    std::vector<Moment> moments;
    // The overlay is deleted when its fade ends. A QPointer turns null at that moment, which ends
    // the loop, where a raw pointer would be left dangling.
    const QPointer<FadeThroughOverlay> alive(overlay);
    bool pictured = false;
    QElapsedTimer clock;
    clock.start();
    // The three-second limit keeps a fade that never ends from hanging the run. The overlay then
    // still exists, and the callers' check that none is left fails.
    while (alive && clock.elapsed() < 3000) {
        moments.push_back({ alive->leavingOpacity(), alive->enteringOpacity() });
        if (!pictured && moments.back().entering > 0.5) {
            grabToPng(window, picture);
            pictured = true;
        }
        // Waiting runs the event loop, which lets the fade advance and the overlay be deleted. It
        // may be gone on return, so the loop condition is tested again before the next reading.
        QTest::qWait(5);
    }
    return moments;
}

// Checks the whole course of one fade from its readings. 0.4/0, 0/0, 0/0.3 (leaving/entering)
// passes; a reading of 0.2/0.1 fails, because both pages would show at once.
void expectFadeThrough(const std::vector<Moment>& moments)
{
    // Also guards front() below against an empty list. The assertion leaves this helper only, so
    // the calling test goes on.
    ASSERT_GT(moments.size(), 3u);
    // Compared exactly, so the first reading must be made before the fade has moved. Callers
    // therefore must not run the event loop between the navigation and followFade.
    EXPECT_EQ(moments.front().leaving, 1.0);
    EXPECT_EQ(moments.front().entering, 0.0);
    for (size_t i = 1; i < moments.size(); ++i) {
        EXPECT_LE(moments[i].leaving, moments[i - 1].leaving);
        EXPECT_GE(moments[i].entering, moments[i - 1].entering);
        // The old page is gone before the new one starts to show: no cross-fade.
        EXPECT_TRUE(moments[i].leaving == 0 || moments[i].entering == 0);
    }
}

class PageTransitionTest : public AuthScreenTest
{
protected:
    AppRouter& router() { return scope().read(appRouterProvider); }
};

} // namespace

TEST_F(PageTransitionTest, FullWindowPagesFadeThroughOverTheWholeView)
{
    scope().read(appThemeProvider);
    auth();
    RouterView view;
    view.resize(1280, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    EXPECT_EQ(view.findChild<FadeThroughOverlay*>(), nullptr);

    router().go("/recuperar-senha");
    auto* overlay = view.findChild<FadeThroughOverlay*>();
    ASSERT_NE(overlay, nullptr);
    // Delivers only the pending layout requests. The overlay gets its final geometry without a
    // turn of the event loop, which could already advance the fade.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(overlay->geometry(), view.rect());
    expectFadeThrough(followFade(overlay, &view, QStringLiteral("page_fade_through_full")));
    EXPECT_EQ(view.findChild<FadeThroughOverlay*>(), nullptr);
    EXPECT_TRUE(qobject_cast<ForgotPasswordScreen*>(view.page()));
    EXPECT_TRUE(shows(&view, "Recuperar senha"));
}

TEST_F(PageTransitionTest, InsideTheShellOnlyThePageAreaFades)
{
    scope().read(appThemeProvider);
    QJsonObject owner = sampleUser(1, 10, "Ana Souza");
    owner.insert("role", "owner");
    owner.remove("permissions");
    auth().updateUser(owner);
    // Chosen before the view exists, so the agenda is the first page shown and appears without a
    // fade. The next navigation is the one under test.
    router().go("/agenda");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    ASSERT_TRUE(view.shell());
    EXPECT_EQ(view.findChild<FadeThroughOverlay*>(), nullptr);

    router().go("/pacientes");
    auto* overlay = view.findChild<FadeThroughOverlay*>();
    ASSERT_NE(overlay, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* page = view.shell()->page();
    // The overlay is a sibling of the page, so the two geometries share one coordinate system and
    // can be compared directly.
    EXPECT_EQ(overlay->parentWidget(), page->parentWidget());
    EXPECT_EQ(overlay->geometry(), page->geometry());
    const QRect panel(
        view.shell()->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"))->mapTo(&view, QPoint(0, 0)),
        view.shell()->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"))->size());
    // Overlay and panel have different parents; both are mapped to the view before they are tested
    // for overlap.
    EXPECT_FALSE(QRect(overlay->mapTo(&view, QPoint(0, 0)), overlay->size()).intersects(panel));
    expectFadeThrough(followFade(overlay, &view, QStringLiteral("page_fade_through_shell")));
    EXPECT_EQ(view.findChild<FadeThroughOverlay*>(), nullptr);
}
