// The shell from the keyboard: every control Tab reaches shows that it has the focus, Enter opens what
// Space opens, and Esc closes the drawer of narrow windows.

#include "app/router_view.h"
#include "core/navigation/sidebar_collapsed_notifier.h"
#include "core/notifications/notifications_controller.h"
#include "core/routing/app_router.h"
#include "core/theme/app_theme.h"
#include "core/widgets/navigation/scroll_more_hint.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/unit_switcher.h"
#include "features/home/global_search_palette.h"
#include "features/home/home_shell.h"
#include "features/home/mobile_bottom_nav.h"
#include "features/home/nav_tile.h"
#include "features/home/navigation_panel.h"
#include "features/home/navigation_rail.h"
#include "features/home/notifications_panel.h"
#include "features/home/shell_drawer.h"
#include "features/home/shell_top_bar.h"
#include "features/home/sidebar_footer_actions.h"
#include "features/team_chat/support_chat_controller.h"

#include "keyboard_focus.h"
#include "screenshot.h"
#include "wait_for.h"

using namespace oravela;
using namespace oravela::tests;

namespace {

// Presses Tab until the focus is on the visible control named `name` (its accessible name); false when Tab
// never gets there.
bool tabTo(QWidget* window, const QString& name)
{
    for (int i = 0; i < 80; ++i) {
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(from, Qt::Key_Tab);
        const QWidget* now = QApplication::focusWidget();
        if (now && now->accessibleName() == name && now->isVisible())
            return true;
    }
    return false;
}

class ShellKeyboardTest : public AuthScreenTest
{
protected:
    void signIn()
    {
        scope().read(appThemeProvider);
        QJsonObject user = sampleUser(1, 10, "Ana Souza");
        user.insert("role", "owner");
        user.remove("permissions");
        auth().updateUser(user);
    }
    AppRouter& router() { return scope().read(appRouterProvider); }

    struct NarrowShell
    {
        std::unique_ptr<RouterView> view;
        ShellDrawer* drawer = nullptr;
        QWidget* menu = nullptr; // the bottom bar's "Menu", which opened it
    };
    // A narrow shell on "/agenda" whose drawer was opened from the keyboard: Tab to "Menu", then Enter.
    void openDrawerFromKeyboard(NarrowShell& narrow)
    {
        signIn();
        router().go("/agenda");
        narrow.view = shellView(420, 760);
        narrow.drawer = narrow.view->shell()->findChild<ShellDrawer*>(QStringLiteral("shellDrawer"));
        ASSERT_TRUE(narrow.drawer);
        ASSERT_TRUE(tabTo(narrow.view.get(), "Menu"));
        narrow.menu = QApplication::focusWidget();
        QTest::keyClick(narrow.menu, Qt::Key_Enter);
        ASSERT_TRUE(narrow.drawer->isVisible());
    }

    // The shell on a window of this size, active so that it takes the keyboard.
    std::unique_ptr<RouterView> shellView(int width, int height)
    {
        auto view = std::make_unique<RouterView>();
        showScreen(*view);
        view->resize(width, height);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return view;
    }
};

// A navigation the window's width has not shown yet is not made, and holds no control.
bool holds(const QWidget* navigation, const QWidget* stop) { return navigation && navigation->isAncestorOf(stop); }

} // namespace

