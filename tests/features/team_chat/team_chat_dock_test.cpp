// The team chat as a user meets it over a page: the button and panel, conversation windows with sending,
// older pages, new messages, the call for attention, chat heads, the narrow layout, the pop-up and a
// notification opened at an older message.

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/floating_dock/dock_offset_notifier.h"
#include "core/widgets/foundation/motion_preference.h"
#include "features/home/notification_tap.h"
#include "features/team_chat/chat_head_offsets.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_thread_controller.h"
#include "features/team_chat/team_chat_threads.h"
#include "features/team_chat/widgets/chat_head_bubble.h"
#include "features/team_chat/widgets/chat_window.h"
#include "features/team_chat/widgets/team_chat_bubbles.h"
#include "features/team_chat/widgets/team_chat_button.h"
#include "features/team_chat/widgets/team_chat_panel.h"
#include "features/team_chat/widgets/team_chat_panel_delegate.h"
#include "features/team_chat/widgets/team_chat_panel_model.h"
#include "features/team_chat/widgets/team_chat_pulse.h"

#include "manual_clock.h"
#include "painted_rows_list.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "subtree_paint_watch.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDialog>
#include <QImage>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Icon buttons name themselves by their tooltip.
QAbstractButton* chatButton(QWidget* root, const QString& tooltip)
{
    // Hidden buttons are passed over, since a window may keep a button that its present layout
    // does not show. A null result therefore means that no such button is on view, which is how
    // the narrow layout and the pop-up are checked for having no "Minimizar". The tooltip has to
    // match in full.
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
        if (candidate->toolTip() == tooltip && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// Lays a TeamChatDock over an empty page, on the demo clinic's service. The widgets follow the
// controllers in the scope, so a test may act on either side: click a widget and read dockState(),
// or change the state and wait for the widget. showDock() comes first, as it sets the page that
// fit() and the two layout checks measure. The manual clock moves polls, cool-downs and the
// highlight's end, while layouts, focus, requests and fades take real time and have to be waited
// for.
class TeamChatDockTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Goes in before the session and before a dock is built, so that the polls and timers run
        // on the clock the tests advance.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        session();
    }

    TeamChatDock* showDock(int width = 1366, int height = 768)
    {
        auto* page = show(new QWidget);
        // The window gets its size before the dock is made: the dock is in no layout and takes the
        // page's rectangle as it stands at that moment.
        resizeWindow(width, height);
        auto* dock = new TeamChatDock(page);
        dock->setGeometry(page->rect());
        dock->show();
        conversations().ensureStarted();
        // Tests start from a loaded list, with no request of the opening still out that could
        // upset their counts. EXPECT is used because gtest's ASSERT returns without a value, which
        // a function returning a pointer does not allow.
        EXPECT_TRUE(
            waitUntil([this] { return !conversations().conversations().isEmpty() && !conversations().loading(); }));
        settleLayouts();
        m_page = page;
        return dock;
    }
    void fit(TeamChatDock* dock, int width, int height)
    {
        resizeWindow(width, height);
        // Settled twice: first the page has to take the window's new size, or the dock would copy
        // the old rectangle, and then the dock lays out what is inside it.
        settleLayouts();
        dock->setGeometry(m_page->rect());
        settleLayouts();
    }
    TeamChatConversationsController& conversations() { return scope().read(teamChatConversationsProvider); }
    TeamChatDockController& dockState() { return scope().read(teamChatDockProvider); }
    ChatWindow* openWindow(TeamChatDock* dock, const QString& id)
    {
        dockState().open(id);
        ChatWindow* window = nullptr;
        // The window widget appears some turns after the state changes. When the wait runs out the
        // result can be null or a window still hidden, so a test that must not go on without it
        // asserts on the pointer.
        EXPECT_TRUE(waitUntil([&] { return (window = dock->windowOf(id)) && window->isVisible(); }));
        return window;
    }
    // Counts the messages the view's model holds, not its rows: the row that offers older messages
    // is not among them.
    bool threadShows(ChatWindow* window, int count)
    {
        return waitUntil([&] { return window->thread()->thread().messages().size() == count; });
    }
    std::size_t sentTo(const QString& path) { return service().requestsTo("POST", path).size(); }
    // A page (wide or narrow) of rows reaching the bottom, each with an action at its right end.
    void expectClearOfRowActions(int width);
    // Like the check above, a void function, so that it may use ASSERT. A failing ASSERT leaves
    // only this function, and the test goes on with its next width.
    void expectLastRowAboveTheButton(int width);
    // Presses at the widget's centre, moves half the way and then the whole way with the left
    // button held, and lets go. The events are built by hand so that they carry the held button.
    // The second global position is worked out after the first move was handled, so a widget that
    // already follows the pointer may travel further than asked: check bounds after a drag, not an
    // exact distance.
    void drag(QWidget* widget, QPoint by)
    {
        const QPoint start = widget->rect().center();
        QTest::mousePress(widget, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(start + by / 2), widget->mapToGlobal(QPointF(start + by / 2)),
            Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
        QMouseEvent further(QEvent::MouseMove, QPointF(start + by), widget->mapToGlobal(QPointF(start + by)),
            Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &further);
        QTest::mouseRelease(widget, Qt::LeftButton, {}, start + by);
    }

    ManualClock clock;
    // Null until showDock() has run, and set anew by each call, so in the loops over widths it is
    // the page of the latest dock.
    QWidget* m_page = nullptr;
};

} // namespace

