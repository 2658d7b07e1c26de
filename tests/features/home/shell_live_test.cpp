// The live parts of the logged-in shell with the development service behind it: the bell and its panel,
// where a notification may lead, the search palette driven from the keyboard, the presence heartbeat and
// the logout that asks before unsaved work is dropped.

#include "app/router_view.h"
#include "core/api/api_call_log.h"
#include "core/auth/auth_notifier.h"
#include "core/desktop/desktop_service.h"
#include "core/geo/geo_facility.h"
#include "core/notifications/notifications_controller.h"
#include "core/routing/app_router.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/state/unsaved_work_registry.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/dashboard/screens/dashboard_screen.h"
#include "features/home/global_search_palette.h"
#include "features/home/home_shell.h"
#include "features/home/notification_row.h"
#include "features/home/notification_tap.h"
#include "features/home/notifications_bell.h"
#include "features/home/notifications_panel.h"
#include "features/home/palette_row_button.h"
#include "features/home/shell_duties.h"
#include "features/home/shell_top_bar.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/support_chat_opener.h"
#include "features/team_chat/team_chat_conversations_controller.h"

#include "keyboard_focus.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <optional>
#include <stdexcept>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Remembers what would have opened in the system browser.
class RecordingDesktopService final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// Location already granted, at a fixed place.
class GrantedGeoFacility final : public GeoFacility
{
public:
    GeoPermission checkPermission() override { return GeoPermission::whileInUse; }
    QCoro::Task<GeoPermission> requestPermission() override { co_return GeoPermission::whileInUse; }
    QCoro::Task<GeoPosition> currentPosition(GeoAccuracy, std::chrono::milliseconds) override
    {
        ++reads;
        co_return GeoPosition { 12.3456, -45.6789 };
    }
    std::optional<GeoPosition> lastKnownPosition() override { return std::nullopt; }
    int reads = 0;
};

class ShellLiveTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        scope().overrideWith(geoFacilityProvider,
            [this](ProviderScope&) { return std::unique_ptr<GeoFacility>(std::make_unique<GrantedGeoFacility>()); });
    }

    HomeShell* showShell()
    {
        session();
        auto* view = show(new RouterView());
        // Active, so that the shell's shortcuts reach it.
        window().activateWindow();
        QApplication::setActiveWindow(&window());
        EXPECT_TRUE(waitUntil([&] { return view->shell() != nullptr; }));
        return view->shell();
    }
    // The shell once the dashboard's campaign news, which would take the focus (or lie over the palette) once it
    // shows, was answered; null when it never was.
    HomeShell* showShellWithoutNews()
    {
        answers().answerNext(QStringLiteral("dashboardWhatsNew"), true);
        HomeShell* shell = showShell();
        return waitUntil([&] { return !answers().hasPending(QStringLiteral("dashboardWhatsNew")); }) ? shell : nullptr;
    }
    // The notifications panel opened over that shell; null when it did not open.
    NotificationsPanel* openPanelOverQuietShell()
    {
        HomeShell* shell = showShellWithoutNews();
        return shell ? openNotifications(shell) : nullptr;
    }
    // Presses `key` on `control` once the keyboard's focus, which Tab gives it, is on it.
    static bool pressWithFocus(QWidget* control, Qt::Key key)
    {
        if (!(control->focusPolicy() & Qt::TabFocus))
            return false;
        control->setFocus(Qt::TabFocusReason);
        if (!waitUntil([&] { return control->hasFocus(); }))
            return false;
        QTest::keyClick(control, key);
        return true;
    }
    AppRouter& router() { return scope().read(appRouterProvider); }
    NotificationsController& notifications() { return scope().read(notificationsProvider); }
    GlobalSearchPalette* openPalette()
    {
        QTest::keyClick(&window(), Qt::Key_K, Qt::ControlModifier);
        auto* palette = window().findChild<GlobalSearchPalette*>();
        if (!palette || !palette->isVisible())
            throw std::runtime_error("the palette did not open");
        return palette;
    }
    int searches() { return int(service().requestsTo("GET", "/v1/search").size()); }
    // An editor outside the pages holding unsaved text; `discarded` counts its drops.
    void addUnsavedEditor(QObject& editor, int& discarded)
    {
        scope()
            .read(unsavedWorkProvider)
            .add(
                &editor, [] { return true; }, [&discarded] { ++discarded; });
    }
    static NotificationsBell* bellOf(const HomeShell* shell)
    {
        return shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"))
            ->findChild<NotificationsBell*>(QStringLiteral("notificationsBell"));
    }
    // Opens the notifications panel once the demo clinic's five notifications (two unread) are in.
    NotificationsPanel* openNotifications(const HomeShell* shell)
    {
        NotificationsBell* bell = bellOf(shell);
        EXPECT_TRUE(waitUntil([&] { return bell->shownBadge() == "2"; }));
        QTest::mouseClick(bell, Qt::LeftButton);
        auto* panel = shell->findChild<NotificationsPanel*>(QStringLiteral("notificationsPanel"));
        EXPECT_TRUE(waitUntil(
            [&] { return panel && panel->isVisible() && panel->findChildren<NotificationRow*>().size() == 5; }));
        return panel;
    }
    static NotificationRow* rowTitled(const NotificationsPanel* panel, const QString& title)
    {
        for (NotificationRow* row : panel->findChildren<NotificationRow*>()) {
            if (row->record().value("title").toString() == title)
                return row;
        }
        return nullptr;
    }

    ManualClock clock;
    RecordingDesktopService desktop;
};

