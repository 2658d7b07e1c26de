// The logged-in shell: navigation by window width, what each user sees in it, the module gate and the
// whole way from the login page into the shell with the development service behind it.

#include "app/oravela_app.h"
#include "app/router_view.h"
#include "core/api/http_client.h"
#include "core/api/http_interceptor.h"
#include "core/navigation/sidebar_collapsed_notifier.h"
#include "core/notifications/notifications_controller.h"
#include "core/routing/app_router.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_theme.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/page/page_header.h"
#include "features/auth/auth_screen_fixture.h"
#include "features/auth/impersonation_chip.h"
#include "features/auth/impersonation_strip.h"
#include "features/auth/login_screen.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/home/access_request_launcher.h"
#include "features/home/global_search_bar_button.h"
#include "features/home/home_shell.h"
#include "features/home/mobile_bottom_nav.h"
#include "features/home/module_access_gate.h"
#include "features/home/nav_tile.h"
#include "features/home/navigation_panel.h"
#include "features/home/navigation_rail.h"
#include "features/home/notifications_panel.h"
#include "features/home/shell_drawer.h"
#include "features/home/shell_duties.h"
#include "features/home/shell_hooks.h"
#include "features/home/shell_top_bar.h"
#include "features/home/sidebar_footer_actions.h"
#include "features/home/top_bar_brand.h"
#include "features/modules/module_placeholder_page.h"
#include "features/time_clock/time_clock_shortcut.h"

#include "dev_context.h"
#include "routes/routes.h"
#include "screenshot.h"
#include "widget_driver.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <qcoro/qcorotimer.h>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;

namespace {

QStringList tileLabels(NavigationPanel* panel)
{
    QStringList labels;
    for (NavTile* tile : panel->findChildren<NavTile*>(QStringLiteral("navTile")))
        labels.append(tile->item().label);
    return labels;
}

QString selectedTile(NavigationPanel* panel)
{
    for (NavTile* tile : panel->findChildren<NavTile*>(QStringLiteral("navTile"))) {
        if (tile->isSelected())
            return tile->item().label;
    }
    return {};
}

// The footer actions of a sidebar panel, in their order.
QStringList footerLabels(NavigationPanel* panel)
{
    QStringList labels;
    for (SidebarFooterCell* cell : panel->findChildren<SidebarFooterCell*>())
        labels.append(cell->text());
    return labels;
}

// Lays out what the last change asked for, so that a screenshot shows the final geometry.
void save(QWidget* view, const QString& name)
{
    settleLayouts();
    view->grab().save(QStringLiteral("/tmp/") + name + QStringLiteral(".png"));
    grabToPng(view, name);
}

QString shownTitle(QWidget* root)
{
    for (auto* page : root->findChildren<ModulePlaceholderPage*>()) {
        if (page->isVisible())
            return page->title();
    }
    // A built module shows its own page header.
    for (auto* header : root->findChildren<PageHeader*>()) {
        if (header->isVisible())
            return header->title();
    }
    return {};
}

// Counts the dashboard pages moved to another parent once built.
class DashboardMoves final : public QObject
{
public:
    int moves = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ParentChange && qobject_cast<DashboardScreen*>(watched))
            ++moves;
        return QObject::eventFilter(watched, event);
    }
};

class HomeShellTest : public AuthScreenTest
{
protected:
    AuthNotifier& signIn(const QJsonObject& user)
    {
        scope().read(appThemeProvider); // the program's look, for the screenshots
        AuthNotifier& session = auth();
        session.updateUser(user);
        return session;
    }
    AppRouter& router() { return scope().read(appRouterProvider); }
};

// A navigation the window's width has not shown yet is not made.
bool shown(const QWidget* navigation) { return navigation && navigation->isVisible(); }

QJsonObject ownerUser()
{
    QJsonObject user = sampleUser(1, 10, "Ana Souza");
    user.insert("role", "owner");
    user.remove("permissions");
    return user;
}

// A staff member with three modules.
QJsonObject receptionUser()
{
    QJsonObject user = sampleUser(1, 10, "Carla Mendes");
    user.insert("role", "staff");
    user.insert("modules", QJsonObject { { "pacientes", true }, { "agenda", true }, { "meu_perfil", true } });
    return user;
}