TEST_F(ShellKeyboardTest, EveryStopOfTheShellShowsTheFocus)
{
    signIn();
    router().go("/agenda");
    const struct
    {
        const char* name;
        int width;
        bool collapsed;
        int atLeast;
    } layouts[] = {
        { "panel", 1280, false, 20 },
        { "rail", 1280, true, 20 },
        { "bottom bar", 800, false, 5 },
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        scope().read(sidebarCollapsedProvider).setCollapsed(layout.collapsed);
        auto view = shellView(layout.width, 800);
        HomeShell* shell = view->shell();
        ASSERT_TRUE(shell);
        const QList<QWidget*> stops = tabStops(view.get());
        int navigation = 0;
        for (QWidget* stop : stops) {
            const bool inShell = holds(shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar")), stop)
                || holds(shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel")), stop)
                || holds(shell->findChild<NavigationRail*>(QStringLiteral("navigationRail")), stop)
                || holds(shell->findChild<MobileBottomNav*>(QStringLiteral("mobileBottomNav")), stop);
            if (!inShell)
                continue;
            ++navigation;
            EXPECT_TRUE(showsFocus(stop)) << describe(stop).toStdString();
        }
        EXPECT_GE(navigation, layout.atLeast);
    }
    scope().read(sidebarCollapsedProvider).setCollapsed(true);
    auto view = shellView(1280, 800);
    ASSERT_TRUE(tabTo(view.get(), "Fixar menu expandido"));
    grabToPng(view.get(), "shell_rail_pin_focused");
}

// Tab reads the sidebar as the eye does: the entries top to bottom, then the hint and the footer under them.
TEST_F(ShellKeyboardTest, TabReadsTheSidebarTopToBottom)
{
    signIn();
    router().go("/agenda");
    for (const bool collapsed : { false, true }) {
        SCOPED_TRACE(collapsed ? "rail" : "panel");
        scope().read(sidebarCollapsedProvider).setCollapsed(collapsed);
        auto view = shellView(1280, 800);
        HomeShell* shell = view->shell();
        auto* rail = shell->findChild<NavigationRail*>(QStringLiteral("navigationRail"));
        auto* panel = shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
        QWidget* sidebar = collapsed ? static_cast<QWidget*>(rail) : panel;
        QList<QWidget*> inSidebar;
        for (QWidget* stop : tabStops(view.get())) {
            if (sidebar->isAncestorOf(stop))
                inSidebar.append(stop);
        }
        QList<QWidget*> expected;
        if (collapsed) {
            for (QAbstractButton* entry : rail->findChildren<QAbstractButton*>(QStringLiteral("navRailButton")))
                expected.append(entry);
        } else {
            for (NavTile* tile : panel->findChildren<NavTile*>(QStringLiteral("navTile")))
                expected.append(tile);
        }
        // The hint goes once the last entry is scrolled into view, so Tab may not find it there.
        QWidget* hint = sidebar->findChild<ScrollMoreHint*>()->hintButton();
        if (inSidebar.contains(hint))
            expected.append(hint);
        if (collapsed)
            expected.append(rail->findChild<QAbstractButton*>(QStringLiteral("navRailPin")));
        else
            for (SidebarFooterCell* cell : sidebar->findChildren<SidebarFooterCell*>())
                expected.append(cell);
        EXPECT_EQ(inSidebar, expected);
    }
}

// The panel floating over the page from the rail takes Tab right after the rail's own keys, as the eye reads it.
TEST_F(ShellKeyboardTest, TheFloatingPanelTakesTabRightAfterTheRail)
{
    signIn();
    router().go("/agenda");
    scope().read(sidebarCollapsedProvider).setCollapsed(true);
    auto view = shellView(1280, 800);
    HomeShell* shell = view->shell();
    ASSERT_TRUE(tabTo(view.get(), "Fixar menu expandido"));
    QWidget* pin = QApplication::focusWidget();
    shell->setHoverExpanded(true);
    auto* floating = shell->findChild<NavigationPanel*>(QStringLiteral("floatingNavigationPanel"));
    ASSERT_TRUE(floating && floating->isVisible());
    pin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pin, Qt::Key_Tab);
    QWidget* next = QApplication::focusWidget();
    ASSERT_TRUE(next);
    EXPECT_TRUE(floating->isAncestorOf(next)) << describe(next).toStdString();
}

// A shell made while the panel is open (a new sign-in in the same session) shows it from the start.
TEST_F(ShellKeyboardTest, APanelOpenBeforeTheShellIsMadeShowsWithIt)
{
    signIn();
    router().go("/agenda");
    scope().read(notificationsProvider).open();
    auto view = shellView(1280, 800);
    auto* notifications = view->findChild<NotificationsPanel*>(QStringLiteral("notificationsPanel"));
    ASSERT_TRUE(notifications);
    EXPECT_TRUE(notifications->isVisible());
}

// The notifications panel, made when it first opens, takes Tab where it stands in the shell: after the top bar's
// keys, before the sidebar's and the page's.
TEST_F(ShellKeyboardTest, TheNotificationsPanelTakesTabAfterTheTopBarBeforeTheSidebarAndThePage)
{
    signIn();
    router().go("/agenda");
    auto view = shellView(1280, 800);
    EXPECT_EQ(view->findChild<NotificationsPanel*>(), nullptr);
    scope().read(notificationsProvider).open();
    auto* notifications = view->findChild<NotificationsPanel*>(QStringLiteral("notificationsPanel"));
    ASSERT_TRUE(notifications && notifications->isVisible());
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    const QList<QWidget*> stops = tabStops(view.get());
    const auto inPanel = [&](const QWidget* stop) { return notifications->isAncestorOf(stop); };
    const auto first = std::find_if(stops.cbegin(), stops.cend(), inPanel);
    ASSERT_NE(first, stops.cend());
    ASSERT_NE(first, stops.cbegin());
    EXPECT_TRUE(view->findChild<ShellTopBar*>()->isAncestorOf(*(first - 1))) << describe(*(first - 1)).toStdString();
    const auto last = std::find_if(stops.crbegin(), stops.crend(), inPanel).base() - 1;
    const QWidget* sidebar = view->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
    const QWidget* page = view->shell()->page();
    int later = 0;
    for (auto stop = stops.cbegin(); stop != stops.cend(); ++stop) {
        if (!holds(sidebar, *stop) && !holds(page, *stop))
            continue;
        EXPECT_GT(stop - last, 0) << describe(*stop).toStdString();
        ++later;
    }
    EXPECT_GT(later, 5);
}

// Tab crosses the top bar from left to right, the parts made after the rest of the window (the unit switcher, the
// time-clock shortcut) included, whether the search and the quick slots stand among the actions or in the title.
TEST_F(ShellKeyboardTest, TheTopBarsKeysFollowItsPartsFromLeftToRight)
{
    signIn();
    router().go("/agenda");
    for (const int width : { 1100, 1280, 1366 }) {
        SCOPED_TRACE(width);
        auto view = shellView(width, 800);
        auto* topBar = view->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"));
        auto* units = topBar->findChild<UnitSwitcher*>(QStringLiteral("topBarUnitSwitcher"));
        ASSERT_TRUE(units && units->isVisible());
        if (QApplication::focusWidget())
            QApplication::focusWidget()->clearFocus();
        QList<QWidget*> inBar;
        for (QWidget* stop : tabStops(view.get())) {
            if (topBar->isAncestorOf(stop))
                inBar.append(stop);
        }
        ASSERT_GE(inBar.size(), 6);
        EXPECT_TRUE(inBar.contains(units));
        for (qsizetype i = 1; i < inBar.size(); ++i) {
            EXPECT_LT(inBar[i - 1]->mapTo(topBar, QPoint()).x(), inBar[i]->mapTo(topBar, QPoint()).x())
                << describe(inBar[i - 1]).toStdString() << " before " << describe(inBar[i]).toStdString();
        }
    }
}

TEST_F(ShellKeyboardTest, EnterOpensTheFocusedEntry)
{
    signIn();
    const struct
    {
        const char* name;
        int width;
        bool collapsed;
    } layouts[] = {
        { "panel", 1280, false },
        { "rail", 1280, true },
        { "bottom bar", 800, false },
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.name);
        router().go("/agenda");
        scope().read(sidebarCollapsedProvider).setCollapsed(layout.collapsed);
        auto view = shellView(layout.width, 800);
        ASSERT_TRUE(tabTo(view.get(), "Pacientes"));
        if (QString::fromLatin1(layout.name) == u"panel")
            grabToPng(view.get(), "shell_panel_entry_focused");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(router().current().location(), u"/pacientes");
    }
}