TEST_F(TeamChatDockTest, OpensThePanelADirectConversationAndAGroup)
{
    TeamChatDock* dock = showDock();
    EXPECT_EQ(dock->button()->badge(), "2");
    EXPECT_EQ(dock->button()->toolTip(), "Chat da equipe");
    QTest::mouseClick(dock->button(), Qt::LeftButton, {}, dock->button()->rect().center());
    ASSERT_TRUE(waitUntil([&] { return dock->panel() && dock->panel()->isVisible(); }));
    // With the panel open the button serves to close it: the unread count goes from it and the
    // tooltip changes with it.
    EXPECT_EQ(dock->button()->badge(), "");
    EXPECT_EQ(dock->button()->toolTip(), "Fechar chat da equipe");
    // The members are fetched apart from the conversations, so the contacts can come in after the
    // panel is already on view. The exact order is compared only once Carla's row is there.
    ASSERT_TRUE(waitUntil([&] { return listedTitles(dock->panel()->list()).contains("Carla Mendes"); }));
    // The rows without a title stand between the sections: the general room, the groups and the
    // contacts.
    EXPECT_EQ(listedTitles(dock->panel()->list()),
        (QStringList {
            "Chat geral", "", "GRUPOS", "Recepção", "Financeiro", "", "CONTATOS", "Bruno Costa", "Carla Mendes" }));
    grabToPng(&window(), "team_chat_panel");

    // Carla has no direct conversation yet: the service makes it.
    ASSERT_TRUE(clickListed(dock->panel()->list(), "Carla Mendes"));
    ASSERT_TRUE(waitUntil([&] { return dockState().windows().size() == 1; }));
    EXPECT_FALSE(conversations().isOpen());
    // The service chooses the new conversation's id, so it is read from the dock's state and not
    // written here.
    const QString direct = dockState().windows().first();
    ASSERT_TRUE(waitUntil([&] { return dock->windowOf(direct) && dock->windowOf(direct)->isVisible(); }));
    EXPECT_TRUE(shows(dock->windowOf(direct), "Carla Mendes"));
    EXPECT_TRUE(waitUntil([&] { return shows(dock->windowOf(direct), "Nenhuma mensagem ainda. Diga olá! 👋"); }));

    conversations().open();
    ASSERT_TRUE(waitUntil([&] { return dock->panel()->isVisible(); }));
    ASSERT_TRUE(clickListed(dock->panel()->list(), "Recepção"));
    ASSERT_TRUE(waitUntil([&] { return dock->windowOf("tc2") && dock->windowOf("tc2")->isVisible(); }));
    EXPECT_TRUE(threadShows(dock->windowOf("tc2"), 1));
    grabToPng(&window(), "team_chat_windows_1366");
    // A colleague's avatar stands level with the foot of the bubble beside it, 4 px from it; the bubble keeps
    // 12 px at its sides and 8 px above what it holds.
    const MessageThreadView* thread = dock->windowOf("tc2")->thread();
    const MessageBubbleGeometry colleague = thread->bubbles().geometryOf(
        teamChatBubbleAdapter()(thread->thread().messages(), 0), thread->bubbles().rowWidth());
    ASSERT_FALSE(colleague.avatar.isNull());
    EXPECT_EQ(colleague.avatar.bottom(), colleague.bubble.bottom());
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: an avatar ending
    // at 39 beside a bubble starting at 44 leaves 4 pixels between them.
    EXPECT_EQ(colleague.bubble.left() - colleague.avatar.right() - 1, 4);
    EXPECT_EQ(colleague.sender.left() - colleague.bubble.left(), 12);
    EXPECT_EQ(colleague.sender.top() - colleague.bubble.top(), 8);
}