// The keys Tab reaches in the window, in order, each named by its class, name and text.
QStringList tabKeys(QWidget* window)
{
    QStringList keys;
    for (QWidget* next = window->nextInFocusChain(); next != window; next = next->nextInFocusChain()) {
        if (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible())
            continue;
        const auto* button = qobject_cast<const QAbstractButton*>(next);
        keys.append(QString::fromLatin1(next->metaObject()->className()) + u'#' + next->objectName() + u' '
            + (button ? button->text() : QString()));
    }
    return keys;
}

QJsonObject withSupportSession(QJsonObject user)
{
    user.insert("impersonation", QJsonObject { { "active", true } });
    return user;
}

// Notes the path of every GET the client sends, in the order it sends them.
class SentGets final : public HttpInterceptor
{
public:
    explicit SentGets(QStringList& paths)
        : m_paths(paths)
    {
    }

    QCoro::Task<ApiRequest> onRequest(ApiRequest request) override
    {
        if (request.verb == HttpVerb::Get)
            m_paths.append(request.path);
        co_return request;
    }
    bool hasFailurePhase() const override { return false; }

private:
    QStringList& m_paths;
};

} // namespace

TEST_F(HomeShellTest, SidebarRailAndBottomBarFollowTheWindowWidth)
{
    signIn(ownerUser());
    router().go("/agenda");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    auto* navPanel = shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
    auto* topBar = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"));
    auto* drawer = shell->findChild<ShellDrawer*>(QStringLiteral("shellDrawer"));

    EXPECT_TRUE(shown(navPanel));
    EXPECT_FALSE(shown(shell->findChild<NavigationRail*>(QStringLiteral("navigationRail"))));
    EXPECT_FALSE(shown(shell->findChild<MobileBottomNav*>(QStringLiteral("mobileBottomNav"))));
    EXPECT_TRUE(topBar->findChild<TopBarBrand*>(QStringLiteral("topBarLeadingLogo"))->isVisibleTo(shell));
    EXPECT_EQ(selectedTile(navPanel), u"Agenda");
    EXPECT_EQ(navPanel->sectionHeaders(),
        QStringList({ "Principal", "Operacional", "Comunicação", "Financeiro", "Gestão", "Sistema" }))
        << "the section titles as written";
    EXPECT_EQ(view.window()->windowTitle(), u"Agenda · Oravela");
    // Only actions that do something: the menu has no customiser yet.
    EXPECT_EQ(footerLabels(navPanel), QStringList({ "Sair", "Ajustar", "Reduzir" }));
    EXPECT_EQ(footerLabels(drawer->panel()), QStringList({ "Sair", "Ajustar" }));
    save(&view, "shell_wide_panel");

    scope().read(sidebarCollapsedProvider).setCollapsed(true);
    EXPECT_FALSE(navPanel->isVisible());
    auto* navRail = shell->findChild<NavigationRail*>(QStringLiteral("navigationRail"));
    EXPECT_TRUE(shown(navRail));
    save(&view, "shell_wide_rail");
    shell->setHoverExpanded(true);
    // The floating copy is made the first time it floats.
    auto* floatingPanel = shell->findChild<NavigationPanel*>(QStringLiteral("floatingNavigationPanel"));
    ASSERT_TRUE(floatingPanel);
    EXPECT_TRUE(floatingPanel->isVisible());
    EXPECT_EQ(footerLabels(floatingPanel), QStringList({ "Sair", "Ajustar", "Fixar" }));
    save(&view, "shell_rail_hover");
    shell->setHoverExpanded(false);

    view.resize(959, 800);
    EXPECT_FALSE(navPanel->isVisible());
    EXPECT_FALSE(navRail->isVisible());
    auto* bottomNav = shell->findChild<MobileBottomNav*>(QStringLiteral("mobileBottomNav"));
    ASSERT_TRUE(shown(bottomNav));
    EXPECT_EQ(bottomNav->labels(), QStringList({ "Dashboard", "Pacientes", "Agenda", "Estoque", "Menu" }));
    EXPECT_EQ(bottomNav->selectedIndex(), 2);
    save(&view, "shell_narrow");

    // The time-clock shortcut of the demo owner takes the width the narrow bar keeps for it.
    ASSERT_NE(topBar->timeClockShortcut(), nullptr);
    view.resize(379, 760);
    EXPECT_TRUE(topBar->timeClockShortcut()->isCompact()) << "no room for its label";
    view.resize(526, 760);
    EXPECT_EQ(topBar->findChild<TopBarBrand*>(QStringLiteral("topBarBrand"))->mark(), TopBarBrandMark::seal);
    EXPECT_FALSE(topBar->timeClockShortcut()->isCompact());
    view.resize(527, 760);
    EXPECT_EQ(topBar->findChild<TopBarBrand*>(QStringLiteral("topBarBrand"))->mark(), TopBarBrandMark::wordmark);
    QTest::mouseClick(
        bottomNav->findChildren<QAbstractButton*>(QStringLiteral("bottomNavDestination")).last(), Qt::LeftButton);
    EXPECT_TRUE(drawer->isVisible());
    save(&view, "shell_drawer");
    QTest::mouseClick(drawer->panel()->findChildren<NavTile*>(QStringLiteral("navTile")).at(3),
        Qt::LeftButton); // Pacientes
    EXPECT_FALSE(drawer->isVisible());
    EXPECT_EQ(router().current().location(), u"/pacientes");
    EXPECT_EQ(bottomNav->selectedIndex(), 1) << "the bottom bar follows the address";

    // The collapsed state lasts the whole run: back on a wide window the rail returns.
    view.resize(960, 800);
    EXPECT_TRUE(navRail->isVisible());
    QTest::mouseClick(navRail->findChild<QAbstractButton*>(QStringLiteral("navRailPin")), Qt::LeftButton);
    EXPECT_TRUE(navPanel->isVisible());
}