TEST(NotificationsBellBadge, CountsUpToNinetyNine)
{
    EXPECT_EQ(NotificationsBell::badgeText(0), "");
    EXPECT_EQ(NotificationsBell::badgeText(1), "1");
    EXPECT_EQ(NotificationsBell::badgeText(99), "99");
    EXPECT_EQ(NotificationsBell::badgeText(100), "99+");
}

TEST_F(ShellLiveTest, TheBellCountFollowsANotificationTheServiceCreates)
{
    HomeShell* shell = showShell();
    NotificationsBell* bell = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"))
                                  ->findChild<NotificationsBell*>(QStringLiteral("notificationsBell"));
    ASSERT_TRUE(waitUntil([&] { return bell->shownBadge() == "2"; }));
    ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 1; }));

    devService().store().create("notifications",
        QJsonObject { { "type", "demo" }, { "title", "Novo agendamento" }, { "read_at", QJsonValue() } });
    EXPECT_TRUE(waitUntil([&] { return bell->shownBadge() == "3"; }));
    EXPECT_EQ(bell->toolTip(), "Notificações");
}

// The review prompt's count is shown nowhere: it waits until the first page has had its own answers.
TEST_F(ShellLiveTest, TheReviewCountIsAskedAfterTheFirstPageNotWithIt)
{
    showShell();
    const auto counts = [&] { return service().requestsTo("GET", "/v1/app-review/signals").size(); };
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", "/v1/notifications").empty(); }));
    EXPECT_EQ(counts(), 0U);
    clock.advance(ShellDuties::reviewCountDelay - 1ms);
    EXPECT_EQ(counts(), 0U);
    clock.advance(1ms);
    EXPECT_TRUE(waitUntil([&] { return counts() == 1; }));
}

TEST_F(ShellLiveTest, ARowOfThePanelMarksItReadAndOpensItsPageThroughTheRouter)
{
    HomeShell* shell = showShell();
    NotificationsBell* bell = bellOf(shell);
    NotificationsPanel* panel = openNotifications(shell);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(bell->toolTip(), "Fechar notificações");
    EXPECT_TRUE(button(panel, "Marcar todas como lidas")->isVisible());
    EXPECT_EQ(button(panel, "Marcar todas como lidas")->property("variant").toString(), QStringLiteral("text"));
    settleLayouts();
    grabToPng(&window(), "shell_notifications_panel");

    NotificationRow* confirmed = rowTitled(panel, "Consulta confirmada");
    ASSERT_NE(confirmed, nullptr);
    EXPECT_TRUE(confirmed->isUnread());
    // What the service writes in a notification is shown as written, never read as markup.
    for (const QLabel* text : panel->findChildren<QLabel*>(QString(), Qt::FindChildrenRecursively)) {
        if (qobject_cast<NotificationRow*>(text->parentWidget())) {
            EXPECT_EQ(text->textFormat(), Qt::PlainText) << text->text().toStdString();
        }
    }
    QTest::mouseClick(confirmed, Qt::LeftButton);
    EXPECT_EQ(router().current().state.path(), "/agenda");
    EXPECT_FALSE(notifications().isOpen());
    EXPECT_EQ(bell->shownBadge(), "1");
    EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/notifications/1004/read").empty(); }));
}