TEST_F(TeamChatDockTest, SendsTypedTextAndPutsARefusedTextBack)
{
    TeamChatDock* dock = showDock();
    ChatWindow* chat = openWindow(dock, "tc1");
    ASSERT_TRUE(threadShows(chat, 2));
    const QString path = QStringLiteral("/v1/team-chat/conversations/tc1/messages");
    type(chat->composer()->editor(), "   ");
    QTest::keyClick(chat->composer()->editor(), Qt::Key_Return);
    EXPECT_EQ(sentTo(path), 0u);
    // A blank text is not sent, but it is not wiped either: the composer is emptied only when
    // something goes out.
    EXPECT_EQ(chat->composer()->text(), "   ");

    chat->composer()->setText("Já estou indo");
    QTest::keyClick(chat->composer()->editor(), Qt::Key_Return);
    ASSERT_TRUE(threadShows(chat, 3));
    EXPECT_EQ(sentTo(path), 1u);
    EXPECT_EQ(chat->composer()->text(), "");

    // The service's own sentence has to reach the user behind "Erro ao enviar: ", and the refused
    // text has to return to the composer so that it can be sent again.
    service().replace("POST", path, FakeAnswer::json(QJsonObject { { "message", "Conversa encerrada." } }, 422));
    chat->composer()->setText("Outra");
    QTest::keyClick(chat->composer()->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Erro ao enviar: Conversa encerrada."); }));
    EXPECT_EQ(chat->composer()->text(), "Outra");

    // What was typed while the refused message was on its way stays, after it.
    service().replace(
        "POST", path, FakeAnswer::json(QJsonObject { { "message", "Conversa encerrada." } }, 422).after(200ms));
    // The same notice was already shown for the first refusal, so looking through all of them
    // would succeed at once. Only those after this point count for the second.
    const int before = newestNotice();
    QTest::keyClick(chat->composer()->editor(), Qt::Key_Return);
    // The composer is emptied on sending, before the answer comes. The 200 ms delay leaves time to
    // type more, and the refused text is then put in front with a line break between the two.
    EXPECT_EQ(chat->composer()->text(), "");
    QTest::keyClicks(chat->composer()->editor(), "E mais isto");
    ASSERT_TRUE(waitUntil([&] { return noticesSince(before).contains("Erro ao enviar: Conversa encerrada."); }));
    EXPECT_EQ(chat->composer()->text(), "Outra\nE mais isto");
}

TEST_F(TeamChatDockTest, LoadsOlderPagesAndFollowsNewMessagesOnlyNearTheEnd)
{
    TeamChatDock* dock = showDock();
    ChatWindow* chat = openWindow(dock, "tcg");
    ASSERT_TRUE(threadShows(chat, 50));
    MessageThreadView* thread = chat->thread();
    for (const int expected : { 100, 120 }) {
        // The row offering older messages is row 0 and has to be on view to be clicked. Two clicks
        // take the thread from 50 to 100 and then 120 messages; after that the row is gone, and
        // three requests were made, the opening one included.
        thread->scrollToTop();
        ASSERT_TRUE(thread->thread().hasOlderRow());
        QTest::mouseClick(
            thread->viewport(), Qt::LeftButton, {}, thread->visualRect(thread->model()->index(0, 0)).center());
        ASSERT_TRUE(threadShows(chat, expected));
    }
    EXPECT_FALSE(thread->thread().hasOlderRow());
    EXPECT_EQ(service().requestsTo("GET", "/v1/team-chat/conversations/tcg/messages").size(), 3u);

    // The registry gives out the thread the window is showing, so a refresh asked here brings the
    // new message into the view without a poll.
    std::shared_ptr<TeamChatThreadController> controller = scope().read(teamChatThreadsProvider).acquire("tcg");
    // Writes straight into the demo store, as colleague 2 and with the store's own time, so that
    // the message sorts after the others. The count is taken before the refresh, to wait for
    // exactly one more.
    const auto colleagueWrites = [&](const char* body) {
        devService().store().create("team_chat_messages",
            QJsonObject { { "conversation_id", "tcg" }, { "user_id", 2 }, { "body", body },
                { "created_at", devService().store().clock().nowText() } });
        const int before = int(thread->thread().messages().size());
        waitForTask(controller->refresh());
        EXPECT_TRUE(threadShows(chat, before + 1));
    };
    QScrollBar* bar = thread->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 400; }));
    // The view follows a new message only from within 120 px of its end. At 121 px the reader is
    // taken to be looking at older messages and the position stays; at 120 px it moves to the new
    // end. The maximum is read again for the second try, since the first message made the list
    // longer.
    bar->setValue(bar->maximum() - 121);
    const int held = bar->value();
    colleagueWrites("Primeira");
    EXPECT_EQ(bar->value(), held);
    bar->setValue(bar->maximum() - 120);
    colleagueWrites("Segunda");
    // Waited for, because the view glides to the end and does not jump there.
    EXPECT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }));
}

TEST_F(TeamChatDockTest, PollsThatBringNothingNewRedrawNothingInTheWindow)
{
    TeamChatDock* dock = showDock();
    ChatWindow* chat = openWindow(dock, "tcg");
    ASSERT_TRUE(threadShows(chat, 50));
    // Only the poll may be watched: a blinking caret paints on its own timer, and on a loaded machine the
    // opening's last frames (the glide to the newest message) can still be coming.
    const int flashTime = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    // A failing ASSERT leaves the test early, and the caret's flash time belongs to the whole
    // application; the guard puts it back on that path too.
    const auto restoreFlash = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
    // Each try sets a new watch and lets 60 ms pass; the loop ends with the first such stretch in
    // which nothing in the window was painted.
    ASSERT_TRUE(waitUntil([chat] {
        const SubtreePaintWatch quiet(chat);
        settleLayouts();
        QTest::qWait(60);
        return !quiet.painted();
    }));
    const auto lists = [this] { return service().requestsTo("GET", "/v1/team-chat/conversations").size(); };
    const std::size_t before = lists();
    const SubtreePaintWatch watch(chat);
    clock.advance(TeamChatConversationsController::pollInterval);
    // Both conditions are needed: the greater count shows that the poll was sent, and the end of
    // loading that its answer was taken in. Watching for less could pass before there was anything
    // to redraw.
    ASSERT_TRUE(waitUntil([&] { return lists() > before && !conversations().loading(); }));
    settleLayouts();
    EXPECT_FALSE(watch.painted()) << "the same list and thread lay out and draw nothing again";
}