// The wide top bar's parts from left to right; from 1280 px the search bar and the quick slots are the bar's title,
// ahead of the actions, and the search icon leaves the actions. The time-clock shortcut keeps its label there.
TEST_F(HomeShellTest, TheWideTopBarShowsItsPartsInTheirOrder)
{
    signIn(ownerUser());
    router().go("/agenda");
    RouterView view;
    const struct
    {
        int width;
        QStringList order;
        bool searchIcon;
    } cases[] = {
        { 960,
            { "timeClock", "topBarBirthdays", "topBarUnitSwitcher", "globalSearchBarButton", "quickSlotButtons",
                "notificationsBell", "topBarSupport", "profilePill" },
            true },
        { 1100,
            { "timeClock", "topBarBirthdays", "topBarUnitSwitcher", "globalSearchBarButton", "quickSlotButtons",
                "notificationsBell", "topBarSupport", "profilePill" },
            true },
        { 1280,
            { "globalSearchBarButton", "topBarTitleDivider", "quickSlotButtons", "timeClock", "topBarBirthdays",
                "topBarUnitSwitcher", "notificationsBell", "topBarSupport", "profilePill" },
            false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        view.resize(c.width, 800);
        view.show();
        settleLayouts();
        auto* topBar = view.shell()->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"));
        ASSERT_NE(topBar->timeClockShortcut(), nullptr);
        EXPECT_FALSE(topBar->timeClockShortcut()->isCompact()) << "the label \"Ponto\" shows on wide bars";
        int lastX = -1;
        for (const QString& name : c.order) {
            QWidget* part = name == u"timeClock" ? topBar->timeClockShortcut() : topBar->findChild<QWidget*>(name);
            ASSERT_TRUE(part && part->isVisible()) << name.toStdString();
            const int x = part->mapTo(topBar, QPoint()).x();
            EXPECT_GT(x, lastX) << name.toStdString();
            lastX = x;
        }
        EXPECT_EQ(topBar->searchButton()->isCompact(), c.searchIcon);
        EXPECT_EQ(topBar->findChild<AppIconButton*>(QStringLiteral("topBarBirthdays"))->iconName(), u"cake");
        EXPECT_EQ(topBar->findChild<AppIconButton*>(QStringLiteral("topBarNewTask"))->iconName(), u"add_task");
        save(&view, QStringLiteral("shell_top_bar_%1").arg(c.width));
    }
}

// A window opened narrow makes its sidebar when it is first wide enough for it: in its place left of the page, with
// the menu and the page of that moment.
TEST_F(HomeShellTest, TheSidebarFirstShownAfterANarrowStartTakesItsPlaceFilled)
{
    signIn(ownerUser());
    router().go("/agenda");
    RouterView view;
    view.resize(959, 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    EXPECT_FALSE(shown(shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"))));

    router().go("/pacientes");
    view.resize(1280, 800);
    settleLayouts();
    auto* panel = shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
    ASSERT_TRUE(shown(panel));
    EXPECT_FALSE(shown(shell->findChild<MobileBottomNav*>(QStringLiteral("mobileBottomNav"))));
    EXPECT_EQ(selectedTile(panel), u"Pacientes");
    EXPECT_EQ(footerLabels(panel), QStringList({ "Sair", "Ajustar", "Reduzir" }));
    EXPECT_EQ(panel->mapTo(shell, QPoint()).x(), 0);
    EXPECT_GE(shell->page()->mapTo(shell, QPoint()).x(), panel->width()) << "the page beside the sidebar, not under it";
}

// The floating copy of the sidebar is filled only when it floats, with the entries and the page of that moment.
TEST_F(HomeShellTest, TheFloatingPanelShowsTheMenuOfTheMomentItFloats)
{
    AuthNotifier& session = signIn(receptionUser());
    router().go("/agenda");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    auto* panel = shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
    const QStringList receptionEntries = tileLabels(panel);

    session.updateUser(ownerUser());
    router().go("/pacientes");
    ASSERT_NE(tileLabels(panel), receptionEntries) << "the owner sees more of the menu";
    scope().read(sidebarCollapsedProvider).setCollapsed(true);
    shell->setHoverExpanded(true);
    auto* floating = shell->findChild<NavigationPanel*>(QStringLiteral("floatingNavigationPanel"));
    ASSERT_TRUE(floating && floating->isVisible());
    EXPECT_EQ(tileLabels(floating), tileLabels(panel));
    EXPECT_EQ(selectedTile(floating), u"Pacientes");

    // Floating, it follows the moves like the others.
    router().go("/agenda");
    EXPECT_EQ(selectedTile(floating), u"Agenda");
}

// Each navigation is filled as it shows: one hidden while the menu and the page changed shows them when it comes.
TEST_F(HomeShellTest, ANavigationHiddenWhileTheMenuChangedShowsItWhenItComes)
{
    AuthNotifier& session = signIn(receptionUser());
    router().go("/agenda");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    auto* panel = shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
    auto* drawer = shell->findChild<ShellDrawer*>(QStringLiteral("shellDrawer"));
    const QStringList receptionEntries = tileLabels(panel);

    view.resize(959, 800);
    auto* bottomNav = shell->findChild<MobileBottomNav*>(QStringLiteral("mobileBottomNav"));
    ASSERT_TRUE(shown(bottomNav));
    session.updateUser(ownerUser());
    router().go("/pacientes");
    EXPECT_EQ(bottomNav->selectedIndex(), 1);
    QTest::mouseClick(
        bottomNav->findChildren<QAbstractButton*>(QStringLiteral("bottomNavDestination")).last(), Qt::LeftButton);
    ASSERT_TRUE(drawer->isVisible());
    const QStringList ownerEntries = tileLabels(drawer->panel());
    ASSERT_NE(ownerEntries, receptionEntries) << "the owner sees more of the menu";
    EXPECT_EQ(selectedTile(drawer->panel()), u"Pacientes");
    drawer->close();

    view.resize(1280, 800);
    EXPECT_EQ(tileLabels(panel), ownerEntries);
    EXPECT_EQ(selectedTile(panel), u"Pacientes");
    scope().read(sidebarCollapsedProvider).setCollapsed(true);
    auto* rail = shell->findChild<NavigationRail*>(QStringLiteral("navigationRail"));
    ASSERT_TRUE(rail->isVisible());
    EXPECT_EQ(rail->findChildren<QAbstractButton*>(QStringLiteral("navRailButton")).size(), ownerEntries.size());
}

// The support session's chip (top bar, wide) and strip (under the bar, narrow) of a session opened after the shell
// show as in a shell made during the session, with their keys in the same Tab places; the strip keeps to the
// window's width when the user changes again.
TEST_F(HomeShellTest, ASupportSessionOpenedInAShellShowsAsInOneMadeDuringIt)
{
    AuthNotifier& session = signIn(withSupportSession(ownerUser()));
    router().go("/agenda");
    const int widths[2] = { 500, 1280 };
    QStringList madeDuring[2];
    {
        RouterView view;
        view.resize(widths[0], 800);
        view.show();
        for (int i = 0; i < 2; ++i) {
            view.resize(widths[i], 800);
            madeDuring[i] = tabKeys(view.window());
        }
    }
    session.updateUser(ownerUser());
    RouterView view;
    view.resize(widths[0], 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    session.updateUser(withSupportSession(ownerUser()));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(widths[i]);
        view.resize(widths[i], 800);
        const auto* chip = shell->findChild<ImpersonationChip*>();
        ASSERT_TRUE(chip);
        EXPECT_EQ(chip->isVisible(), widths[i] >= 600);
        const auto* strip = shell->findChild<ImpersonationStrip*>();
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->isVisible(), widths[i] < 600);
        EXPECT_EQ(tabKeys(view.window()).join(u'\n').toStdString(), madeDuring[i].join(u'\n').toStdString());
    }
    EXPECT_TRUE(madeDuring[0].contains(u"oravela::SupportSessionButton# Encerrar"));
    EXPECT_TRUE(madeDuring[1].contains(u"oravela::SupportSessionButton#impersonationEnd Encerrar"));

    session.updateUser(withSupportSession(receptionUser()));
    EXPECT_FALSE(shell->findChild<ImpersonationStrip*>()->isVisible()) << "the wide window keeps the strip hidden";
    EXPECT_TRUE(shell->findChild<ImpersonationChip*>()->isVisible());
}

TEST_F(HomeShellTest, ThePunchReminderWaitsForAQuietShell)
{
    AuthNotifier& session = signIn(ownerUser());
    router().go("/agenda");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    auto* topBar = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"));
    ASSERT_NE(topBar->timeClockShortcut(), nullptr) << "an owner without a permission list has the shortcut";
    EXPECT_TRUE(shell->duties()->mayRemindToPunch());
    router().go("/ponto/configuracoes");
    EXPECT_FALSE(shell->duties()->mayRemindToPunch()) << "the time clock's own pages";
    router().go("/agenda");
    QJsonObject support = session.user().value_or(QJsonObject());
    support.insert("impersonation", QJsonObject { { "active", true } });
    session.updateUser(support);
    EXPECT_FALSE(shell->duties()->mayRemindToPunch()) << "a support session is never reminded";

    QJsonObject member = sampleUser(1, 10, "Ana Souza");
    member.insert("permissions", QJsonArray { "agenda.read" });
    session.updateUser(member);
    EXPECT_EQ(topBar->timeClockShortcut(), nullptr) << "without ponto.read no shortcut";
}

// The top bar offers the month's birthdays on wide windows and support at every width, saying "Fechar suporte"
// while the chat is open; on a narrow window an open side panel takes the whole body instead of squeezing
// the page; a support session between 960 and 1280 px keeps the bar to what it needs.
TEST_F(HomeShellTest, TheTopBarsBirthdaysAndSupportAndTheSidePanelsOnNarrowWindows)
{
    AuthNotifier& session = signIn(ownerUser());
    router().go("/agenda");
    RouterView view;
    // The program's own hook opens the dialog; this one counts.
    int birthdays = 0;
    scope().read(shellHooksProvider).birthdays = [&birthdays](QWidget*) { ++birthdays; };
    view.resize(1280, 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    auto* topBar = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"));
    ASSERT_TRUE(topBar->birthdaysButton()->isVisible());
    EXPECT_EQ(topBar->birthdaysButton()->toolTip(), QString::fromUtf8("Aniversariantes do mês"));
    QTest::mouseClick(topBar->birthdaysButton(), Qt::LeftButton);
    EXPECT_EQ(birthdays, 1);

    view.resize(720, 800);
    AppIconButton* support = topBar->supportButton();
    EXPECT_TRUE(support->isVisible()) << "support at every width";
    EXPECT_FALSE(topBar->birthdaysButton()->isVisible());
    QWidget* pageColumn = shell->findChild<QWidget*>(QStringLiteral("shellPageColumn"));
    scope().read(notificationsProvider).open();
    QWidget* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = shell->findChild<QWidget*>(QStringLiteral("notificationsPanel"));
        return panel && panel->isVisible() && !pageColumn->isVisible();
    }));
    settleLayouts();
    EXPECT_EQ(panel->width(), shell->width()) << "the panel covers the body";
    save(&view, "shell_narrow_notifications");
    // Support takes the notifications' place, and says how to close it.
    EXPECT_EQ(support->iconName(), u"headset_outlined") << "an outlined headset while the chat is closed";
    QTest::mouseClick(support, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return support->toolTip() == u"Fechar suporte"; }));
    EXPECT_EQ(support->iconName(), u"headset") << "a filled one while it is open";
    EXPECT_EQ(support->iconColor(), currentAccent().primary);
    EXPECT_FALSE(scope().read(notificationsProvider).isOpen());
    ASSERT_TRUE(waitUntil([&] { return !panel->isVisible() && !pageColumn->isVisible(); }));
    QTest::mouseClick(support, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return support->toolTip() == u"Suporte" && pageColumn->isVisible(); }));

    // Back on a wide window the panel stands beside the page again.
    view.resize(1280, 800);
    scope().read(notificationsProvider).open();
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && pageColumn->isVisible(); }));
    settleLayouts();
    EXPECT_EQ(panel->width(), NotificationsPanel::panelWidth);
    scope().read(notificationsProvider).close();

    // A support session between 960 and 1280 px keeps the bar to what it needs.
    view.resize(1100, 800);
    session.updateUser(withSupportSession(session.user().value_or(QJsonObject())));
    ASSERT_TRUE(waitUntil([&] { return !topBar->birthdaysButton()->isVisible(); }));
    EXPECT_FALSE(topBar->findChild<QWidget*>(QStringLiteral("quickSlotButtons"))->isVisible());
    if (topBar->timeClockShortcut()) {
        EXPECT_FALSE(topBar->timeClockShortcut()->isVisible());
    }
    save(&view, "shell_support_session_compact");
}