// A row reached by Tab opens with Enter, as the other controls of the shell do.
TEST_F(ShellLiveTest, ARowOfThePanelOpensFromTheKeyboard)
{
    NotificationsPanel* panel = openPanelOverQuietShell();
    ASSERT_NE(panel, nullptr);
    NotificationRow* confirmed = rowTitled(panel, "Consulta confirmada");
    ASSERT_NE(confirmed, nullptr);
    ASSERT_TRUE(pressWithFocus(confirmed, Qt::Key_Return));
    EXPECT_EQ(router().current().state.path(), "/agenda");
    EXPECT_FALSE(notifications().isOpen());
    EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/notifications/1004/read").empty(); }));
}

// The panel's own buttons answer Enter as they answer Space, as every other control of the shell does.
TEST_F(ShellLiveTest, ThePanelsButtonsAnswerEnter)
{
    NotificationsPanel* panel = openPanelOverQuietShell();
    ASSERT_NE(panel, nullptr);
    QAbstractButton* markAll = button(panel, "Marcar todas como lidas");
    ASSERT_TRUE(markAll);
    ASSERT_TRUE(pressWithFocus(markAll, Qt::Key_Return));
    EXPECT_EQ(notifications().unreadCount(), 0);
    EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("POST", "/v1/notifications/read-all").empty(); }));

    QAbstractButton* close = buttonWithTip(panel, QStringLiteral("Fechar"));
    ASSERT_TRUE(close);
    ASSERT_TRUE(pressWithFocus(close, Qt::Key_Enter));
    EXPECT_FALSE(notifications().isOpen());
}

// The bell opens the notifications in place of the team chat's conversations and the support chat.
TEST_F(ShellLiveTest, TheBellClosesTheChatPanelsBeforeOpening)
{
    HomeShell* shell = showShell();
    NotificationsBell* bell = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"))
                                  ->findChild<NotificationsBell*>(QStringLiteral("notificationsBell"));
    TeamChatConversationsController& conversations = readProvider(teamChatConversationsProvider);
    conversations.open();
    ASSERT_TRUE(conversations.isOpen());
    QTest::mouseClick(bell, Qt::LeftButton);
    EXPECT_TRUE(notifications().isOpen());
    EXPECT_FALSE(conversations.isOpen());
    EXPECT_FALSE(readProvider(supportChatProvider).isOpen());
    // Closing the notifications leaves the chats as they are.
    conversations.open();
    QTest::mouseClick(bell, Qt::LeftButton);
    EXPECT_FALSE(notifications().isOpen());
    EXPECT_TRUE(conversations.isOpen());
}

// The panel's rows are built as it opens: what came while it was closed is there when it opens again.
TEST_F(ShellLiveTest, ThePanelOpenedAgainShowsWhatCameWhileItWasClosed)
{
    HomeShell* shell = showShell();
    NotificationsBell* bell = shell->findChild<ShellTopBar*>(QStringLiteral("shellTopBar"))
                                  ->findChild<NotificationsBell*>(QStringLiteral("notificationsBell"));
    ASSERT_TRUE(waitUntil([&] { return bell->shownBadge() == "2"; }));
    ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 1; }));
    NotificationsPanel* panel = nullptr;
    const auto titles = [&panel] {
        QStringList shown;
        for (NotificationRow* row : panel->findChildren<NotificationRow*>()) {
            if (row->isVisibleTo(panel))
                shown.append(row->record().value("title").toString());
        }
        return shown;
    };
    QTest::mouseClick(bell, Qt::LeftButton);
    panel = shell->findChild<NotificationsPanel*>(QStringLiteral("notificationsPanel"));
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && titles().size() == 5; }));
    QTest::mouseClick(bell, Qt::LeftButton);
    ASSERT_FALSE(notifications().isOpen());

    devService().store().create("notifications",
        QJsonObject { { "type", "demo" }, { "title", "Novo agendamento" }, { "read_at", QJsonValue() } });
    ASSERT_TRUE(waitUntil([&] { return bell->shownBadge() == "3"; }));
    QTest::mouseClick(bell, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return panel->isVisible() && titles().size() == 6; }));
    EXPECT_TRUE(titles().contains("Novo agendamento"));
}