TEST_F(TeamChatDockTest, CallsAttentionOnceWithinThreeSeconds)
{
    TeamChatDock* dock = showDock();
    ChatWindow* general = openWindow(dock, "tcg");
    // The general room offers no call for attention; it is found in the direct conversation below.
    EXPECT_FALSE(chatButton(general, "Chamar atenção nesta conversa")
        && chatButton(general, "Chamar atenção nesta conversa")->isVisible());
    ChatWindow* chat = openWindow(dock, "tc1");
    auto* nudge = qobject_cast<AppIconButton*>(chatButton(chat, "Chamar atenção nesta conversa"));
    ASSERT_TRUE(nudge);
    // The bell with its waves, outlined at rest and filled while it cools down.
    EXPECT_EQ(nudge->iconName(), u"notifications_active_outlined");
    QTest::mouseClick(nudge, Qt::LeftButton);
    // The second click falls into the cool-down and must send nothing, which the single POST
    // counted below confirms.
    QTest::mouseClick(nudge, Qt::LeftButton);
    EXPECT_EQ(nudge->iconName(), u"notifications_active");
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Atenção enviada."); }));
    EXPECT_EQ(sentTo("/v1/team-chat/conversations/tc1/nudge"), 1u);
    // The cool-down runs on the manual clock, so it cannot end by itself between the two clicks,
    // however slow the machine is.
    clock.advance(3000ms);
    ASSERT_TRUE(waitUntil([&] { return nudge->isEnabled(); }));
    EXPECT_EQ(nudge->iconName(), u"notifications_active_outlined");
    QTest::mouseClick(nudge, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return sentTo("/v1/team-chat/conversations/tc1/nudge") == 2u; }));
    // The colleague's client is told through a notification of its own.
    const QJsonArray notifications = devService().store().all("notifications");
    EXPECT_TRUE(std::any_of(notifications.begin(), notifications.end(), [](const QJsonValue& n) {
        return n.toObject().value("type") == "team_chat.nudge" && n.toObject().value("user_id").toInteger() == 2;
    }));
}

TEST_F(TeamChatDockTest, MinimisedWindowsBecomeHeadsThatKeepWhereTheyAreDragged)
{
    TeamChatDock* dock = showDock();
    // Three windows at most stay open, so opening the fourth turns the first, the general room,
    // into a head without a click. The other three are minimised by hand below, which makes four
    // heads.
    for (const char* id : { "tcg", "tc1", "tc2", "tc3" })
        openWindow(dock, id);
    ASSERT_TRUE(waitUntil([&] { return dock->headOf("tcg") && dock->headOf("tcg")->isVisible(); }));
    // An open window reads its conversation once its messages are in; minimised sooner, it stays unread.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<TeamChatConversation> read = conversations().byId("tc1");
        return read && read->unreadCount == 0;
    }));
    for (const char* id : { "tc1", "tc2", "tc3" }) {
        QAbstractButton* minimize = chatButton(dock->windowOf(id), "Minimizar");
        ASSERT_TRUE(minimize);
        QTest::mouseClick(minimize, Qt::LeftButton);
    }
    ASSERT_TRUE(waitUntil([&] { return dockState().heads().size() == 4 && dock->headOf("tc3"); }));
    EXPECT_TRUE(waitUntil([&] { return dock->headOf("tc1")->badge().isEmpty(); }));
    EXPECT_EQ(dock->headOf("tc2")->toolTip(), "Recepção");
    const QStringList heads = dockState().heads();
    for (qsizetype i = 1; i < heads.size(); ++i)
        EXPECT_LT(dock->headOf(heads.at(i - 1))->x(), dock->headOf(heads.at(i))->x())
            << "the docked heads keep their order from left to right, the last next to the button";
    grabToPng(&window(), "team_chat_heads");

    ChatHeadBubble* head = dock->headOf("tc2");
    drag(head, QPoint(-300, -200));
    // Offsets are kept per conversation and count from the docked place towards the left and
    // upwards, so a drag to the upper left gives positive numbers. The bounds stay below the 300
    // and 200 asked for, since drag() does not promise an exact distance.
    const QPointF floating = scope().read(chatHeadOffsetsProvider).of("team_chat").offsets().value("tc2");
    EXPECT_GT(floating.x(), 250);
    EXPECT_GT(floating.y(), 150);
    ASSERT_TRUE(waitUntil([&] { return dock->headOf("tc2")->geometry().bottom() < dock->height() - 150; }));

    // Far wider than the dock, so that the button runs into its limit on the left. With a dock
    // 1366 px wide, x stops at 1366 - 32 - 39 = 1295 instead of the 5000 asked for.
    drag(dock->button(), QPoint(-5000, -100));
    const QPointF offset = scope().read(dockOffsetProvider).of("team_chat").offset();
    EXPECT_EQ(offset.x(), dock->width() - 32 - 39);
    EXPECT_GT(offset.y(), 50);
    // A later start reads the place back from the preferences file.
    Preferences again(scope().read(preferencesProvider).filePath());
    EXPECT_EQ(DockOffsetNotifier(again, "team_chat").offset(), offset);

    // A press and release without a move is a click and not a drag, and opens the conversation as
    // a window again.
    QTest::mouseClick(dock->headOf("tc1"), Qt::LeftButton, {}, dock->headOf("tc1")->rect().center());
    EXPECT_TRUE(waitUntil([&] { return dock->windowOf("tc1") && dock->windowOf("tc1")->isVisible(); }));
}