TEST_F(HomeShellTest, SidebarShowsOnlyWhatTheUserMaySeeAndTheGateRefusesTheRest)
{
    const QJsonObject reception = receptionUser();
    AuthNotifier& session = signIn(reception);
    router().go("/financeiro");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    HomeShell* shell = view.shell();
    ASSERT_TRUE(shell);
    EXPECT_EQ(tileLabels(shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"))),
        QStringList({ "Dashboard", "Copiloto", "Pacientes", "Agenda", "Tarefas", "CRM", "WhatsApp", "Financeiro",
            "Recebimentos", "Contestações", "Fiscal", "Estoque", "Ponto", "Meu Perfil", "Configurações" }));
    view.resize(959, 800);
    auto* bottomNav = shell->findChild<MobileBottomNav*>(QStringLiteral("mobileBottomNav"));
    ASSERT_TRUE(shown(bottomNav));
    EXPECT_EQ(bottomNav->labels(), QStringList({ "Dashboard", "Pacientes", "Agenda", "Estoque", "Menu" }));
    view.resize(1280, 800);

    auto* gate = shell->findChild<ModuleAccessGate*>();
    ASSERT_TRUE(gate);
    EXPECT_EQ(view.page(), gate) << "a refused page is not built: the gate stands for it";
    EXPECT_EQ(gate->child(), nullptr);
    EXPECT_FALSE(gate->isShowingChild());
    EXPECT_TRUE(shows(&view, "Você não tem permissão para acessar esta área (Financeiro)."));
    settleLayouts();
    const std::vector<RecordedRequest> asked = service().requests();
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const RecordedRequest& request) {
        return request.path.startsWith(u"/v1/financial");
    })) << "nothing of a refused page is asked";
    save(&view, "shell_access_denied");

    // Access granted while the page is open: the page replaces the refusal.
    QJsonObject granted = reception;
    QJsonObject modules = granted.value("modules").toObject();
    modules.insert("financeiro", true);
    granted.insert("modules", modules);
    session.updateUser(granted);
    EXPECT_TRUE(gate->isShowingChild());
    ASSERT_TRUE(gate->child());
    EXPECT_EQ(gate->child()->parentWidget(), gate) << "the page is built inside its gate, never moved";

    // "Voltar" on a refusal reached directly (nothing to pop) leads home.
    session.updateUser(reception);
    router().go("/estoque");
    ASSERT_TRUE(waitUntil([&] { return button(&view, "Voltar") != nullptr; }));
    click(&view, "Voltar");
    EXPECT_EQ(router().current().location(), u"/dashboard");
}