// A notification that arrives while the keyboard is in the list leaves the focus on the row it was on.
TEST_F(ShellLiveTest, TheFocusedRowKeepsTheFocusWhenANotificationArrives)
{
    // The dashboard's campaign news would take the focus once it shows: it is answered before.
    answers().answerNext(QStringLiteral("dashboardWhatsNew"), true);
    HomeShell* shell = showShell();
    ASSERT_TRUE(waitUntil([&] { return service().webSocketCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(QStringLiteral("dashboardWhatsNew")); }));
    NotificationsPanel* panel = openNotifications(shell);
    ASSERT_NE(panel, nullptr);
    NotificationRow* confirmed = rowTitled(panel, "Consulta confirmada");
    ASSERT_NE(confirmed, nullptr);
    confirmed->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return confirmed->hasFocus(); }));

    devService().store().create("notifications",
        QJsonObject { { "type", "demo" }, { "title", "Novo agendamento" }, { "read_at", QJsonValue() } });
    ASSERT_TRUE(waitUntil([&] { return rowTitled(panel, "Novo agendamento") != nullptr; }));
    // A loaded machine may hand the window its focus back a turn later: the row it lands on is what counts.
    const auto focusedTitle = [] {
        const auto* focused = qobject_cast<const NotificationRow*>(QApplication::focusWidget());
        return focused ? focused->record().value("title").toString() : QString();
    };
    EXPECT_TRUE(waitUntil([&] { return !focusedTitle().isEmpty(); }));
    EXPECT_EQ(focusedTitle(), "Consulta confirmada");
}

TEST_F(ShellLiveTest, ALinkFromOutsideOpensOnlyAppPagesOrSecureAddressesInTheBrowser)
{
    showShell();
    router().go("/dashboard");
    struct Case
    {
        const char* link;
        const char* type;
        const char* path;
        const char* browser;
    };
    const Case cases[] = {
        { "/agenda?appointment=7", "appointment.confirmed", "/agenda", "" },
        { "https://ajuda.oravela.dev/artigo", "news", "/dashboard", "https://ajuda.oravela.dev/artigo" },
        { "http://ajuda.oravela.dev/artigo", "news", "/dashboard", "" },
        { "//evil.example/login", "news", "/dashboard", "" },
        { "/\\evil.example", "news", "/dashboard", "" },
        { "javascript:alert(1)", "news", "/dashboard", "" },
        { "file:///etc/passwd", "news", "/dashboard", "" },
        { "https://ajuda.oravela.dev@evil.example/", "news", "/dashboard", "" },
        { "http://127.0.0.1:8787@evil.example/", "news", "/dashboard", "" },
        { "https:\\\\evil.example", "news", "/dashboard", "" },
        { "https://%65vil.example/", "news", "/dashboard", "" },
        { "", "news", "/dashboard", "" },
        { "/financeiro", "team_chat.message", "/dashboard", "" },
    };
    for (const Case& c : cases) {
        router().go("/dashboard");
        desktop.opened.clear();
        handleNotificationTap({}, QString::fromUtf8(c.link), c.type);
        EXPECT_EQ(router().current().state.path(), c.path) << c.link;
        EXPECT_EQ(desktop.opened.isEmpty() ? QString() : desktop.opened.front().toString(), c.browser) << c.link;
    }
    handleNotificationTap(QJsonObject { { "conversation_id", "c 1" } }, "/agenda", "whatsapp.inbound");
    EXPECT_EQ(router().current().location(), "/whatsapp?conversation=c+1");
}