// The head's shadow falls below its circle unclipped, and a press shades the circle as a round button's ink.
TEST_F(TeamChatDockTest, AHeadCastsItsWholeShadowAndShadesWhilePressed)
{
    TeamChatDock* dock = showDock();
    openWindow(dock, "tc1");
    QAbstractButton* minimize = chatButton(dock->windowOf("tc1"), "Minimizar");
    ASSERT_TRUE(minimize);
    QTest::mouseClick(minimize, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dock->headOf("tc1") && dock->headOf("tc1")->isVisible(); }));
    ChatHeadBubble* head = dock->headOf("tc1");
    const QRect circle(TeamChatDisc::circleLeft, TeamChatDisc::circleTop, TeamChatDisc::side, TeamChatDisc::side);
    // If the widget ended at the circle, the shadow would be cut off and the pixels sampled below
    // would lie outside the image.
    ASSERT_TRUE(head->rect().contains(circle.bottomLeft() + QPoint(circle.width() / 2, 4)))
        << "room under the circle for its shadow";
    const QImage still = head->grab().toImage();
    const QPoint under = circle.bottomLeft() + QPoint(circle.width() / 2, 3);
    // The corner lies outside the circle and its shadow, so it gives the background to compare
    // with. The shadow is darker than that 3 px under the circle, and lighter again 3 px further
    // down.
    const QColor ground = still.pixelColor(0, 0);
    EXPECT_LT(still.pixelColor(under).lightness(), ground.lightness()) << "the shadow reaches below the circle";
    EXPECT_GT(still.pixelColor(under + QPoint(0, 3)).lightness(), still.pixelColor(under).lightness())
        << "its edge fades";

    // Between the avatar and the ring: the head's surface, darker while pressed.
    const QPoint ring = circle.topLeft() + QPoint(3, circle.height() / 2);
    QTest::mousePress(head, Qt::LeftButton, {}, circle.center());
    // Taken between press and release, because the shade is there only while the button is held.
    // The same pixel is compared with the image at rest, so no fixed colour is needed.
    const QImage pressed = head->grab().toImage();
    EXPECT_LT(pressed.pixelColor(ring).lightness(), still.pixelColor(ring).lightness());
    grabToPng(head, "team_chat_head_pressed");
    QTest::mouseRelease(head, Qt::LeftButton, {}, circle.center());
    EXPECT_TRUE(waitUntil([&] { return dock->windowOf("tc1") && dock->windowOf("tc1")->isVisible(); }));
}

TEST_F(TeamChatDockTest, ANarrowWindowShowsOneThingAtATime)
{
    TeamChatDock* dock = showDock(1024, 700);
    openWindow(dock, "tc2");
    // The dock starts wide with tc2 open and then falls below 960 px, so the change of layout is
    // met with a window already there.
    fit(dock, 900, 700);
    openWindow(dock, "tc1");
    // tc2 only gives way on screen; it stays open in the dock's state and comes back further down,
    // when tc1 is closed.
    ASSERT_TRUE(waitUntil([&] { return !dock->windowOf("tc2"); }));
    EXPECT_GE(dock->windowOf("tc1")->width(), dock->width() - 8);
    EXPECT_GE(dock->windowOf("tc1")->height(), dock->height() - 8);
    EXPECT_FALSE(chatButton(dock->windowOf("tc1"), "Minimizar"));
    EXPECT_FALSE(dock->button()->isVisible());
    grabToPng(&window(), "team_chat_narrow");
    {
        QDialog dialog(&window());
        dialog.setModal(true);
        dialog.show();
        EXPECT_TRUE(waitUntil([&] { return !dock->isVisible(); }));
    }
    EXPECT_TRUE(waitUntil([&] { return dock->isVisible(); }));
    QTest::mouseClick(chatButton(dock->windowOf("tc1"), "Fechar"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return dock->windowOf("tc2") && dock->windowOf("tc2")->isVisible(); }));
    QTest::mouseClick(chatButton(dock->windowOf("tc2"), "Fechar"), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return dock->button()->isVisible(); }));
    fit(dock, 1024, 700);
    // A wide window's page beside the sidebar and a side panel is narrower than 960: the chat stays under a dialog.
    dock->setGeometry(0, 0, 1024 - 224 - 381, 700);
    {
        QDialog dialog(&window());
        dialog.setModal(true);
        dialog.show();
        // Visible is also the state before the dock has heard of the dialog, so the check means
        // something only once the dialog has been counted.
        ASSERT_TRUE(waitUntil([&] { return scope().read(openDialogsObserverProvider).openCount() > 0; }));
        settleLayouts();
        EXPECT_TRUE(dock->isVisible());
    }
    dock->setGeometry(m_page->rect());
    settleLayouts();
    conversations().open();
    openWindow(dock, "tc1");
    conversations().open();
    ASSERT_TRUE(waitUntil([&] { return dock->panel() && dock->panel()->isVisible(); }));
    EXPECT_TRUE(dock->rect().contains(dock->windowOf("tc1")->parentWidget()->geometry()));
    grabToPng(&window(), "team_chat_1024");
}

// The window's width picks the layout: from 960 px the windows and the panel float beside each other even where
// the sidebar narrows the page, each whole inside it; a page left too narrow for a window beside the panel (the
// sidebar and a side panel open) shows one thing at a time.
TEST_F(TeamChatDockTest, TheWindowsWidthPicksTheLayoutAndNothingIsCut)
{
    struct Case
    {
        QSize window;
        int page;
        bool floating;
    };
    // The pages are 800, 964, 1142 and 420 px wide. The first two and the last share a window of
    // 1024 px: 800 still holds a window beside the panel although it is under 960, while 420 does
    // not.
    const Case cases[] = {
        { { 1024, 700 }, 1024 - 224, true },
        { { 1024, 700 }, 1024 - 60, true },
        { { 1366, 768 }, 1366 - 224, true },
        { { 1024, 700 }, 1024 - 224 - 380, false },
    };
    TeamChatDock* dock = showDock(1024, 700);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        fit(dock, c.window.width(), c.window.height());
        // Set after fit(), which lays the dock over the whole page: only the dock is narrowed
        // here, and the window keeps the width that picks the layout.
        dock->setGeometry(0, 0, c.page, c.window.height());
        settleLayouts();
        ChatWindow* chat = openWindow(dock, "tc1");
        ASSERT_TRUE(chat);
        conversations().open();
        // Waited for only where the panel floats; the narrow case shows one thing at a time, and
        // there only the chat window is measured.
        if (c.floating)
            ASSERT_TRUE(waitUntil([&] { return dock->panel() && dock->panel()->isVisible(); }));
        QApplication::processEvents();
        settleLayouts();
        // The chat window is not a direct child of the dock, so its own geometry is in another
        // widget's coordinates and has to be mapped before it is compared.
        const QRect frame(chat->mapTo(dock, QPoint()), chat->size());
        EXPECT_TRUE(dock->rect().contains(frame));
        EXPECT_EQ(dock->button()->isVisible(), c.floating);
        if (c.floating) {
            EXPECT_LE(frame.width(), TeamChatDock::cardWidth);
            const QRect panel(dock->panel()->mapTo(dock, QPoint()), dock->panel()->size());
            EXPECT_TRUE(dock->rect().contains(panel));
            EXPECT_FALSE(panel.intersects(frame));
            EXPECT_TRUE(chatButton(chat, "Minimizar"));
        } else {
            EXPECT_GE(frame.width(), dock->width() - 8);
        }
        grabToPng(&window(), QStringLiteral("team_chat_page_%1").arg(c.page));
        // The controllers outlive the pass, and a panel left open would stand in the next case
        // from its start.
        conversations().close();
    }
}