// Access is asked for from the refusal only where a module can be requested, and for that module.
TEST_F(HomeShellTest, TheRefusalOffersAnAccessRequestOnlyForRequestableModules)
{
    signIn(receptionUser());
    QStringList asked;
    scope()
        .read(accessRequestLauncherProvider)
        .install([&asked](QWidget*, const QString& key, const QString& label) -> QCoro::Task<> {
            asked.append(key + u'|' + label);
            co_return;
        });
    router().go("/relatorios");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return button(&view, "Voltar") != nullptr; }));
    EXPECT_EQ(button(&view, "Solicitar acesso"), nullptr) << "reports cannot be requested";

    router().go("/financeiro");
    ASSERT_TRUE(waitUntil([&] { return button(&view, "Solicitar acesso") != nullptr; }));
    EXPECT_EQ(button(&view, "Solicitar acesso")->property("variant"), "filled");
    EXPECT_FALSE(button(&view, "Solicitar acesso")->icon().isNull()) << "the open padlock";
    EXPECT_FALSE(button(&view, "Voltar")->property("variant").isValid()) << "outlined";
    click(&view, "Solicitar acesso");
    EXPECT_EQ(asked, QStringList { "financeiro|Financeiro" });
}

// The dialogs observer belongs to the scope and outlives the view that gave it the router: once the view is
// gone, a navigation asked through the observer goes nowhere.
// The request reads its approvers before its dialog opens: a double click, or a second press while it reads or
// while the dialog is open, asks once; the button is back once the request is over.
TEST_F(HomeShellTest, ADoubleClickOnSolicitarAcessoAsksOnce)
{
    signIn(receptionUser());
    int asked = 0;
    scope()
        .read(accessRequestLauncherProvider)
        .install([&asked](QWidget*, const QString&, const QString&) -> QCoro::Task<> {
            ++asked;
            co_await QCoro::sleepFor(std::chrono::milliseconds(3500));
        });
    router().go("/financeiro");
    RouterView view;
    view.resize(1280, 800);
    view.show();
    ASSERT_TRUE(waitUntil([&] { return button(&view, "Solicitar acesso") != nullptr; }));
    QAbstractButton* request = button(&view, "Solicitar acesso");
    doubleClickAt(request, request->rect().center());
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(request->isEnabled()) << "off while the request is under way";
    EXPECT_TRUE(waitUntil([&] { return request->isEnabled(); }));
    EXPECT_EQ(asked, 1);
}