TEST_F(ShellLiveTest, ThePaletteFindsAnAccentedPatientTypedWithoutTheAccent)
{
    showShell();
    GlobalSearchPalette* palette = openPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), QApplication::focusWidget());
    EXPECT_EQ(palette->findChildren<PaletteRowButton*>().front()->row().title, "Dar baixa em pagamento");
    // Tab goes round the palette's own controls, as in any modal dialog, never to the shell under it.
    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "j");
    QStringList visited;
    for (int step = 0; step < 4; ++step) {
        QTest::keyClick(QApplication::focusWidget(), step == 3 ? Qt::Key_Backtab : Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused && palette->isAncestorOf(focused)) << "step " << step;
        visited.append(focused->objectName().isEmpty() ? focused->accessibleName() : focused->objectName());
    }
    EXPECT_TRUE(visited.contains("Limpar"));
    EXPECT_TRUE(visited.contains("globalSearchField"));
    palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField"))->clear();
    palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField"))->setFocus();

    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "jose");
    clock.advance(299ms);
    EXPECT_EQ(searches(), 0);
    EXPECT_TRUE(palette->isLoading());
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !palette->isLoading(); }));
    ASSERT_EQ(searches(), 1);
    EXPECT_EQ(service().requestsTo("GET", "/v1/search").front().queryValue("q"), "jose");

    const QList<PaletteRowButton*> rows = palette->findChildren<PaletteRowButton*>();
    const auto patient = std::find_if(
        rows.begin(), rows.end(), [](PaletteRowButton* row) { return row->row().title == "José Carlos Pereira"; });
    ASSERT_NE(patient, rows.end());
    const int target = int(patient - rows.begin());
    settleLayouts();
    grabToPng(&window(), "shell_search_palette");
    for (int step = 0; step < target + 3; ++step)
        QTest::keyClick(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), Qt::Key_Down);
    EXPECT_EQ(palette->highlight(), int(rows.size()) - 1);
    for (int step = palette->highlight(); step > target; --step)
        QTest::keyClick(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), Qt::Key_Up);
    EXPECT_EQ(palette->highlight(), target);
    QTest::keyClick(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), Qt::Key_Return);
    EXPECT_EQ(router().current().location(), "/pacientes/2");
    EXPECT_FALSE(palette->isVisible());
}

TEST_F(ShellLiveTest, ThePaletteWaitsForTwoCharactersKeepsTheNewestAnswerAndClosesOnEscape)
{
    showShell();
    GlobalSearchPalette* palette = openPalette();
    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "q");
    clock.advance(1s);
    EXPECT_EQ(searches(), 0);

    // The answer for "jo" comes after the one for "jos": it must not replace it.
    service().replace("GET", "/v1/search", [](const RecordedRequest& request) {
        const QString query = request.queryValue("q");
        const QJsonObject item { { "id", query }, { "title", QString("Resultado " + query) } };
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "groups",
            QJsonArray { QJsonObject {
                { "type", "patient" }, { "label", "Pacientes" }, { "items", QJsonArray { item } } } } } });
        return query == "jo" ? answer.after(3500ms) : answer;
    });
    palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField"))->clear();
    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "jo");
    clock.advance(300ms);
    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "s");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return searches() == 2 && !palette->isLoading(); }));
    ASSERT_TRUE(
        waitUntil([&] { return scope().read(apiCallLogProvider).entries().filter("GET /v1/search").size() == 2; }));
    QCoreApplication::processEvents();
    QStringList titles;
    for (PaletteRowButton* row : palette->findChildren<PaletteRowButton*>())
        titles.append(row->row().title);
    EXPECT_TRUE(titles.contains("Resultado jos"));
    EXPECT_FALSE(titles.contains("Resultado jo"));

    // One palette at a time; Escape closes it.
    QTest::keyClick(&window(), Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(window().findChildren<GlobalSearchPalette*>().size(), 1);
    QTest::keyClick(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), Qt::Key_Escape);
    EXPECT_FALSE(palette->isVisible());
}

// The session ends while the palette is open (here its own search finds the session expired): the palette goes
// with it, rather than staying over the login page with the old user's rows.
TEST_F(ShellLiveTest, ThePaletteClosesWhenTheSessionEnds)
{
    showShell();
    const QPointer<GlobalSearchPalette> palette(openPalette());
    service().replace("GET", "/v1/search", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "message", "Sessão expirada" } }, 401);
    });
    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "jose");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !scope().read(authProvider).user(); }));
    ASSERT_TRUE(waitUntil([&] { return router().current().location().startsWith(u"/login"); }));
    EXPECT_TRUE(waitUntil([&] { return !palette || !palette->isVisible(); }));
}