TEST_F(TeamChatDockTest, EscapeClosesThePopUpAndAFlashHoldsStillWithReducedMotion)
{
    // Set before the dock is built, so that no animation has started by the time the message
    // comes.
    scope().read(motionPreferenceProvider).reduced = true;
    TeamChatDock* dock = showDock();
    dockState().receiveMessage("tc2", TeamChatNotificationMode::popup);
    ASSERT_TRUE(waitUntil([&] { return dock->popup() && dock->popup()->isVisible(); }));
    ChatWindow* popup = dock->popup()->findChild<ChatWindow*>();
    ASSERT_TRUE(popup);
    // Reduced motion takes away the movement, not the signal: the flash is still shown in the
    // window while the button's pulse does not run.
    EXPECT_TRUE(popup->isFlashShown());
    EXPECT_FALSE(dock->button()->pulse().isRunning());
    EXPECT_FALSE(chatButton(popup, "Minimizar"));
    grabToPng(&window(), "team_chat_popup");
    // Escape is sent to the editor as a user would press it, so the pop-up must first have given
    // it the focus.
    ASSERT_TRUE(waitUntil([&] { return popup->composer()->editor()->hasFocus(); }));
    QTest::keyClick(popup->composer()->editor(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !dock->popup(); }));
    // Escape closes the conversation altogether and does not leave it behind as a head.
    EXPECT_FALSE(dockState().openOrder().contains("tc2"));
}

// A team-chat notice closes the support chat; a nudge opens its conversation flashing, another notice opens it
// still; one without a conversation opens nothing.
TEST_F(TeamChatDockTest, TeamChatNoticesCloseTheSupportChatAndOpenTheirConversation)
{
    showDock();
    const struct
    {
        const char* type;
        const char* conversation;
        bool opens;
        bool flashes;
    } cases[] = {
        { "team_chat.nudge", "tc2", true, true },
        { "team_chat.message", "tc2", true, false },
        { "team_chat.message", "", false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.conversation);
        // Without it, tc2 opened and flashing from the nudge would still be there in the next
        // cases, and the last one, which should open nothing, would fail.
        dockState().reset();
        SupportChatController& support = scope().read(supportChatProvider);
        support.open();
        ASSERT_TRUE(support.isOpen());
        QJsonObject data;
        if (*c.conversation)
            data.insert("conversation_id", c.conversation);
        handleNotificationTap(data, QStringLiteral("/agenda"), QString::fromLatin1(c.type));
        EXPECT_FALSE(support.isOpen());
        EXPECT_EQ(dockState().openOrder().contains("tc2"), c.opens);
        EXPECT_EQ(dockState().isFlashing("tc2"), c.flashes);
    }
}

TEST_F(TeamChatDockTest, ANotificationOpensTheConversationAtAnOlderMessage)
{
    TeamChatDock* dock = showDock();
    handleNotificationTap(QJsonObject { { "conversation_id", "tcg" }, { "message_id", "g010" } }, QString(),
        QStringLiteral("team_chat.message"));
    ChatWindow* chat = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chat = dock->windowOf("tcg")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return chat->highlightedMessage() == "g010"; }));
    // The 120 messages come in pages of 50, 50 and 20, newest first: g071 to g120, g021 to g070,
    // then g001 to g020. Since g010 is in the last of them, the window has to page back to the
    // beginning before it can show it.
    EXPECT_EQ(chat->thread()->thread().messages().size(), 120);
    const QModelIndex shown = chat->thread()->indexAt(chat->thread()->viewport()->rect().center());
    EXPECT_TRUE(shown.isValid());
    // The highlight's border fades in, and out again before the highlight goes.
    const MessageBubbleDelegate& bubbles = chat->thread()->bubbles();
    // The fade runs in real time and is waited for, while the highlight's stay of 1800 ms is on
    // the manual clock and so cannot end before the full level was seen.
    EXPECT_TRUE(waitUntil([&] { return bubbles.highlightLevel() == 1.0; }));
    clock.advance(1800ms);
    EXPECT_TRUE(waitUntil([&] { return !chat->highlightedMessage(); }));
    EXPECT_EQ(bubbles.highlightLevel(), 0.0);

    // With reduced motion the border is there at once.
    scope().read(motionPreferenceProvider).reduced = true;
    // g020 came with the pages loaded above, so this time the message is only scrolled to and
    // marked.
    handleNotificationTap(QJsonObject { { "conversation_id", "tcg" }, { "message_id", "g020" } }, QString(),
        QStringLiteral("team_chat.message"));
    ASSERT_TRUE(waitUntil([&] { return chat->highlightedMessage() == "g020"; }));
    // Read without a wait on purpose: a fade still running would show a level below 1.0.
    EXPECT_EQ(bubbles.highlightLevel(), 1.0);
    clock.advance(1800ms);
    EXPECT_TRUE(waitUntil([&] { return !chat->highlightedMessage(); }));
}