// The top bar's buttons answer Enter as they answer Space: the bell, the support and the search.
TEST_F(ShellKeyboardTest, EnterPressesTheTopBarsButtons)
{
    signIn();
    router().go("/agenda");
    auto view = shellView(1100, 800);
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    ASSERT_TRUE(tabTo(view.get(), "Buscar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    GlobalSearchPalette* palette = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        palette = view->window()->findChild<GlobalSearchPalette*>();
        return palette && palette->isVisible();
    }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_FALSE(palette->isVisible());
    ASSERT_TRUE(tabTo(view.get(), "Notificações"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(scope().read(notificationsProvider).isOpen());
    ASSERT_TRUE(tabTo(view.get(), "Suporte"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_TRUE(scope().read(supportChatProvider).isOpen());
}

TEST_F(ShellKeyboardTest, TheDrawerTakesTheKeyboardAndEscClosesIt)
{
    NarrowShell narrow;
    ASSERT_NO_FATAL_FAILURE(openDrawerFromKeyboard(narrow));
    HomeShell* shell = narrow.view->shell();
    ShellDrawer* shellDrawer = narrow.drawer;
    QWidget* menu = narrow.menu;
    RouterView* view = narrow.view.get();

    // Tab runs through the drawer's controls, each showing the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(shellDrawer->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* entry = QApplication::focusWidget();
    ASSERT_TRUE(shellDrawer->isAncestorOf(entry));
    EXPECT_TRUE(showsFocus(entry)) << describe(entry).toStdString();
    grabToPng(view, "shell_drawer_keyboard");

    QTest::keyClick(entry, Qt::Key_Escape);
    EXPECT_FALSE(shellDrawer->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), menu);
    EXPECT_EQ(router().current().location(), u"/agenda");

    // Opened with the mouse, Esc closes it all the same.
    QTest::mouseClick(shell->findChild<MobileBottomNav*>(QStringLiteral("mobileBottomNav"))
                          ->findChildren<QAbstractButton*>(QStringLiteral("bottomNavDestination"))
                          .last(),
        Qt::LeftButton);
    ASSERT_TRUE(shellDrawer->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(shellDrawer->isVisible());
}

// The open drawer lies over the whole shell: Tab and Shift+Tab go round its own controls, never to the page under it.
TEST_F(ShellKeyboardTest, TabGoesRoundTheOpenDrawer)
{
    NarrowShell narrow;
    ASSERT_NO_FATAL_FAILURE(openDrawerFromKeyboard(narrow));
    const ShellDrawer* shellDrawer = narrow.drawer;
    QList<QWidget*> reached;
    for (const Qt::KeyboardModifier direction : { Qt::NoModifier, Qt::ShiftModifier }) {
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, direction);
            QWidget* now = QApplication::focusWidget();
            ASSERT_TRUE(now);
            ASSERT_TRUE(shellDrawer->isAncestorOf(now)) << i << " " << describe(now).toStdString();
            if (!reached.contains(now))
                reached.append(now);
        }
    }
    EXPECT_GT(reached.size(), 5) << "its entries and footer";
}