// With nothing found the palette offers the support: a tonal button that closes it and opens the chat with the
// typed text as the draft; with an empty field the support row offers the chat too.
TEST_F(ShellLiveTest, ThePaletteOffersTheSupportWithTheTypedTextWhenNothingMatches)
{
    showShell();
    QList<std::optional<QString>> drafts;
    scope().read(supportChatOpenerProvider).install([&](const std::optional<QString>& draft) { drafts.append(draft); });
    GlobalSearchPalette* palette = openPalette();
    const QList<PaletteRowButton*> suggestions = palette->findChildren<PaletteRowButton*>();
    const auto supportRow = std::find_if(suggestions.begin(), suggestions.end(),
        [](PaletteRowButton* row) { return row->row().title == "Perguntar ao Suporte"; });
    ASSERT_NE(supportRow, suggestions.end());
    EXPECT_EQ((*supportRow)->row().subtitle, "Escreva sua dúvida e receba a resposta aqui mesmo");
    EXPECT_EQ((*supportRow)->row().icon, "headset");

    service().replace("GET", "/v1/search", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "groups", QJsonArray {} } });
    });
    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "  xyzw ");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return searches() == 1 && !palette->isLoading(); }));
    EXPECT_EQ(palette->bodyMessage(), "Nenhum resultado para “xyzw”.");
    QAbstractButton* ask = button(palette, "Perguntar ao Suporte");
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(ask->isVisible());
    EXPECT_EQ(ask->property("variant").toString(), QStringLiteral("tonal"));
    EXPECT_TRUE(shows(palette, "Procurando onde fica ou como se faz? O Suporte responde aqui mesmo."));
    ASSERT_TRUE(waitUntil([&] { return palette->graphicsEffect() == nullptr; })); // faded in
    grabToPng(&window(), "shell_search_palette_no_result");
    QTest::mouseClick(ask, Qt::LeftButton);
    EXPECT_FALSE(palette->isVisible());
    ASSERT_EQ(drafts.size(), 1);
    EXPECT_EQ(drafts.front(), std::optional<QString>("xyzw"));
}

// The palette fades in. Its rows as the user sees them: a long name cut after two lines with "…" (the whole of it as
// a tooltip), an inactive record marked with the neutral "Inativo" pill, and the pointer marking the row it is over
// without scrolling the list from under it; the keys bring a row to the middle of the list.
TEST_F(ShellLiveTest, ThePaletteFadesInCutsLongNamesMarksInactiveRecordsAndFollowsThePointerInPlace)
{
    showShell();
    const QString longName = QString("Maria Aparecida dos Santos Figueiredo de Albuquerque ").repeated(4).trimmed();
    QJsonArray items;
    for (int i = 1; i <= 30; ++i)
        items.append(QJsonObject {
            { "id", i }, { "title", i == 1 ? longName : QString("Paciente %1").arg(i) }, { "active", i != 2 } });
    service().replace("GET", "/v1/search",
        FakeAnswer::json(QJsonObject { { "groups",
            QJsonArray { QJsonObject { { "type", "patient" }, { "label", "Pacientes" }, { "items", items } } } } }));
    GlobalSearchPalette* palette = openPalette();
    // It fades in, then draws as any other widget.
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(palette->graphicsEffect());
    ASSERT_TRUE(fade);
    EXPECT_LT(fade->opacity(), 1.0);
    ASSERT_TRUE(waitUntil([&] { return palette->graphicsEffect() == nullptr; }));
    QTest::keyClicks(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), "zq");
    clock.advance(300ms);
    ASSERT_TRUE(waitUntil([&] { return !palette->isLoading(); }));
    settleLayouts();
    const QList<PaletteRowButton*> rows = palette->findChildren<PaletteRowButton*>();
    ASSERT_EQ(rows.size(), 30);
    grabToPng(&window(), "shell_search_palette_rows");

    auto* longTitle = rows[0]->findChild<ElidedLabel*>();
    ASSERT_TRUE(longTitle);
    EXPECT_EQ(longTitle->text(), longName);
    EXPECT_EQ(longTitle->toolTip(), longName) << "cut with an ellipsis";
    EXPECT_EQ(longTitle->height(), 2 * longTitle->fontMetrics().height());
    EXPECT_EQ(rows[3]->findChild<ElidedLabel*>()->height(), rows[3]->findChild<ElidedLabel*>()->fontMetrics().height())
        << "a short name keeps its row one line high";
    auto* inactive = rows[1]->findChild<StatusBadge*>();
    ASSERT_TRUE(inactive);
    EXPECT_EQ(inactive->label(), "Inativo");
    EXPECT_EQ(inactive->tone(), BadgeTone::neutral);
    EXPECT_FALSE(rows[2]->findChild<StatusBadge*>());

    auto* scroll = palette->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll && scroll->verticalScrollBar()->maximum() > 0);
    // The lowest row still wholly in view.
    int lowest = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QRect shown(rows[i]->mapTo(scroll->viewport(), QPoint()), rows[i]->size());
        if (scroll->viewport()->rect().contains(shown))
            lowest = i;
    }
    ASSERT_GT(lowest, 0);
    const QPoint middle = rows[lowest]->rect().center();
    QEnterEvent enter(middle, rows[lowest]->mapTo(&window(), middle), rows[lowest]->mapToGlobal(middle));
    QApplication::sendEvent(rows[lowest], &enter);
    EXPECT_EQ(palette->highlight(), lowest);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    QTest::keyClick(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), Qt::Key_Down);
    EXPECT_EQ(palette->highlight(), lowest + 1);
    EXPECT_GT(scroll->verticalScrollBar()->value(), 0) << "the keys bring the row into view";
    const int nextMiddle = rows[lowest + 1]->mapTo(scroll->viewport(), rows[lowest + 1]->rect().center()).y();
    EXPECT_NEAR(nextMiddle, scroll->viewport()->height() / 2, 2) << "centred in the list";
}