// A list whose rows reach the window's bottom, each with its actions at the right edge, leaves the chat's button no
// place up along the edge: it steps aside instead of lying over the last row's buttons.
TEST_F(TeamChatDockTest, TheButtonStepsAsideFromAColumnOfRowActionsReachingTheBottom)
{
    // One width on each side of the 960 px limit, so both layouts are covered.
    for (const int width : { 1366, 800 }) {
        SCOPED_TRACE(width);
        expectClearOfRowActions(width);
    }
}

void TeamChatDockTest::expectClearOfRowActions(int width)
{
    TeamChatDock* dock = showDock(width, 700);
    auto* rows = new QWidget(m_page);
    rows->setGeometry(m_page->rect());
    QList<QPushButton*> actions;
    // Rows of 40 px every 48 px: on a page 700 px high they start at 8, 56 and so on to 632, 14 in
    // all, the last ending at 672. The gaps of 8 px leave the button no room along the right edge.
    for (int top = 8; top + 40 <= m_page->height(); top += 48) {
        auto* action = new QPushButton(QStringLiteral("Excluir"), rows);
        action->setGeometry(m_page->width() - 200, top, 190, 40);
        actions.append(action);
    }
    rows->show();
    // A new sibling is placed above the older ones, so without this the rows would cover the dock.
    rows->stackUnder(dock);
    dock->setSurface(rows);
    settleLayouts();
    ASSERT_TRUE(waitUntil([&] {
        return std::none_of(actions.cbegin(), actions.cend(),
            [dock](const QPushButton* action) { return dock->button()->geometry().intersects(action->geometry()); });
    })) << "the button lies over a row's action";
    EXPECT_TRUE(dock->button()->isVisible());
    // Keeping clear is not enough, as a button sent to the top of the page would also touch no
    // row.
    EXPECT_GT(dock->button()->geometry().bottom(), m_page->height() - 100) << "it stays near its corner";
}

// A painted list under the button (its rows are no widgets the button could keep off) leaves room under its last
// row: scrolled to its end, that row stands whole above the button.
TEST_F(TeamChatDockTest, APaintedListScrolledToItsEndShowsItsLastRowAboveTheButton)
{
    for (const int width : { 1366, 1024, 800 }) {
        SCOPED_TRACE(width);
        expectLastRowAboveTheButton(width);
    }
}

void TeamChatDockTest::expectLastRowAboveTheButton(int width)
{
    TeamChatDock* dock = showDock(width, 700);
    auto* surface = new QWidget(m_page);
    surface->setGeometry(m_page->rect());
    QListView* list = paintedRowsList(surface);
    surface->show();
    surface->stackUnder(dock);
    QScrollBar* bar = list->verticalScrollBar();
    // A list that fits without scrolling would have no end to scroll to, and the check would say
    // nothing.
    ASSERT_TRUE(waitUntil([bar] { return bar->maximum() > 0; }));
    // Scrolls and measures anew at each try, because the room under the last row is added only
    // after the dock has been given its surface.
    const auto lastRow = [&] { return lastRowScrolledToEnd(list, m_page); };
    dock->setSurface(surface);
    settleLayouts();
    const QRect button = dock->button()->geometry();
    ASSERT_TRUE(dock->button()->isVisible());
    // The button has to lie over the list, or the last row would be clear of it without any room
    // being made. Its place is taken once, so it is the list that must give way.
    ASSERT_TRUE(button.intersects(list->geometry()));
    ASSERT_TRUE(waitUntil([&] { return lastRow().bottom() < button.top(); })) << "the last row lies under the button";
    grabToPng(&window(), QStringLiteral("team_chat_button_over_list_end_%1").arg(width));
}