TEST_F(HomeShellTest, ClosingDialogsAfterTheViewIsGoneNavigatesNowhere)
{
    signIn(ownerUser());
    router().go("/agenda");
    auto view = std::make_unique<RouterView>();
    goClosingModals("/pacientes");
    EXPECT_EQ(router().current().location(), u"/pacientes");

    view.reset();
    goClosingModals("/financeiro");
    EXPECT_EQ(router().current().location(), u"/pacientes");
}

// The program's root with the development service: log in, land in the shell, move with the sidebar.
TEST_F(HomeShellTest, LoginLandsInTheShellAndTheSidebarChangesThePage)
{
    // The development service answers every call, the fixture's auth answers included.
    service().clearRoutes();
    dev::DevContext context { service() };
    dev::registerAllRoutes(context);
    OravelaApp app;
    app.resize(1366, 860);
    app.show();
    ASSERT_TRUE(waitUntil([&] { return app.isShowingRoutedContent(); }));
    auto* view = qobject_cast<RouterView*>(app.routedContent());
    ASSERT_TRUE(view);
    ASSERT_TRUE(qobject_cast<LoginScreen*>(view->page()));

    type(field(&app, "E-mail"), "demo@oravela.dev");
    type(field(&app, "Senha"), "demo1234");
    click(&app, "Entrar");
    ASSERT_TRUE(waitUntil([&] { return view->shell() != nullptr && view->shell()->isVisible(); }));
    EXPECT_EQ(router().current().location(), u"/dashboard");
    HomeShell* shell = view->shell();
    auto* navPanel = shell->findChild<NavigationPanel*>(QStringLiteral("shellNavigationPanel"));
    // The demo owner has two clinics: the page comes once she has said which one to open.
    QDialog* chooser = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        chooser = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return chooser && chooser->objectName() == u"chooseClinicDialog";
    }));
    ASSERT_TRUE(click(chooser, QStringLiteral("Clínica Demonstração")));
    ASSERT_TRUE(waitUntil([&] { return shownTitle(shell) == u"Dashboard"; }));

    NavTile* agenda = nullptr;
    for (NavTile* tile : navPanel->findChildren<NavTile*>(QStringLiteral("navTile")))
        agenda = tile->item().label == u"Agenda" ? tile : agenda;
    ASSERT_TRUE(agenda);
    QTest::mouseClick(agenda, Qt::LeftButton);
    EXPECT_EQ(router().current().location(), u"/agenda");
    ASSERT_TRUE(waitUntil([&] { return shownTitle(shell) == u"Agenda"; }));
    EXPECT_EQ(selectedTile(navPanel), u"Agenda");
    settleLayouts();
    EXPECT_TRUE(navPanel->findChildren<NavTile*>(QStringLiteral("navTile")).first()->isVisible());
    EXPECT_GT(navPanel->findChildren<NavTile*>(QStringLiteral("navTile")).first()->height(), 30);
    EXPECT_EQ(app.window()->windowTitle(), u"Agenda · Oravela");
    save(&app, "shell_e2e_agenda");

    // A deferred page opens the same way.
    QTest::mouseClick(navPanel->findChildren<NavTile*>(QStringLiteral("navTile")).at(14),
        Qt::LeftButton); // Estoque
    ASSERT_TRUE(waitUntil([&] { return shownTitle(shell) == u"Estoque"; }));
}