// Opened over the suggestions, the card takes its whole height at once (72 below the top, 0.72 of the window),
// not the height of its first empty face.
TEST_F(ShellLiveTest, ThePaletteOpensAtItsFullHeightOverTheSuggestions)
{
    ASSERT_TRUE(showShellWithoutNews());
    for (const QSize size : { QSize(1024, 700), QSize(1366, 768) }) {
        SCOPED_TRACE(size.width());
        resizeWindow(size.width(), size.height());
        settleLayouts();
        // Active again: the shortcut reaches the shell only then.
        window().activateWindow();
        QApplication::setActiveWindow(&window());
        GlobalSearchPalette* palette = openPalette();
        const QWidget* card = palette->findChild<QWidget*>(QStringLiteral("globalSearchCard"));
        ASSERT_TRUE(card);
        ASSERT_FALSE(palette->findChildren<PaletteRowButton*>().isEmpty());
        EXPECT_EQ(card->geometry(), QRect((window().width() - 560) / 2, 72, 560, int(window().height() * 0.72)));
        ASSERT_TRUE(waitUntil([&] { return palette->graphicsEffect() == nullptr; })) << "faded in";
        grabToPng(&window(), QStringLiteral("shell_search_palette_opened_%1").arg(size.width()));
        QTest::keyClick(palette->findChild<QLineEdit*>(QStringLiteral("globalSearchField")), Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(window().findChildren<GlobalSearchPalette*>().isEmpty());
    }
}

TEST_F(ShellLiveTest, LogoutAsksBeforeDroppingUnsavedWorkOutsideThePages)
{
    HomeShell* shell = showShell();
    QObject editor;
    int discarded = 0;
    addUnsavedEditor(editor, discarded);

    answers().answerNext(confirmDialogKey, false);
    waitForTask(shell->duties()->logout());
    EXPECT_TRUE(session().isAuthenticated());
    EXPECT_EQ(discarded, 0);

    answers().answerNext(confirmDialogKey, true);
    waitForTask(shell->duties()->logout());
    EXPECT_EQ(discarded, 1);
    EXPECT_FALSE(scope().read(authProvider).isAuthenticated());
}

// A second "Sair" while the first is still asking (or finishing a recording) adds no second question or logout.
TEST_F(ShellLiveTest, ASecondLogoutWhileTheFirstAsksDoesNothing)
{
    HomeShell* shell = showShell();
    QObject editor;
    int discarded = 0;
    addUnsavedEditor(editor, discarded);
    const auto questions = [] {
        int shown = 0;
        for (const QWidget* widget : QApplication::topLevelWidgets())
            shown += qobject_cast<const AppDialog*>(widget) && widget->isVisible() ? 1 : 0;
        return shown;
    };

    QCoro::Task<void> first = shell->duties()->logout();
    ASSERT_TRUE(waitUntil([&] { return questions() == 1; }));
    AppDialog* asked = visibleDialog<AppDialog>();
    ASSERT_NE(asked, nullptr);
    QCoro::Task<void> second = shell->duties()->logout();
    EXPECT_TRUE(second.isReady()) << "the second press waits for nothing";
    EXPECT_EQ(questions(), 1);

    ASSERT_TRUE(click(asked, "Sair e descartar"));
    waitForTask(std::move(first));
    EXPECT_EQ(discarded, 1);
    EXPECT_FALSE(scope().read(authProvider).isAuthenticated());
    EXPECT_EQ(service().requestsTo("POST", "/v1/auth/logout").size(), 1u);
}

// What the home page does not show waits until it is up with its data: the realtime socket, the presence beat
// and the position it reads.
TEST_F(ShellLiveTest, TheSocketAndThePresenceBeatWaitForTheHomePageWithItsData)
{
    session();
    auto& geo = static_cast<GrantedGeoFacility&>(scope().read(geoFacilityProvider));
    const auto beats = [&] { return service().requestsTo("POST", "/v1/presence/heartbeat").size(); };
    const auto addressAsks = [&] { return service().requestsTo("GET", "/v1/realtime").size(); };
    auto* view = new RouterView();
    auto* home = view->findChild<DashboardScreen*>();
    ASSERT_NE(home, nullptr);
    std::optional<std::array<size_t, 3>> whenShown;
    QObject::connect(home, &DashboardScreen::contentShown, home, [&] {
        if (!whenShown)
            whenShown = std::array<size_t, 3> { addressAsks(), beats(), size_t(geo.reads) };
    });
    show(view);
    ASSERT_TRUE(waitUntil([&] { return whenShown.has_value(); }));
    EXPECT_EQ(*whenShown, (std::array<size_t, 3> { 0, 0, 0 }));
    EXPECT_TRUE(waitUntil([&] { return service().webSocketCount() == 1 && beats() >= 1 && geo.reads == 1; }));
}

TEST_F(ShellLiveTest, APositionNeverGoesOutDuringASupportSession)
{
    HomeShell* shell = showShell();
    auto& geo = static_cast<GrantedGeoFacility&>(scope().read(geoFacilityProvider));
    const auto beats = [&] { return service().requestsTo("POST", "/v1/presence/heartbeat"); };
    const auto locatedBeat = [&]() -> std::optional<QJsonObject> {
        for (const RecordedRequest& beat : beats()) {
            if (beat.json().toObject().contains("geo_latitude"))
                return beat.json().toObject();
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return !beats().empty() && geo.reads == 1; }));

    // The position read at the start rides on a later beat once it has landed; beats are what the service
    // received, so a busy call log cannot hide one.
    ASSERT_TRUE(waitUntil([&] {
        if (locatedBeat())
            return true;
        shell->duties()->reportPresence();
        return false;
    }));
    const QJsonObject located = *locatedBeat();
    EXPECT_EQ(located.value("geo_latitude").toDouble(), 12.35);
    EXPECT_EQ(located.value("geo_longitude").toDouble(), -45.68);
    EXPECT_EQ(located.value("form_factor").toString(), "tablet");

    // Beats sent before the change may still be on their way; those of the page opened after it carry its
    // label, and their bodies are settled as they leave.
    changeUser({ { "impersonation", QJsonObject { { "active", true } } } });
    router().go("/agenda");
    const QString before = located.value("label").toString();
    const auto afterChange = [&] {
        std::vector<QJsonObject> found;
        for (const RecordedRequest& beat : beats()) {
            const QJsonObject body = beat.json().toObject();
            if (body.value("label").toString() != before)
                found.push_back(body);
        }
        return found;
    };
    ASSERT_TRUE(waitUntil([&] { return !afterChange().empty(); }));
    shell->duties()->reportPresence();
    ASSERT_TRUE(waitUntil([&] { return afterChange().size() >= 2; }));
    for (const QJsonObject& beat : afterChange()) {
        EXPECT_FALSE(beat.contains("geo_latitude"));
        EXPECT_FALSE(beat.contains("geo_longitude"));
    }
}

} // namespace