// "Criar" answers a click on itself or Enter on its row; whatever the desktop's click setting, a double click on
// it opens one dialog and one on a contact asks the service for the conversation once.
TEST_F(TeamChatDockTest, ADoubleClickOpensOneGroupDialogAndAsksForAConversationOnce)
{
    TeamChatDock* dock = showDock();
    conversations().open();
    ASSERT_TRUE(waitUntil([&] { return dock->panel() && dock->panel()->isVisible(); }));
    QAbstractItemView* list = dock->panel()->list();
    ASSERT_TRUE(waitUntil([&] { return listedTitles(list).contains("Carla Mendes"); }));
    // Only visible dialogs count: one that was closed may still exist until it is deleted.
    const auto visibleDialogs = [this] {
        qsizetype count = 0;
        for (const QDialog* dialog : window().findChildren<QDialog*>())
            count += dialog->isVisible() ? 1 : 0;
        return count;
    };
    const QModelIndex groups = listedItem(list, "GRUPOS");
    const QRect header = list->visualRect(groups);
    // The section's label is no button: only "Criar" at its right end is.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, header.topLeft() + QPoint(30, header.height() / 2));
    // A dialog would open at once; nothing shows that none opened.
    QTest::qWait(50);
    EXPECT_EQ(visibleDialogs(), 0);
    // The delegate that paints the row also says where its action lies, so the click hits "Criar"
    // whatever the font or the width of the panel.
    const QPoint criar = TeamChatPanelDelegate::actionRect(header, list->font(), "Criar").center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, criar);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, criar);
    ASSERT_TRUE(waitUntil([&] { return visibleDialogs() > 0; }));
    // The double click's second dialog would follow the first at once.
    QTest::qWait(50);
    EXPECT_EQ(visibleDialogs(), 1);
    // Waits until the dialogs are deleted and not only hidden, so that the next count starts from
    // none.
    const auto closeDialogs = [&] {
        for (QDialog* dialog : window().findChildren<QDialog*>())
            dialog->reject();
        ASSERT_TRUE(waitUntil([&] { return window().findChildren<QDialog*>().isEmpty(); }));
    };
    closeDialogs();
    // From the keyboard: Enter on the section's row.
    list->setFocus();
    list->setCurrentIndex(groups);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return visibleDialogs() == 1; }));
    closeDialogs();

    const QPoint at = list->visualRect(listedItem(list, "Carla Mendes")).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    // The window opens only with the service's answer, so by now the first request has run its
    // whole course and the count below can be trusted to include it.
    ASSERT_TRUE(waitUntil([&] { return dockState().windows().size() == 1; }));
    // A second opening would have left with the first, whose answer opened the window.
    QTest::qWait(50);
    EXPECT_EQ(sentTo("/v1/team-chat/conversations/direct"), 1u);
}

TEST_F(TeamChatDockTest, ARefreshOfThePanelKeepsTheRowTheKeyboardIsOn)
{
    TeamChatDock* dock = showDock();
    conversations().open();
    ASSERT_TRUE(waitUntil([&] { return dock->panel() && dock->panel()->isVisible(); }));
    QListView* list = dock->panel()->list();
    ASSERT_TRUE(waitUntil([&] { return listedTitles(list).contains("Carla Mendes"); }));
    ASSERT_TRUE(waitUntil([&] { return !conversations().loading(); }));
    list->setFocus();
    // The row is found by its title, since its number depends on the sections and groups above it.
    const std::optional<int> carla = dock->panel()->model().rowTitled("Carla Mendes");
    ASSERT_TRUE(carla);
    list->setCurrentIndex(list->model()->index(*carla, 0));

    // A poll comes and goes while the user is on Carla's row: Enter still opens her conversation.
    const auto lists = [this] { return service().requestsTo("GET", "/v1/team-chat/conversations").size(); };
    const std::size_t before = lists();
    clock.advance(TeamChatConversationsController::pollInterval);
    ASSERT_TRUE(waitUntil([&] { return lists() > before && !conversations().loading(); }));
    // A model reset would clear the view's current index, leaving row -1 and Enter without a row
    // to act on. The panel's model therefore has to update its rows in place.
    EXPECT_EQ(list->currentIndex().row(), *carla);

    // A new message in the general room changes a line above hers.
    QNetworkAccessManager network;
    QNetworkRequest request(service().origin().resolved(QUrl("/dev/team-chat/messages")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    // Sent as colleague 2 over a connection of the test's own, so the app learns of it only
    // through its next poll.
    QNetworkReply* posted = network.post(request, R"({"conversation_id": "tcg", "user_id": 2, "body": "Bom dia"})");
    ASSERT_TRUE(waitUntil([posted] { return posted->isFinished(); }));
    posted->deleteLater();
    clock.advance(TeamChatConversationsController::pollInterval);
    ASSERT_TRUE(waitUntil([&] { return conversations().general()->lastMessageBody == "Bom dia"; }));
    // The message changes the general room's line but adds no row, so Carla keeps her row number.
    EXPECT_EQ(list->currentIndex().row(), *carla);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return dockState().windows().size() == 1; }));
}

// Under the pop-up's barrier neither the page nor the dock takes the keyboard.
TEST_F(TeamChatDockTest, TabStaysInsideThePopUp)
{
    TeamChatDock* dock = showDock();
    // Gives Tab somewhere wrong to go: this field on the page, and the window of tc1 in the dock,
    // both able to take the keyboard.
    auto* pageField = new QPlainTextEdit(m_page);
    pageField->show();
    openWindow(dock, "tc1");
    dockState().receiveMessage("tc2", TeamChatNotificationMode::popup);
    ASSERT_TRUE(waitUntil([&] { return dock->popup() && dock->popup()->isVisible(); }));
    ChatWindow* popup = dock->popup()->findChild<ChatWindow*>();
    // Focus moves only inside the active window: on a loaded machine its activation may come a turn later.
    popup->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(popup->window()));
    ASSERT_TRUE(waitUntil([&] { return popup->composer()->editor()->hasFocus(); }));
    QSet<QWidget*> visited;
    for (const Qt::KeyboardModifiers modifiers :
        { Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier) }) {
        // Far more steps than the pop-up has stops, so the focus goes round several times,
        // forwards and then backwards with Shift. Each step is checked, since a focus that left
        // and came back would not show at the end.
        for (int step = 0; step < 40; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_TRUE(focused && dock->popup()->isAncestorOf(focused))
                << "step " << step << ": " << (focused ? focused->metaObject()->className() : "nothing");
            visited.insert(focused);
        }
    }
    // Its buttons are on the way round, and Escape still closes it from any of them.
    EXPECT_GE(visited.size(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !dock->popup(); }));
}