// The first page of a session is built inside the shell, where it stays (a page moved in is styled all over
// again), and its loads, begun before the shell, go out once.
TEST_F(HomeShellTest, TheFirstPageIsBuiltInItsPlaceAndLoadsOnce)
{
    signIn(ownerUser());
    router().go("/dashboard");
    DashboardMoves moved;
    qApp->installEventFilter(&moved);
    RouterView view;
    view.resize(1280, 800);
    view.show();
    auto* dashboard = view.findChild<DashboardScreen*>();
    ASSERT_TRUE(dashboard);
    ASSERT_TRUE(waitUntil([&] { return !dashboard->state().isLoading(); }));
    settleLayouts();
    qApp->removeEventFilter(&moved);
    EXPECT_EQ(moved.moves, 0);
    EXPECT_TRUE(view.shell()->isAncestorOf(dashboard));
    for (const char* path : { "/v1/dashboard/overview", "/v1/dashboard/alerts", "/v1/experience/campaigns",
             "/v1/treatment-plans/final-stretch" })
        EXPECT_EQ(service().requestsTo("GET", QString::fromLatin1(path)).size(), 1U) << path;
}

// A stored session asks for the clinic's settings, which give the home page its welcome line, before that page is
// built and its loads go out: the answer comes in with theirs instead of after the page is drawn.
TEST_F(HomeShellTest, ARestoredSessionAsksForTheClinicSettingsBeforeItsFirstPage)
{
    service().clearRoutes();
    dev::DevContext context { service() };
    dev::registerAllRoutes(context);
    const QJsonObject signedIn = waitForTask(api().login("demo@oravela.dev", "demo1234"));
    const QJsonObject user = signedIn.value("user").toObject();
    seedSession(signedIn.value("token").toString(), user.value("current_tenant_id").toVariant().toString(),
        user.value("current_unit_id").toVariant().toString());
    QStringList sent;
    scope().read(httpClientProvider).addInterceptor(std::make_unique<SentGets>(sent));

    OravelaApp app;
    app.resize(1366, 860);
    app.show();
    ASSERT_TRUE(waitUntil([&] {
        const auto* dashboard = app.findChild<DashboardScreen*>();
        return dashboard && !dashboard->state().isLoading();
    }));
    const qsizetype settings = sent.indexOf(QStringLiteral("/v1/settings/organization"));
    ASSERT_GE(settings, 0) << sent.join(u' ').toStdString();
    for (const char* load : { "/v1/dashboard/layout", "/v1/dashboard/overview", "/v1/quick-slots" })
        EXPECT_LT(settings, sent.indexOf(QString::fromLatin1(load))) << load << ' ' << sent.join(u' ').toStdString();
    EXPECT_EQ(sent.count(QStringLiteral("/v1/settings/organization")), 1);
}
