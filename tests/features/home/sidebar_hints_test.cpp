// The sidebar's "Mais itens" / "Mais" hint and the rail's tooltips, as a pointer user meets them.

#include "app/router_view.h"
#include "core/navigation/nav_catalogue.h"
#include "core/navigation/sidebar_collapsed_notifier.h"
#include "core/routing/app_router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/foundation/delayed_tool_tip.h"
#include "core/widgets/navigation/scroll_more_hint.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/home/home_shell.h"
#include "features/home/navigation_panel.h"
#include "features/home/navigation_rail.h"

#include "cut_texts.h"
#include "screenshot.h"
#include "widget_driver.h"

#include <QAbstractScrollArea>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

class SidebarHintsTest : public AuthScreenTest
{
protected:
    void SetUp() override
    {
        AuthScreenTest::SetUp();
        scope().read(appThemeProvider);
        QJsonObject user = sampleUser(1, 10, "Ana Souza");
        user.insert("role", "owner");
        user.remove("permissions");
        auth().updateUser(user);
    }
    ~SidebarHintsTest() override { QToolTip::hideText(); }

    // The shell on the agenda, with the sidebar expanded or collapsed, in a window of this height.
    std::unique_ptr<RouterView> shellOnAgenda(bool collapsed, int height)
    {
        scope().read(appRouterProvider).go("/agenda");
        scope().read(sidebarCollapsedProvider).setCollapsed(collapsed);
        auto view = std::make_unique<RouterView>();
        showScreen(*view);
        view->resize(1280, height);
        settleLayouts();
        return view;
    }
};

} // namespace

// Whatever entry passes under the hint, its label reads the same: nothing of the entry shows through.
TEST_F(SidebarHintsTest, TheMoreHintHidesTheEntryUnderIt)
{
    const auto view = shellOnAgenda(false, 520);
    ScrollMoreHint* hint = view->shell()
                               ->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"))
                               ->findChild<ScrollMoreHint*>(QStringLiteral("navMoreHint"));
    ASSERT_TRUE(hint->isHintShown());
    grabToPng(view.get(), "sidebar_more_hint");

    auto* list = hint->findChild<QAbstractScrollArea*>();
    ASSERT_TRUE(list);
    QWidget* panel = view->shell()->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
    const QRect button(hint->hintButton()->mapTo(panel, QPoint()), hint->hintButton()->size());
    const QImage before = panel->grab(button).toImage();
    for (const int step : { 9, 17, 26 }) {
        SCOPED_TRACE(step);
        list->verticalScrollBar()->setValue(step);
        ASSERT_TRUE(hint->isHintShown());
        EXPECT_EQ(panel->grab(button).toImage(), before);
    }
}

TEST_F(SidebarHintsTest, TheRailHintFitsTheRail)
{
    const auto view = shellOnAgenda(true, 520);
    NavigationRail* rail = view->shell()->findChild<NavigationRail*>(QStringLiteral("navigationRail"));
    auto* hint = rail->findChild<ScrollMoreHint*>();
    ASSERT_TRUE(hint && hint->isHintShown());
    const QAbstractButton* button = hint->hintButton();
    const QRect placed(button->mapTo(rail, QPoint()), button->size());
    EXPECT_TRUE(rail->rect().contains(placed)) << placed.x() << " " << placed.width();
    const QFontMetrics metrics(button->font());
    EXPECT_GE(button->width(), metrics.horizontalAdvance(button->text()) + 2 + 16);
    EXPECT_FALSE(cutsItsText(button)) << "its label and arrow show whole without the side padding";
    grabToPng(rail, "sidebar_rail_more_hint");
}

// A rail entry shows its label after a delay of its own, not when the platform asks.
TEST_F(SidebarHintsTest, RailTooltipAfterItsOwnDelay)
{
    QWidget window;
    auto* rail = new NavigationRail([](const QString&) {}, [] {}, &window);
    rail->setItems(visibleNavItems(auth().user(), buildPrimaryNav()), QStringLiteral("/agenda"));
    showScreen(window);
    window.resize(NavigationRail::railWidth, 700);
    settleLayouts();
    QAbstractButton* entry = rail->findChildren<QAbstractButton*>(QStringLiteral("navRailButton")).at(3);
    ASSERT_FALSE(entry->toolTip().isEmpty());

    // The platform's own tooltip request does not show it.
    QHelpEvent early(QEvent::ToolTip, QPoint(10, 10), entry->mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(entry, &early);
    EXPECT_FALSE(QToolTip::isVisible());

    QTest::mouseMove(entry, QPoint(20, 20));
    EXPECT_FALSE(QToolTip::isVisible());
    ASSERT_TRUE(waitUntil([] { return QToolTip::isVisible(); }));
    EXPECT_EQ(QToolTip::text(), entry->toolTip());
}

// The pointer on the rail opens the floating panel over it: the entry now under the pointer is the
// panel's, and no rail label may show over it.
TEST_F(SidebarHintsTest, NoRailTooltipOverTheFloatingPanel)
{
    const auto view = shellOnAgenda(true, 800);
    HomeShell* shell = view->shell();
    QAbstractButton* entry = shell->findChild<NavigationRail*>(QStringLiteral("navigationRail"))
                                 ->findChildren<QAbstractButton*>(QStringLiteral("navRailButton"))
                                 .at(2);
    QTest::mouseMove(entry, QPoint(20, 20));
    ASSERT_TRUE(shell->isHoverExpanded());
    // What the platform sends the entry that had the pointer once its own delay has passed.
    QHelpEvent late(QEvent::ToolTip, QPoint(20, 20), entry->mapToGlobal(QPoint(20, 20)));
    QCoreApplication::sendEvent(entry, &late);
    // Its own delay has run out (or never started) once the entry's timer is idle.
    const QTimer* delay = entry->findChild<DelayedToolTip*>()->findChild<QTimer*>();
    ASSERT_TRUE(waitUntil([delay] { return !delay->isActive(); }));
    EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
}
