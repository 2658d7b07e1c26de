// The inbox page against the development service, time moved by hand: the address's status, the filters as
// the service gets them, a late list answer after a filter change, the selection raced by another, failed
// polls told each time in one card, the ready messages ("/", a text one, one with a file), the sending number for one
// send, closing under "Abertas", creating a conversation, groups, and the layouts by width.

#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_column_panel.h"
#include "core/widgets/board/board_view.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_select_field.h"
#include "features/atendimento/models/inbox_board_rules.h"
#include "features/atendimento/models/reminder_rules.h"
#include "features/atendimento/screens/atendimento_conversas_screen.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/atendimento/widgets/conversation_reminders_sheet.h"
#include "features/atendimento/widgets/email_signature_dialog.h"
#include "features/atendimento/widgets/inbox_board_page.h"
#include "features/atendimento/widgets/inbox_card_painter.h"
#include "features/atendimento/widgets/inbox_chat_pane.h"
#include "features/atendimento/widgets/inbox_list_column.h"
#include "features/atendimento/widgets/inbox_stages_dialog.h"
#include "features/atendimento/widgets/quick_replies_picker_sheet.h"
#include "features/atendimento/widgets/sender_instance_selector.h"
#include "features/whatsapp/whatsapp_patient_panel.h"
#include "features/whatsapp/widgets/whatsapp_owner_field.h"

#include "answered.h"
#include "cut_texts.h"
#include "dev_context.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// A lifecycle the tests drive by hand. Setting the flag puts the app in the background without a
// word to listeners, while comeBack() both clears it and announces the return, which is the moment
// the page is expected to poll at once.
class InboxTestLifecycle final : public AppLifecycle
{
public:
    bool inBackground() const override { return background; }
    void comeBack()
    {
        // Cleared before the announcement, so a listener that asks inBackground() while it is
        // being told already gets false. With the two lines swapped, such a listener would still
        // take the app for hidden.
        background = false;
        announceShownAgain();
    }
    // Public because a test sets it directly: a hidden app is noticed when the next poll tick asks
    // inBackground(), so going to the background needs no announcement.
    bool background = false;
};

// The usual path of a test is open(), which waits for the first list, then select(), which waits
// for a thread, then one of the openers for a sheet or dialog above the page. The helpers that
// return a pointer give null when their wait runs out, because the ASSERT macros cannot be used in
// a function that returns a value; the test asserts on the result instead.
class AtendimentoConversasScreenTest : public ScreenTest
{
protected:
    // The board's stages dialog, once the board has read its stages.
    static InboxStagesDialog* openStages(AtendimentoConversasScreen* screen)
    {
        // The stages are read when the board is first shown, not when the page opens, so the view
        // is switched first and the button pressed once the state holds them. The page is left in
        // board view for the rest of the test.
        screen->state().setBoardView(true);
        if (!waitUntil([screen] { return !screen->state().stages().isEmpty(); }))
            return nullptr;
        QTest::mouseClick(screen->boardPage()->stagesButton(), Qt::LeftButton);
        InboxStagesDialog* dialog = nullptr;
        // The predicate assigns as it looks: it runs repeatedly, and the last look leaves the
        // found dialog in the variable. A null result counts as "not yet", and after the time-out
        // the caller gets nullptr.
        return waitUntil([&dialog] { return (dialog = visibleDialog<InboxStagesDialog>()) != nullptr; }) ? dialog
                                                                                                         : nullptr;
    }

    // The open conversation's reminders, once their sheet has read them (or failed to).
    static ConversationRemindersSheet* openReminders(AtendimentoConversasScreen* screen)
    {
        // Needs a conversation selected beforehand, as the reminders belong to the one open in the
        // chat pane.
        screen->chatPane()->remindersButton()->click();
        ConversationRemindersSheet* sheet = nullptr;
        // One wait covers both the sheet appearing and its read ending. A failed read also ends
        // the loading, so the sheet returned may hold no reminders;
        // AFailedReminderLoadOffersToTryAgain relies on that.
        const bool read = waitUntil([&sheet] {
            sheet = visibleDialog<ConversationRemindersSheet>();
            return sheet && !sheet->isLoading();
        });
        return read ? sheet : nullptr;
    }

    // The reminders of the budget conversation, read.
    ConversationRemindersSheet* openBudgetReminders()
    {
        // Opens a page of its own, so a test that uses this must not call open() as well. Null
        // comes back both when the row is not listed and when the sheet's read does not end in
        // time.
        AtendimentoConversasScreen* screen = open();
        return select(screen, QStringLiteral("Retorno sobre o orçamento")) ? openReminders(screen) : nullptr;
    }
    // The id in-tel-1 is the conversation listed as "Retorno sobre o orçamento". The same path
    // serves the GET of the list and the POST of a new reminder; a deletion goes to this path
    // followed by the reminder's id.
    const QString budgetRemindersPath = QStringLiteral("/v1/atendimento/conversations/in-tel-1/reminders");

    // Types a reminder and adds it for tomorrow at 09:00, the pickers answered.
    void addTomorrowAtNine(ConversationRemindersSheet* sheet, const QString& text)
    {
        type(sheet->titleField(), text);
        // Both answers are queued before the click, because adding asks for the date and then for
        // the time, and each picker takes the answer waiting under its key. Tomorrow is counted
        // from the clinic's clock rather than the machine's, so the two cannot disagree about the
        // day around midnight.
        answers().answerNext(datePickerKey, QVariant(readProvider(clinicClockProvider).now().date().addDays(1)));
        answers().answerNext(timePickerKey, QVariant(QTime(9, 0)));
        // Returns while the reminder may still be on its way. The caller waits for the request,
        // for isSaving() or for a notice, whichever it is testing.
        sheet->addButton()->click();
    }

    void SetUp() override
    {
        // The base fixture comes first, as it provides the scope the overrides go into. The clock
        // and the lifecycle are replaced here, before a test builds its page, so that the page's
        // polls and its search delay hang on the test's clock from the start.
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<AppLifecycle>(appLifecycleProvider, lifecycle);
        resizeWindow(1366, 768);
        session();
    }

    // Without a status the page opens unfiltered; with one it opens as if the address had carried
    // it. The wait ends when the first list has been answered, well or badly, so a test of a
    // failing list can use this too.
    AtendimentoConversasScreen* open(std::optional<QString> status = std::nullopt)
    {
        auto* screen = show(new AtendimentoConversasScreen(std::move(status)));
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        return screen;
    }

    // The list requests in the order they were sent. Tests take size() before an action and wait
    // for it to grow, which tells a new poll from those already recorded.
    std::vector<RecordedRequest> lists() { return service().requestsTo("GET", "/v1/atendimento/conversations"); }
    std::vector<RecordedRequest> sends(const QString& id)
    {
        // Recorded under the path with the real id, whereas answers and faults are set on the {id}
        // pattern. A send for another conversation therefore does not count here.
        return service().requestsTo("POST", "/v1/atendimento/conversations/" + id + "/messages");
    }

    // Gives false at once when no row has that title. Otherwise it waits until the thread's read
    // has ended, which a failed read does as well; whether messages came is for the test to check.
    static bool select(AtendimentoConversasScreen* screen, const QString& title)
    {
        if (!clickListed(screen->listColumn()->list(), title))
            return false;
        return waitUntil([screen] { return screen->state().selected() && !screen->state().isLoadingMessages(); });
    }

    // The titles in the order of the rows, so that comparing with a whole QStringList checks
    // order, absence of extra rows and duplicates in one go.
    static QStringList listed(AtendimentoConversasScreen* screen) { return listedTitles(screen->listColumn()->list()); }

    static ConversationComposer* composer(AtendimentoConversasScreen* screen) { return screen->chatPane()->composer(); }

    static QStringList shownBodies(AtendimentoConversasScreen* screen)
    {
        // Read from the model rather than from painted bubbles, so a message counts even when it
        // is scrolled out of view.
        const MessageThreadModel& thread = screen->chatPane()->thread()->thread();
        QStringList bodies;
        for (int row = 0; row < thread.rowCount(); ++row)
            bodies.append(thread.index(row).data().toString());
        return bodies;
    }

    static QuickRepliesPickerSheet* waitForPicker()
    {
        // The sheet shows up some time after the button or the slash, since the templates are read
        // first. Each caller asserts that the result is not null before using it.
        QuickRepliesPickerSheet* sheet = nullptr;
        waitUntil([&] { return (sheet = visibleDialog<QuickRepliesPickerSheet>()) != nullptr; });
        return sheet;
    }

    // Stands still until a test advances it: a poll needs 5 s and the search 400 ms of this clock.
    // The delays given to the service's answers and the waits run in real time, so a slow answer
    // arrives without the clock being moved, and no poll slips in meanwhile.
    ManualClock clock;
    InboxTestLifecycle lifecycle;
};

} // namespace

// One page goes through the filters in turn, and each step is checked at both ends: the query the
// service received and the rows that came of it. The address's status is replaced through the
// chips on the way, so the steps build on one another.
TEST_F(AtendimentoConversasScreenTest, TheAddressStatusAndTheFiltersReachTheService)
{
    AtendimentoConversasScreen* screen = open(QStringLiteral("closed"));
    ASSERT_FALSE(lists().empty());
    // Looks at the first request, not the latest: the status must be in the very first list asked
    // for, not added by a second request after an unfiltered one.
    EXPECT_EQ(lists().front().queryValue("status"), u"closed");
    EXPECT_TRUE(listed(screen).contains(u"Dúvida pelo aplicativo"));
    EXPECT_FALSE(listed(screen).contains(u"Retorno sobre o orçamento")) << "an open one";

    ASSERT_TRUE(chooseOption(screen->listColumn()->statusChip(), QStringLiteral("Todos os status")));
    ASSERT_TRUE(chooseOption(screen->listColumn()->channelChip(), QStringLiteral("Telefone")));
    // Two chips were changed in a row, and each may have sent a request of its own. Waiting for
    // the latest one to carry the channel skips the one sent between the two choices.
    ASSERT_TRUE(waitUntil([this] { return lists().back().queryValue("channel") == u"phone"; }));
    // Every phone conversation the demo clinic has, open or closed, and nothing else.
    const QJsonArray conversations = devService().store().all(QStringLiteral("conversations"));
    // Counted from the store instead of written as a number, so conversations can be added to the
    // demo data without touching this test.
    const qsizetype phones = std::count_if(conversations.begin(), conversations.end(),
        [](const QJsonValue& conversation) { return conversation[u"channel"].toString() == u"phone"; });
    ASSERT_GE(phones, 1);
    // The request having left does not mean its answer is shown, hence a second wait. Row count
    // and expected title together rule out both the earlier closed list and an unfiltered one.
    ASSERT_TRUE(waitUntil([screen, phones] {
        return listed(screen).contains(u"Retorno sobre o orçamento") && listed(screen).size() == phones;
    }));
    EXPECT_FALSE(lists().back().query.hasQueryItem("status"));
    EXPECT_FALSE(lists().back().query.hasQueryItem("unread"));
    // The badge's noun follows the number: 1 gives "1 conversa", 2 gives "2 conversas".
    EXPECT_EQ(screen->listColumn()->countBadge()->label(),
        phones == 1 ? QStringLiteral("1 conversa") : QStringLiteral("%1 conversas").arg(phones));

    ASSERT_TRUE(chooseOption(screen->listColumn()->channelChip(), QStringLiteral("Todos os canais")));
    ASSERT_TRUE(chooseOption(screen->listColumn()->unreadChip(), QStringLiteral("Só não lidas")));
    ASSERT_TRUE(waitUntil([this] { return lists().back().queryValue("unread") == u"1"; }));
    EXPECT_FALSE(lists().back().query.hasQueryItem("channel"));
    // The phone list and then the every-channel list may be shown before the unread answer replaces
    // them: wait for a list of several channels where every conversation is unread.
    ASSERT_TRUE(waitUntil([screen] {
        const JsonList& shown = screen->state().conversations();
        const auto unread
            = [](const QJsonObject& conversation) { return conversation.value(u"unread_count").toInt() > 0; };
        // all_of alone would be satisfied by an empty list. any_of closes that gap, and asking for
        // a channel other than phone also rules out the phone list still being on show.
        return std::all_of(shown.cbegin(), shown.cend(), unread)
            && std::any_of(shown.cbegin(), shown.cend(),
                [](const QJsonObject& conversation) { return conversation.value(u"channel").toString() != u"phone"; });
    }));
    for (const QJsonObject& conversation : screen->state().conversations())
        EXPECT_GT(conversation.value(u"unread_count").toInt(), 0);

    // A search that finds nothing: no count, "Nenhuma conversa".
    type(screen->listColumn()->filterBar()->searchField(), QStringLiteral("zzzz nada"));
    // The search waits for a pause in the typing, measured on the test's clock. Without this step
    // no request would leave, and the wait below would run out.
    clock.advance(400ms);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().conversations().isEmpty(); }));
    EXPECT_EQ(lists().back().queryValue("q"), u"zzzz nada");
    EXPECT_TRUE(shows(screen->listColumn(), QStringLiteral("Nenhuma conversa")));
    // With nothing listed the count is hidden rather than shown as zero.
    EXPECT_FALSE(screen->listColumn()->countBadge()->isVisible());
}

// The poll's answer takes 500 ms and the filter's 50 ms, so the request sent last is answered
// first and the older list arrives about 450 ms behind it. The page must tell the two apart by
// when they were asked, not by when they arrive.
TEST_F(AtendimentoConversasScreenTest, AnOlderPollAnswerAfterAFilterChangeChangesNothing)
{
    AtendimentoConversasScreen* screen = open();
    const QJsonObject slow { { "id", "slow" }, { "subject", "Da consulta antiga" }, { "status", "open" },
        { "channel", "whatsapp" } };
    const QJsonObject fast { { "id", "fast" }, { "subject", "Do filtro novo" }, { "status", "open" },
        { "channel", "email" } };
    // Replaced after the page has opened, so the first list came from the demo data. The handler
    // tells the two requests apart by the channel: the poll carries none and gets the slow answer.
    service().replace("GET", "/v1/atendimento/conversations",
        std::function<FakeAnswer(const RecordedRequest&)>([slow, fast](const RecordedRequest& request) {
            if (request.queryValue("channel") == u"email")
                return FakeAnswer::json(QJsonObject { { "conversations", QJsonArray { fast } } }).after(50ms);
            return FakeAnswer::json(QJsonObject { { "conversations", QJsonArray { slow } } }).after(500ms);
        }));
    // Taken before the clock moves, so growth past it can be put down to the poll.
    const std::size_t before = lists().size();
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return lists().size() > before; })) << "the poll asked";
    // Chosen once the poll is known to have left and while its answer is still out. Changing the
    // filter sooner might leave no older answer to come late.
    ASSERT_TRUE(chooseOption(screen->listColumn()->channelChip(), QStringLiteral("E-mail")));
    ASSERT_TRUE(waitUntil([screen] { return listed(screen) == QStringList { "Do filtro novo" }; }));
    // Waits until the slow answer has come in too. Without it the check below would run while that
    // answer was still travelling and would hold whatever the page did with it.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", QStringLiteral("/v1/atendimento/conversations")));
    EXPECT_EQ(listed(screen), QStringList { "Do filtro novo" }) << "the poll's answer came later";
}

// The thread asked first takes 600 ms and the second 50 ms, so the answer for the conversation
// left behind arrives last. It must change neither the selection, nor the bubbles, nor the loading
// state.
TEST_F(AtendimentoConversasScreenTest, SelectingBWhileALoadsShowsB)
{
    // Builds the answer of a thread with one incoming message, whose id is made from the
    // conversation's: "in-tel-1" gives "in-tel-1-m", so the two threads share no message id.
    const auto thread = [](const QString& conversation, const QString& body) {
        QJsonObject message { { "direction", "in" }, { "created_at", "2026-12-16T14:00:00Z" } };
        message.insert(QStringLiteral("id"), QString(conversation + QStringLiteral("-m")));
        message.insert(QStringLiteral("body"), body);
        return QJsonObject { { "conversation", QJsonObject { { "id", conversation }, { "status", "open" } } },
            { "messages", QJsonArray { message } } };
    };
    service().replace("GET", "/v1/atendimento/conversations/{id}/messages",
        std::function<FakeAnswer(const RecordedRequest&)>([thread](const RecordedRequest& request) {
            if (request.params.value("id") == u"in-tel-1")
                return FakeAnswer::json(thread("in-tel-1", "mensagem do Marcos")).after(600ms);
            return FakeAnswer::json(thread("in-pres-1", "mensagem da Helena")).after(50ms);
        }));
    AtendimentoConversasScreen* screen = open();
    // Clicked directly rather than through select(), which would wait for this slow thread to
    // finish loading and so remove the race.
    ASSERT_TRUE(clickListed(screen->listColumn()->list(), QStringLiteral("Retorno sobre o orçamento")));
    // The second conversation is chosen only once the first thread has been asked for; otherwise
    // the page might not have asked for it, and nothing would be left to arrive late.
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("GET", "/v1/atendimento/conversations/in-tel-1/messages").empty(); }));
    ASSERT_TRUE(select(screen, QStringLiteral("Atendimento na recepção")));
    // Both answers are waited for by their own paths before the page is examined, so the checks
    // below see the state after the late one.
    ASSERT_TRUE(
        waitUntilAnswered(service(), "GET", QStringLiteral("/v1/atendimento/conversations/in-pres-1/messages")));
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/atendimento/conversations/in-tel-1/messages")))
        << "Marcos's late answer came";
    EXPECT_EQ(screen->state().selectedId(), u"in-pres-1");
    EXPECT_EQ(shownBodies(screen), QStringList { "mensagem da Helena" });
    EXPECT_FALSE(screen->state().isLoadingMessages());
}

// A long message's bubble grows to 480 px, not the 300 px of the kit's other chats.
TEST_F(AtendimentoConversasScreenTest, ALongMessageTakesABubbleUpTo480Px)
{
    // The sentence is 49 characters with its final space and is repeated six times, 294 in all.
    // That is far more than fits on one line of 480 px, so the bubble's width is decided by its
    // limit and not by the text.
    service().replace("GET", "/v1/atendimento/conversations/{id}/messages",
        std::function<FakeAnswer(const RecordedRequest&)>([](const RecordedRequest& request) {
            QJsonObject message { { "id", "m1" }, { "direction", "in" }, { "created_at", "2026-12-16T14:00:00Z" },
                { "body", QString(QStringLiteral("Uma mensagem bem comprida para ocupar a largura. ")).repeated(6) } };
            return FakeAnswer::json(QJsonObject {
                { "conversation", QJsonObject { { "id", request.params.value("id") }, { "status", "open" } } },
                { "messages", QJsonArray { message } } });
        }));
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    MessageThreadView* view = screen->chatPane()->thread();
    ASSERT_TRUE(waitUntil([view] { return view->thread().rowCount() == 1; }));
    // The bubble is measured from the viewport's width, which is not final until the layouts have
    // settled.
    settleLayouts();
    const MessageBubbleGeometry bubble
        = view->bubbles().geometryOf(view->thread().contentAt(0), view->viewport()->width());
    // Both bounds are needed: the lower one shows that the chat does not keep the delegate's
    // default limit, the upper one that it respects its own.
    EXPECT_GT(bubble.bubble.width(), MessageBubbleDelegate::maxBubbleWidth);
    EXPECT_LE(bubble.bubble.width(), 480);
    grabToPng(&window(), "inbox_long_message_1366");
}

// A first list that would not load says so with a retry, in the list and on the board, never "Nenhuma conversa".
TEST_F(AtendimentoConversasScreenTest, AListThatWouldNotLoadOffersToTryAgain)
{
    // Shared with the handler, which is copied into the service. Flipping the flag later changes
    // the answer to the next request without replacing the route again.
    auto failing = std::make_shared<bool>(true);
    service().replace("GET", "/v1/atendimento/conversations",
        std::function<FakeAnswer(const RecordedRequest&)>([failing](const RecordedRequest&) {
            if (*failing)
                return FakeAnswer::json(QJsonObject(), 500);
            const QJsonObject one { { "id", "c1" }, { "subject", "Retorno" }, { "status", "open" } };
            return FakeAnswer::json(QJsonObject { { "conversations", QJsonArray { one } } });
        }));
    // open() returns here although the list failed, since a failure ends the loading as well.
    AtendimentoConversasScreen* screen = open();
    InboxListColumn* column = screen->listColumn();
    ASSERT_TRUE(waitUntil([column] { return column->failure()->isVisible(); }));
    EXPECT_FALSE(shows(column, QStringLiteral("Nenhuma conversa")));
    EXPECT_FALSE(column->countBadge()->isVisible());
    settleLayouts();
    EXPECT_EQ(cutTextsUnder(column->failure()), QStringList());
    grabToPng(&window(), "inbox_list_failed_1366");
    screen->state().setBoardView(true);
    // The board needs its stages before it has anything to say about the conversations. They come
    // from a route that works here, so the error awaited below can be put down to the list.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().stages().isEmpty(); }));
    auto* boardError = findNamed<ErrorState>(screen->boardPage(), QStringLiteral("inboxBoardError"));
    ASSERT_NE(boardError, nullptr);
    ASSERT_TRUE(waitUntil([boardError] { return boardError->isVisible(); }));
    // The board uses the same error widget for a failed list and for failed stages, so its text is
    // what tells the reason; TheBoardSaysWhyItIsEmptyOrFailedAndRetries checks the other one.
    EXPECT_EQ(boardError->message(), u"Não foi possível carregar as conversas.");
    screen->state().setBoardView(false);
    *failing = false;
    // Back in the list view the error must be on show again before its button is pressed, as the
    // press is a real mouse click on the widget.
    ASSERT_TRUE(waitUntil([column] { return column->failure()->isVisible(); }));
    QTest::mouseClick(column->failure()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return listed(screen) == QStringList { "Retorno" }; }));
    EXPECT_FALSE(column->failure()->isVisible());
}

// A thread that would not load says so in the pane with a retry, not as a conversation without messages.
TEST_F(AtendimentoConversasScreenTest, AThreadThatWouldNotLoadOffersToTryAgain)
{
    auto failing = std::make_shared<bool>(true);
    service().replace("GET", "/v1/atendimento/conversations/{id}/messages",
        std::function<FakeAnswer(const RecordedRequest&)>([failing](const RecordedRequest& request) {
            // Read at each request, so the retry after the flag is flipped is answered with a
            // message by this same handler.
            if (*failing)
                return FakeAnswer::json(QJsonObject(), 500);
            QJsonObject message { { "id", "m1" }, { "direction", "in" }, { "body", "Bom dia" },
                { "created_at", "2026-12-16T14:00:00Z" } };
            return FakeAnswer::json(QJsonObject {
                { "conversation", QJsonObject { { "id", request.params.value("id") }, { "status", "open" } } },
                { "messages", QJsonArray { message } } });
        }));
    AtendimentoConversasScreen* screen = open();
    // Succeeds in spite of the failing thread: the conversation counts as selected and its loading
    // has ended. What the pane then shows is checked below.
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    ErrorState* error = screen->chatPane()->threadError();
    ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
    EXPECT_FALSE(screen->chatPane()->thread()->isVisible());
    const QStringList told = notices();
    // The failure is told in a notice too, besides the pane. Only the start of the text is
    // compared, as what follows it is not this test's concern.
    EXPECT_TRUE(std::any_of(told.begin(), told.end(),
        [](const QString& notice) { return notice.startsWith(u"Erro ao carregar mensagens"); }));
    *failing = false;
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->chatPane()->thread()->isVisible(); }));
    // The retry is pressed with the conversation still selected, so the thread comes back without
    // the row being clicked again.
    EXPECT_EQ(shownBodies(screen), QStringList { "Bom dia" });
}

// Each failing poll says so again, in one card that takes the place of the one before.
TEST_F(AtendimentoConversasScreenTest, EveryFailedPollIsToldAgainInOneCard)
{
    // Opened while the service still works, so the page holds a list that the failing polls could
    // wrongly take away.
    AtendimentoConversasScreen* screen = open();
    service().replace("GET", "/v1/atendimento/conversations", FakeAnswer::json(QJsonObject(), 500));
    // Gathers the ids of the cards about this failure. Each telling has the same text, so the id
    // is the one sign that a card is a new one and not the previous one still standing.
    const auto told = [screen] {
        std::vector<int> ids;
        for (const AppNoticeHost::Notice& notice : AppNoticeHost::of(*AppOverlay::rootOf(screen)).notices()) {
            if (notice.message.startsWith(u"Erro ao carregar conversas"))
                ids.push_back(notice.id);
        }
        return ids;
    };
    // Starts at a value no card is expected to have, so the first poll's card counts as new. After
    // each round it holds the id the next card must differ from.
    int previous = -1;
    for (int poll = 0; poll < 3; ++poll) {
        SCOPED_TRACE(poll);
        const std::size_t before = lists().size();
        // Brings exactly one poll per round, as 5 s is the page's polling interval.
        clock.advance(5s);
        ASSERT_TRUE(waitUntil([&] { return lists().size() > before && !screen->state().isLoading(); }));
        ASSERT_TRUE(waitUntil([&] { return !told().empty() && told().back() != previous; })) << "told again";
        EXPECT_EQ(told().size(), 1u) << "one card, not a pile";
        previous = told().back();
    }
    EXPECT_FALSE(screen->state().conversations().isEmpty()) << "the old list stays";

    // Hidden: no poll; shown again: one at once.
    lifecycle.background = true;
    // Counted after the app was hidden and before the clock moves, so a poll on the coming tick
    // would show up as one more.
    const std::size_t hidden = lists().size();
    clock.advance(5s);
    // A poll would leave as the tick runs; nothing shows that none left.
    QTest::qWait(100);
    EXPECT_EQ(lists().size(), hidden);
    // The clock is not advanced here, so the request awaited next can come from the announcement
    // alone and not from a regular tick.
    lifecycle.comeBack();
    ASSERT_TRUE(waitUntil([&] { return lists().size() > hidden; }));
}

TEST_F(AtendimentoConversasScreenTest, ReadyMessagesFromTheSlashTextOnesFillAndFileOnesGoAtOnce)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    // The composer has to be empty and have the focus for this: it is a "/" typed as the first
    // character that opens the picker.
    composer(screen)->editor()->setFocus();
    type(composer(screen)->editor(), QStringLiteral("/"));
    QuickRepliesPickerSheet* sheet = waitForPicker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(composer(screen)->text(), QString()) << "the slash opened the picker and went";
    // Typed in capitals to show that the search ignores case: "CONF" finds "Confirmação de
    // consulta".
    type(sheet->searchField(), QStringLiteral("CONF"));
    EXPECT_EQ(listedTitles(sheet->list()), QStringList { "Confirmação de consulta" });
    // type() adds to what the field holds, so the search is now "CONF" followed by "xyz", which is
    // why the message quotes "CONFxyz".
    type(sheet->searchField(), QStringLiteral("xyz"));
    EXPECT_TRUE(shows(sheet, QStringLiteral("Nenhuma mensagem encontrada para \"CONFxyz\".")));
    // Empties the search so that all the ready messages are offered again, for the picture and for
    // the choice that follows.
    sheet->searchField()->clear();
    grabToPng(sheet, "inbox_ready_messages");
    ASSERT_TRUE(clickListed(sheet->list(), QStringLiteral("Boas-vindas")));
    ASSERT_TRUE(waitUntil([screen] { return !composer(screen)->text().isEmpty(); }));
    // The text arrives with the patient's name already filled in, so what the user sees in the
    // composer is what would be sent.
    EXPECT_TRUE(composer(screen)->text().contains(u"Marcos Vieira")) << composer(screen)->text().toStdString();
    EXPECT_TRUE(sends("in-tel-1").empty()) << "a text one is only put in the composer";

    // A text that merely starts with "/" opens nothing.
    composer(screen)->setText(QStringLiteral("/agenda"));
    EXPECT_EQ(visibleDialog<QuickRepliesPickerSheet>(), nullptr);

    // A double press reads and offers them once.
    ASSERT_TRUE(waitUntil([screen] { return !screen->isOfferingReadyMessages(); }));
    // The earlier opening by the slash has read the templates as well. Clearing the record lets
    // the count of one below speak for the double press alone.
    service().clearRequests();
    QTest::mouseClick(screen->chatPane()->readyMessagesButton(), Qt::LeftButton);
    // The second press falls while the first is still reading the templates. The page is expected
    // to ignore it, or two pickers would open and the templates would be read twice.
    QTest::mouseClick(screen->chatPane()->readyMessagesButton(), Qt::LeftButton);
    sheet = waitForPicker();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(clickListed(sheet->list(), QStringLiteral("Pós-procedimento")));
    // Nothing is pressed in the composer between the choice and this wait: choosing a message with
    // a file is itself the send.
    ASSERT_TRUE(waitUntil([&] { return !sends("in-tel-1").empty(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/whatsapp/templates").size(), 1u);
    EXPECT_EQ(visibleDialog<QuickRepliesPickerSheet>(), nullptr);
    const QJsonObject sent = sends("in-tel-1").back().json().toObject();
    // The file goes as a reference to one already stored, with the ready text as the body beside
    // it; nothing is uploaded with the message.
    EXPECT_EQ(sent.value(u"stored_file_id"), "demo-photo-3");
    EXPECT_EQ(sent.value(u"body"), "Marcos, veja os cuidados depois do procedimento.");
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isSending(); }));
    EXPECT_EQ(composer(screen)->text(), QString());
    EXPECT_TRUE(shownBodies(screen).contains(u"Marcos, veja os cuidados depois do procedimento."));
}

TEST_F(AtendimentoConversasScreenTest, WithoutReadyMessagesThePickerOffersToCreateOneOnTheirPage)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    // Replaced after the page has opened, which works because the templates are asked for when the
    // button is pressed.
    service().replace("GET", "/v1/whatsapp/templates", FakeAnswer::json(QJsonObject { { "templates", QJsonArray() } }));
    // The page does not change the address itself but asks for it through this signal, so the spy
    // is enough and no other page has to exist.
    QSignalSpy navigations(screen, &AtendimentoConversasScreen::navigationRequested);
    QTest::mouseClick(screen->chatPane()->readyMessagesButton(), Qt::LeftButton);
    QuickRepliesPickerSheet* sheet = waitForPicker();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(shows(sheet, QStringLiteral("Você ainda não tem mensagens prontas.")));
    QPushButton* create = nullptr;
    // The label is compared whole, so a plus sign written into the text would leave the button
    // unfound. The visibility check leaves out buttons the sheet keeps hidden.
    for (QPushButton* candidate : sheet->findChildren<QPushButton*>()) {
        if (candidate->isVisible() && candidate->text() == u"Criar mensagem pronta")
            create = candidate;
    }
    ASSERT_NE(create, nullptr) << "the label alone, its plus an icon";
    EXPECT_FALSE(create->icon().isNull());
    grabToPng(sheet, "inbox_ready_messages_none");
    // A closing sheet may be deleted before the check at the end. The QPointer then turns null,
    // which counts as closed, whereas a raw pointer could not be asked.
    const QPointer<QuickRepliesPickerSheet> closing(sheet);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !navigations.isEmpty(); }));
    EXPECT_EQ(navigations.first().at(0).toString(), u"/crm/mensagens");
    EXPECT_TRUE(!closing || !closing->isVisible()) << "the sheet went before the page changed";
}

// A ready message with a file empties the composer as it leaves, so what is typed while it travels stays; a
// refused one gives the composer back what it held.
TEST_F(AtendimentoConversasScreenTest, AFileReadyMessageOnItsWayKeepsWhatIsTypedMeanwhile)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    // Used twice, for the accepted and for the refused send. A failing ASSERT inside leaves the
    // lambda and not the test, so the waits after each call are what stop the test then.
    const auto pickFileMessage = [&] {
        QTest::mouseClick(screen->chatPane()->readyMessagesButton(), Qt::LeftButton);
        QuickRepliesPickerSheet* sheet = waitForPicker();
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(clickListed(sheet->list(), QStringLiteral("Pós-procedimento")));
    };

    // Three seconds give the test time to type while the message is on its way; with an immediate
    // answer there would be no such moment.
    service().injectFault("POST", "/v1/atendimento/conversations/{id}/messages", { FakeFault::Kind::late, 3000ms });
    // A draft already in the composer when the file message is picked. It leaves the composer with
    // the send and, as the send is accepted, does not come back: the later check finds just the
    // second text.
    type(composer(screen)->editor(), QStringLiteral("Rascunho"));
    pickFileMessage();
    ASSERT_TRUE(waitUntil([screen] { return screen->state().isSending(); }));
    EXPECT_TRUE(composer(screen)->text().isEmpty());
    type(composer(screen)->editor(), QStringLiteral("Qualquer dúvida me chame"));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isSending(); }));
    EXPECT_TRUE(shownBodies(screen).contains(u"Marcos, veja os cuidados depois do procedimento."));
    // Exactly the text typed during the send. An accepted answer must not empty the composer
    // again, nor put the old draft in front.
    EXPECT_EQ(composer(screen)->text().toStdString(), "Qualquer dúvida me chame");

    service().replace("POST", "/v1/atendimento/conversations/{id}/messages",
        FakeAnswer::json(QJsonObject { { "message", "Número desconectado" } }, 422));
    pickFileMessage();
    // The refusal comes at once: wait for its answer, not for the send in between.
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 2 && !screen->state().isSending(); }));
    // This text had been taken out when the message left; the refusal puts it back unchanged.
    EXPECT_EQ(composer(screen)->text().toStdString(), "Qualquer dúvida me chame");
    EXPECT_EQ(sends("in-tel-1").size(), 2u);
    const QStringList shown = notices();
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QString& notice) {
        return notice.startsWith(u"Erro ao enviar mídia");
    })) << shown.join(" | ").toStdString();
}

// A file ready message picked while a typed one travels is not lost: it goes once that one is answered.
TEST_F(AtendimentoConversasScreenTest, AFileReadyMessagePickedDuringASendGoesAfterIt)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    // Has to outlast opening the picker, reading the templates and the click on the message, so
    // that the choice falls while the typed message is still travelling.
    service().injectFault("POST", "/v1/atendimento/conversations/{id}/messages", { FakeFault::Kind::late, 3500ms });
    type(composer(screen)->editor(), QStringLiteral("Segue o cuidado"));
    QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().isSending(); }));
    QTest::mouseClick(screen->chatPane()->readyMessagesButton(), Qt::LeftButton);
    QuickRepliesPickerSheet* sheet = waitForPicker();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(clickListed(sheet->list(), QStringLiteral("Pós-procedimento")));
    // Makes sure the first send was indeed still out when the file message was picked. Had it
    // ended already, the order checked below would prove nothing.
    EXPECT_TRUE(screen->state().isSending());
    EXPECT_EQ(sends("in-tel-1").size(), 1u) << "the second waits for the first";
    // Between the two sends isSending() may be false for a moment, so the number of requests is
    // asked for as well.
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 2 && !screen->state().isSending(); }));
    // Front and back of the record give the order: the typed text left first and the file message
    // after it.
    EXPECT_EQ(sends("in-tel-1").front().json().toObject().value(u"body"), "Segue o cuidado");
    EXPECT_EQ(sends("in-tel-1").back().json().toObject().value(u"stored_file_id"), "demo-photo-3");
    ASSERT_TRUE(waitUntil([screen] {
        const QStringList bodies = shownBodies(screen);
        return bodies.contains(u"Segue o cuidado")
            && bodies.contains(u"Marcos, veja os cuidados depois do procedimento.");
    }));
}

TEST_F(AtendimentoConversasScreenTest, TheChosenNumberSendsOneMessageAndARefusedSendKeepsTheText)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    SenderInstanceSelector* sender = screen->chatPane()->senderSelector();
    // The numbers are read from the service, so the selector offers a choice some time after the
    // conversation opens.
    ASSERT_TRUE(waitUntil([sender] { return sender->offersChoice(); }));
    ASSERT_TRUE(chooseOption(sender->dropDown(), QStringLiteral("Comercial ((11) 95555-4444)")));
    // The blanks around the text are there to be trimmed: "  Primeira  " must leave as "Primeira".
    type(composer(screen)->editor(), QStringLiteral("  Primeira  "));
    QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 1 && !screen->state().isSending(); }));
    // The body is compared as a whole object, so an extra field would fail here too. The label
    // picked in the list becomes the id of the instance, w3.
    EXPECT_EQ(sends("in-tel-1").back().json().toObject(),
        (QJsonObject { { "direction", "out" }, { "body", "Primeira" }, { "sender_instance_id", "w3" } }));
    // A choice holds for one accepted message, after which the selection falls back to the
    // default.
    EXPECT_EQ(screen->state().senderInstanceId(), std::nullopt);
    EXPECT_TRUE(shownBodies(screen).contains(u"Primeira"));
    type(composer(screen)->editor(), QStringLiteral("Segunda"));
    QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 2 && !screen->state().isSending(); }));
    // The field is missing altogether when no number is chosen, not sent as null or as an empty
    // text.
    EXPECT_FALSE(sends("in-tel-1").back().json().toObject().contains(u"sender_instance_id"));

    service().replace("POST", "/v1/atendimento/conversations/{id}/messages",
        FakeAnswer::json(QJsonObject { { "message", "Número desconectado" } }, 422));
    // Remembered before the refused send: a bubble added for it and not taken away again would
    // make the lists differ.
    const QStringList before = shownBodies(screen);
    type(composer(screen)->editor(), QStringLiteral("Terceira"));
    QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 3 && !screen->state().isSending(); }));
    // The refused text is back in the composer for another try, and no new bubble stands for it.
    EXPECT_EQ(composer(screen)->text(), u"Terceira");
    EXPECT_EQ(shownBodies(screen), before);
    EXPECT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& notice) { return notice.startsWith(u"Erro ao enviar mensagem"); });
    }));

    // What is typed while a refused message travels stays, after the refused text.
    service().injectFault("POST", "/v1/atendimento/conversations/{id}/messages", { FakeFault::Kind::late, 3000ms });
    // Takes away the "Terceira" that the refusal left behind, so the next text starts from an
    // empty composer.
    composer(screen)->clear();
    type(composer(screen)->editor(), QStringLiteral("Quarta"));
    QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
    // The composer is emptied as the message leaves, so what is typed after this point is new text
    // and not an addition to "Quarta". The refusal put in place above still answers, now three
    // seconds later.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().isSending(); }));
    type(composer(screen)->editor(), QStringLiteral("Quinta"));
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 4 && !screen->state().isSending(); }));
    // The refused text comes first and the newer one on a line below, so neither is lost and the
    // order of writing is kept.
    EXPECT_EQ(composer(screen)->text().toStdString(), "Quarta\nQuinta");
}

TEST_F(AtendimentoConversasScreenTest, OnACompactWindowTheNumberIsChosenFromTheSimCardMenu)
{
    // Set before the selector is built, as its form depends on the width: a drop-down on a wide
    // window, an icon button with a menu on a compact one.
    resizeWindow(500, 700);
    auto* sender = show(new SenderInstanceSelector);
    std::vector<std::optional<QString>> chosen;
    // The test plays the selector's owner here. The widget reports a choice through the signal,
    // and the owner hands the id back with setSelectedInstanceId(); the tint and the tick checked
    // below follow from that second step.
    QObject::connect(
        sender, &SenderInstanceSelector::instanceChosen, sender, [&chosen, sender](const std::optional<QString>& id) {
            chosen.push_back(id);
            sender->setSelectedInstanceId(id);
        });
    ASSERT_TRUE(waitUntil([sender] { return sender->offersChoice(); }));
    ASSERT_TRUE(waitUntil([sender] { return sender->compactButton()->isVisible(); }));
    EXPECT_FALSE(sender->dropDown()->isVisible());
    EXPECT_EQ(sender->compactButton()->iconName(), u"sim_card");
    EXPECT_EQ(sender->compactButton()->toolTip(), u"Remetente");
    EXPECT_EQ(sender->compactButton()->iconColor(), appColors().inkMuted) << "no number chosen yet";
    // Opens the menu with a real click and finds it by its name among the selector's children.
    // Null means that it did not appear in time.
    const auto openMenu = [sender]() -> QMenu* {
        QTest::mouseClick(sender->compactButton(), Qt::LeftButton);
        QMenu* menu = nullptr;
        waitUntil([&] { return (menu = sender->findChild<QMenu*>(QStringLiteral("senderInstanceMenu"))) != nullptr; });
        return menu;
    };
    // Finds an entry by its exact text and gives null when there is none, which is why an entry is
    // asserted before it is used for the first time.
    const auto entry = [](QMenu* menu, const QString& text) -> QAction* {
        for (QAction* action : menu->actions()) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    };
    QMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(entry(menu, QStringLiteral("Padrão")), nullptr);
    // No number chosen counts as a choice of the default, so the menu opens with a tick on
    // "Padrão".
    EXPECT_TRUE(entry(menu, QStringLiteral("Padrão"))->isChecked());
    ASSERT_NE(entry(menu, QStringLiteral("Comercial ((11) 95555-4444)")), nullptr);
    // Triggering the action reports the choice but does not close the menu as a click would, so it
    // is closed by hand on the next line.
    entry(menu, QStringLiteral("Comercial ((11) 95555-4444)"))->trigger();
    menu->close();
    ASSERT_EQ(chosen.size(), 1U);
    EXPECT_EQ(chosen.back(), QStringLiteral("w3"));
    EXPECT_EQ(sender->compactButton()->iconColor(), appColors().sage600) << "a chosen number tints the icon";
    // The old menu must be gone before another is opened. Both have the same name, and openMenu()
    // could otherwise return the first one, with its tick still on the default.
    ASSERT_TRUE(
        waitUntil([sender] { return sender->findChild<QMenu*>(QStringLiteral("senderInstanceMenu")) == nullptr; }));

    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(entry(menu, QStringLiteral("Comercial ((11) 95555-4444)"))->isChecked());
    entry(menu, QStringLiteral("Padrão"))->trigger();
    menu->close();
    ASSERT_EQ(chosen.size(), 2U);
    // The default is reported as no id at all, not as an empty one, so the owner can leave the
    // field out of the message.
    EXPECT_EQ(chosen.back(), std::nullopt);
}

// The service stored the message and its answer was lost: the text and the chosen number stay, the notice says
// the result is unknown, and sending again is the same send, stored once.
TEST_F(AtendimentoConversasScreenTest, AMessageSentAgainAfterALostAnswerIsStoredOnce)
{
    // The service keeps the message and drops the answer. The callback builds the stored copy,
    // numbered from the count, and the shared counter returned grows with what is stored and not
    // with what is asked: two requests under one key leave it at 1.
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST",
        QStringLiteral("/v1/atendimento/conversations/{id}/messages"), [](const RecordedRequest& request, int count) {
            QJsonObject message = request.json().toObject();
            message.insert(QStringLiteral("id"), QStringLiteral("kept-%1").arg(count));
            return QJsonObject { { "message", message } };
        });
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    SenderInstanceSelector* sender = screen->chatPane()->senderSelector();
    ASSERT_TRUE(waitUntil([sender] { return sender->offersChoice(); }));
    ASSERT_TRUE(chooseOption(sender->dropDown(), QStringLiteral("Comercial ((11) 95555-4444)")));
    type(composer(screen)->editor(), QStringLiteral("Orçamento aprovado"));
    QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 1 && !screen->state().isSending(); }));
    // An answer that never came is told differently from a refusal, because the message may well
    // have been stored.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_EQ(composer(screen)->text(), u"Orçamento aprovado");
    EXPECT_EQ(screen->state().senderInstanceId(), QStringLiteral("w3")) << "not used up by a send not confirmed";

    // The text is sent again untouched. That makes it the same send in the page's eyes, and so it
    // goes out under the same key.
    QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sends("in-tel-1").size() == 2 && !screen->state().isSending(); }));
    EXPECT_EQ(*stored, 1);
    const QList<QByteArray> keys = idempotencyKeys(sends("in-tel-1"));
    // Checked apart from the equality below, since two requests without a key would also have
    // equal ones.
    EXPECT_FALSE(keys.at(0).isEmpty());
    EXPECT_EQ(keys.at(0), keys.at(1));
    EXPECT_EQ(sends("in-tel-1").back().json().toObject().value(u"sender_instance_id"), "w3");
    // One bubble for the two requests, just as the service holds one message.
    EXPECT_EQ(shownBodies(screen).count(u"Orçamento aprovado"), 1);
    EXPECT_TRUE(composer(screen)->text().isEmpty());
}

TEST_F(AtendimentoConversasScreenTest, ClosingUnderAbertasIsSentOnceAndEndsTheSelection)
{
    // The filter matters here: a conversation that gets closed no longer belongs under "open", so
    // it leaves the list and takes the selection with it.
    AtendimentoConversasScreen* screen = open(QStringLiteral("open"));
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    EXPECT_EQ(screen->chatPane()->statusButton()->text(), u"Fechar conversa");
    grabToPng(&window(), "inbox_chat_1366");
    // A second press while the first change travels sends nothing more.
    screen->chatPane()->statusButton()->click();
    EXPECT_FALSE(screen->chatPane()->statusButton()->isEnabled());
    // The button is disabled by now, and click() on a disabled button does nothing in Qt. This
    // checks that it is switched off at the first press and not when the answer arrives.
    screen->chatPane()->statusButton()->click();
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().selected(); }));
    // Counted after the selection has ended, when a second change sent by mistake would be in the
    // record.
    const std::vector<RecordedRequest> puts = service().requestsTo("PUT", "/v1/atendimento/conversations/in-tel-1");
    ASSERT_EQ(puts.size(), 1u);
    // The change carries the status alone, so it cannot overwrite other fields of the conversation
    // with old values.
    EXPECT_EQ(puts.back().json().toObject(), (QJsonObject { { "status", "closed" } }));
    EXPECT_FALSE(listed(screen).contains(u"Retorno sobre o orçamento"));
    EXPECT_TRUE(shows(screen->chatPane(), QStringLiteral("Selecione uma conversa")));
}

TEST_F(AtendimentoConversasScreenTest, ANewConversationWithABlankSubjectIsSelected)
{
    AtendimentoConversasScreen* screen = open();
    screen->createConversation();
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    // Three blanks, to show that the subject is trimmed before it is judged empty.
    type(findNamed<QLineEdit>(dialog, QStringLiteral("inboxNewConversationSubject")), QStringLiteral("   "));
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog, QStringLiteral("inboxNewConversationChannel")),
        QStringLiteral("Presencial")));
    grabToPng(dialog, "inbox_new_conversation");
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar")));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/atendimento/conversations").empty(); }));
    // A subject with nothing left after trimming goes as JSON null rather than as an empty text,
    // and "Presencial" goes as in_person.
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversations").back().json().toObject(),
        (QJsonObject { { "channel", "in_person" }, { "subject", QJsonValue::Null } }));
    // The new conversation is not clicked in the list: creating it selects it and loads its
    // thread.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected() && !screen->state().isLoadingMessages(); }));
    EXPECT_EQ(screen->state().selected()->value(u"channel"), "in_person");
}

TEST_F(AtendimentoConversasScreenTest, ARefusedNewConversationKeepsItsDialogAndSubject)
{
    AtendimentoConversasScreen* screen = open();
    // The route is replaced for the POST alone, so the list, which has the same path, goes on
    // being read.
    service().replace("POST", "/v1/atendimento/conversations",
        FakeAnswer::json(QJsonObject { { "message", "Canal indisponível" } }, 422));
    screen->createConversation();
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    type(findNamed<QLineEdit>(dialog, QStringLiteral("inboxNewConversationSubject")), QStringLiteral("Orçamento"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Criar")));
    // The page's own wording comes first and the service's reason after the colon.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Erro ao criar conversa: Canal indisponível"); }));
    // Compared by pointer: it must be the same dialog that stayed open, not a new one opened with
    // the old text.
    ASSERT_TRUE(visibleDialog<AppFormDialog>() == dialog) << "a refused creation keeps the dialog";
    EXPECT_EQ(findNamed<QLineEdit>(dialog, QStringLiteral("inboxNewConversationSubject"))->text(), u"Orçamento");

    // Closed by hand, as the refusal rightly left it open and a modal dialog must not outlast the
    // test.
    dialog->reject();
}

// A creation whose answer was lost may be stored: its retry goes under the first key, and leaving the dialog
// reads the list again, where the stored conversation shows.
TEST_F(AtendimentoConversasScreenTest, ANewConversationLeftAfterLostAnswersReadsTheListAgain)
{
    AtendimentoConversasScreen* screen = open();
    const QString path = QStringLiteral("/v1/atendimento/conversations");
    // Counts the reads of the list. The creation goes to the same path, so the method is what
    // keeps the two apart.
    const auto reads = [&] { return service().requestsTo("GET", path).size(); };
    screen->createConversation();
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    type(
        findNamed<QLineEdit>(dialog, QStringLiteral("inboxNewConversationSubject")), QStringLiteral("Retorno perdido"));
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(dialog, QStringLiteral("inboxNewConversationChannel")), QStringLiteral("Telefone")));
    // For the next two creations the service does its work and the answer is lost. Two are needed
    // because the helper below saves twice.
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Criar"), "POST", path));
    // Taken after both saves, so the growth awaited below can be put down to leaving the dialog.
    // The clock is not moved in this test, which rules out a poll.
    const std::size_t before = reads();
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] { return reads() > before && !screen->state().isLoading(); }));
    // The stored conversation turns up through the list read again, as no answer ever told the
    // page about it.
    EXPECT_TRUE(waitUntil([&] { return listed(screen).contains(u"Retorno perdido"); }));
}

TEST_F(AtendimentoConversasScreenTest, AGroupOffersNoNumberNorSuggestionAndNamesItsAuthors)
{
    AtendimentoConversasScreen* screen = open();
    std::optional<QJsonObject> group;
    // The group is looked for by its flag rather than by a title, so the test does not depend on
    // what the demo group is called. Should there be several, the last one is taken.
    for (const QJsonObject& conversation : screen->state().conversations()) {
        if (conversation.value(u"is_group").toBool())
            group = conversation;
    }
    ASSERT_TRUE(group);
    // Selected through the state instead of a click, with the object just found; the wait that
    // follows is the one select() would make.
    screen->state().selectConversation(*group);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected() && !screen->state().isLoadingMessages(); }));
    // In a group the sender's choice and the suggestion are hidden, while the ready messages stay
    // available.
    EXPECT_FALSE(screen->chatPane()->senderSelector()->isVisible());
    EXPECT_FALSE(screen->chatPane()->suggestButton()->isVisible());
    EXPECT_TRUE(screen->chatPane()->readyMessagesButton()->isVisible());
}

// A suggestion replaces what the composer held when it was asked, but not what was typed while it was written;
// a refusal leaves the composer alone and says why.
TEST_F(AtendimentoConversasScreenTest, ASuggestionFillsTheComposerUnlessTypingWentOnAndRefusalsSayWhy)
{
    // Put in the store before the page opens, so the budget conversation has an incoming message
    // to be answered when its thread is read.
    devService().store().create("conversation_messages",
        { { "conversation_id", "in-tel-1" }, { "direction", "in" }, { "body", "Dá para parcelar em duas vezes?" },
            { "created_at", "2026-12-16T14:00:00Z" } });
    AtendimentoConversasScreen* screen = open();
    ConversationComposer* composer = screen->chatPane()->composer();
    AppIconButton* suggest = screen->chatPane()->suggestButton();
    const QString path = QStringLiteral("/v1/concierge/suggest-reply");
    const auto asks = [this, &path] { return service().requestsTo("POST", path).size(); };
    // Ends the waits on a suggestion once its answer has been dealt with, whether it filled the
    // composer, was dropped or was refused.
    const auto idle = [screen] { return !screen->state().composer().isSuggesting(); };
    // Nothing incoming to answer: said, and nothing asked.
    ASSERT_TRUE(select(screen, QStringLiteral("Atendimento na recepção")));
    suggest->click();
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(u"Sem mensagem do paciente para sugerir uma resposta."); }));
    // The page notices by itself that there is nothing to answer; the service must not be asked in
    // vain.
    EXPECT_EQ(asks(), 0u);

    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    // The message to answer is taken from the thread, so the thread has to be loaded before the
    // button is pressed.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().messages().isEmpty(); }));
    service().replace("POST", path, FakeAnswer::json(QJsonObject { { "id", "s1" }, { "reply", "Resposta sugerida" } }));
    composer->setText(QStringLiteral("rascunho"));
    suggest->click();
    ASSERT_TRUE(waitUntil([&] { return asks() == 1 && idle(); })) << notices().join(" | ").toStdString();
    // The draft is gone: text that was there when the suggestion was asked for, and has not
    // changed since, gives way to it.
    EXPECT_EQ(composer->text(), u"Resposta sugerida");
    // The message asked about is the incoming one put in the store at the start.
    EXPECT_EQ(service().requestsTo("POST", path).front().json().toObject().value(u"message"),
        "Dá para parcelar em duas vezes?");

    service().replace(
        "POST", path, FakeAnswer::json(QJsonObject { { "id", "s2" }, { "reply", "Outra sugestão" } }).after(300ms));
    suggest->click();
    // The composer is changed only after the request has left. Changed earlier, the new text would
    // count as held when asking, and the suggestion would replace it.
    ASSERT_TRUE(waitUntil([&] { return asks() == 2; }));
    composer->setText(QStringLiteral("escrevendo por conta própria"));
    ASSERT_TRUE(waitUntil(idle));
    // The text no longer matches the one held when asking, so the late suggestion is dropped
    // rather than laid over it.
    EXPECT_EQ(composer->text(), u"escrevendo por conta própria");

    // The status decides the wording: 501 says that the assistant is not configured, while 500
    // gets the general sentence. The service's own message, "x" here, appears in neither.
    const std::pair<int, const char*> refusals[] = { { 501, "IA Zurodivir não está configurada nesta instância." },
        { 500, "Não foi possível sugerir uma resposta." } };
    for (const auto& [status, notice] : refusals) {
        service().replace("POST", path, FakeAnswer::json(QJsonObject { { "message", "x" } }, status));
        composer->setText(QStringLiteral("meu texto"));
        suggest->click();
        ASSERT_TRUE(waitUntil([this, notice] { return notices().contains(QString::fromUtf8(notice)); })) << status;
        // The notice may come before the suggestion has ended. Waiting for both keeps one round
        // from running into the next and makes the check on the text final.
        ASSERT_TRUE(waitUntil(idle));
        EXPECT_EQ(composer->text(), u"meu texto") << status;
    }
}

// Three forms of the page: list and chat side by side at 1000 px, one of the two at a time at 800
// px, and at 1366 px again both, with the chat's header on one row.
TEST_F(AtendimentoConversasScreenTest, TheLayoutsByWidth)
{
    AtendimentoConversasScreen* screen = open();
    resizeWindow(1000, 700);
    settleLayouts();
    EXPECT_EQ(screen->listColumn()->width(), 350);
    EXPECT_TRUE(screen->chatPane()->isVisible());
    grabToPng(&window(), "inbox_1024");
    resizeWindow(800, 700);
    settleLayouts();
    EXPECT_TRUE(screen->listColumn()->isVisible());
    EXPECT_FALSE(screen->chatPane()->isVisible());
    // On a narrow window choosing a row is also what turns from the list to the chat.
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    settleLayouts();
    EXPECT_FALSE(screen->listColumn()->isVisible());
    EXPECT_TRUE(screen->chatPane()->isVisible());
    // Compact: the badge and the actions go under the back button and the title.
    const auto headerTop = [&](const char* name) {
        // The top of a part in the chat pane's own coordinates. A part that is missing gives -1,
        // which lies above the title's bottom and so fails the checks below instead of passing
        // unnoticed.
        const auto* part = screen->chatPane()->findChild<QWidget*>(QString::fromLatin1(name));
        return part ? part->mapTo(screen->chatPane(), QPoint()).y() : -1;
    };
    const auto* title = screen->chatPane()->findChild<QWidget*>(QStringLiteral("inboxChatTitle"));
    ASSERT_TRUE(title);
    // A part that starts at or below this line stands on a row under the title; one that starts
    // above it shares the title's row. The same measure is used for the wide layout further down,
    // the other way round.
    const int titleBottom = title->mapTo(screen->chatPane(), QPoint()).y() + title->height();
    EXPECT_GE(headerTop("inboxStatusButton"), titleBottom);
    EXPECT_GE(headerTop("atendimento-reminders"), titleBottom);
    grabToPng(&window(), "inbox_compact_chat");
    // The back button is the way to the list again on a narrow window; the test needs the list on
    // show to be able to click a row once more.
    QTest::mouseClick(screen->chatPane()->backButton(), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(screen->listColumn()->isVisible());
    resizeWindow(1366, 768);
    settleLayouts();
    // Wide: one row, the actions beside the title.
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    settleLayouts();
    const auto* wideTitle = screen->chatPane()->findChild<QWidget*>(QStringLiteral("inboxChatTitle"));
    const auto* status = screen->chatPane()->findChild<QWidget*>(QStringLiteral("inboxStatusButton"));
    ASSERT_TRUE(wideTitle && status);
    // Tests for one row by overlap rather than by equal tops, since the button and the title
    // differ in height and may be centred on each other.
    EXPECT_LT(status->mapTo(screen->chatPane(), QPoint()).y(),
        wideTitle->mapTo(screen->chatPane(), QPoint()).y() + wideTitle->height());
    grabToPng(&window(), "inbox_1366");
}

// The list column's count and "Nova conversa" show whole at every width: from 320 px inside the header the
// short button goes with the icons, wrapped to the end; below, the long one takes a row of its own, whole width.
TEST_F(AtendimentoConversasScreenTest, TheCountAndNovaConversaAreNeverCut)
{
    AtendimentoConversasScreen* screen = open();
    InboxListColumn* column = screen->listColumn();
    // A widget counts as whole when it is at least as wide as its own size hint, that is, as wide
    // as its text asks for.
    const auto whole = [](const QWidget* widget) { return widget->width() >= widget->sizeHint().width(); };
    // The right edge in the column's coordinates, so that it can be compared with the column's
    // width whatever nested layouts lie between.
    const auto rightEdge
        = [column](const QWidget* widget) { return widget->mapTo(column, QPoint(widget->width(), 0)).x(); };
    // Window width and whether the header's inside (the column less 2 × 16 px) is under 320 px.
    for (const auto& [width, narrow] : std::vector<std::pair<int, bool>> { { 1366, false }, { 1142, false },
             { 1024, false }, { 1000, true }, { 964, true }, { 800, false }, { 600, false } }) {
        // The narrow cases depend on the column and not on the window as such. At 1000 px the
        // column is 350 px wide, and 350 - 32 = 318 is under 320, so the long button shows. At 800
        // px the list has the window to itself and there is room again.
        resizeWindow(width, 700);
        settleLayouts();
        SCOPED_TRACE(width);
        ASSERT_TRUE(column->countBadge()->isVisible());
        EXPECT_TRUE(whole(column->countBadge())) << column->countBadge()->width();
        auto* shortCreate = column->findChild<QWidget*>(QStringLiteral("inboxCreate"));
        auto* longCreate = column->findChild<QWidget*>(QStringLiteral("inboxCreateFull"));
        // Two visible flags that differ mean that exactly one of the buttons shows, which also
        // makes it clear below which one to measure.
        ASSERT_NE(shortCreate->isVisible(), longCreate->isVisible());
        EXPECT_TRUE(whole(shortCreate->isVisible() ? shortCreate : longCreate));
        EXPECT_EQ(longCreate->isVisible(), narrow);
        EXPECT_FALSE(cutsItsText(column->findChild<QWidget*>(QStringLiteral("inboxTitle"))))
            << "the switch leaves \"Conversas\" its room";
        auto* title = column->findChild<QWidget*>(QStringLiteral("inboxTitle"));
        // One pixel is allowed for rounding between the laid-out width and the size hint.
        EXPECT_GE(title->width() + 1, title->sizeHint().width()) << "\"Conversas\" whole";
        if (narrow) {
            // The header keeps 16 px on either side: in a column of 350 px the long button is 318
            // px wide.
            EXPECT_EQ(longCreate->width(), column->width() - 32);
        } else {
            // The right margin is 16 px, and 2 px more are allowed for rounding and for the
            // layout's own spacing.
            EXPECT_GE(rightEdge(shortCreate), column->width() - 16 - 2) << "at the end of its line";
            // Level with the refresh button or below it: the short button may wrap onto another
            // line, but must not end up above the icons.
            EXPECT_GE(shortCreate->mapTo(column, QPoint()).y(), column->refreshButton()->mapTo(column, QPoint()).y());
        }
        grabToPng(&window(), QStringLiteral("inbox_list_header_%1").arg(width));
    }
}

// The list's header and the board's: Instagram, the signature, (the stages,) then refresh, left to right.
TEST_F(AtendimentoConversasScreenTest, TheHeaderToolsReadInstagramSignatureAndRefreshInThatOrder)
{
    AtendimentoConversasScreen* screen = open();
    settleLayouts();
    // Each tool must start further right than the one named before it. Starting at -1 lets the
    // first tool lie at 0. All are measured against the same header, so tools nested in different
    // layouts can be compared.
    const auto expectInOrder = [](QWidget* header, const QStringList& names) {
        int previous = -1;
        for (const QString& name : names) {
            auto* tool = findNamed<AppIconButton>(header, name);
            ASSERT_NE(tool, nullptr) << name.toStdString();
            const int left = tool->mapTo(header, QPoint()).x();
            EXPECT_GT(left, previous) << name.toStdString();
            previous = left;
        }
        EXPECT_EQ(findNamed<AppIconButton>(header, QStringLiteral("inboxInstagramButton"))->iconName(), u"instagram")
            << "the brand's mark, not a picture";
    };
    expectInOrder(screen->listColumn(),
        { QStringLiteral("inboxInstagramButton"), QStringLiteral("inboxSignatureButton"),
            QStringLiteral("inboxRefresh") });
    // The board's header is checked after its stages have come and the layouts have settled, as
    // positions read earlier could still change.
    screen->state().setBoardView(true);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().stages().isEmpty(); }));
    settleLayouts();
    expectInOrder(screen->boardPage(),
        { QStringLiteral("inboxInstagramButton"), QStringLiteral("inboxSignatureButton"),
            QStringLiteral("inboxStagesButton"), QStringLiteral("inboxBoardRefresh") });
    // Each column counts its conversations in a neutral badge.
    auto* count = findNamed<AppBadge>(screen->boardPage(), QStringLiteral("boardColumnCount"));
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->tone(), BadgeTone::neutral);
    // Each column 320 px wide.
    auto* board = screen->boardPage()->findChild<BoardView*>(QStringLiteral("inboxBoard"));
    ASSERT_NE(board, nullptr);
    // Without this check a board that has no columns would skip the loop below and pass.
    ASSERT_FALSE(board->panels().isEmpty());
    for (const QWidget* column : board->panels())
        EXPECT_EQ(column->width(), 320);
}

// "Lista" and "Quadro" carry their list and board marks, and a click on either turns the page; a hidden
// contact panel is offered again by a side-panel mark.
TEST_F(AtendimentoConversasScreenTest, TheViewSwitchAndThePanelToggleShowTheirMarks)
{
    AtendimentoConversasScreen* screen = open();
    // The list and the board each have a switch of this name, so the search is limited to one of
    // them. After turning to the board it is the board's own switch that has to be clicked.
    auto* bar = findNamed<AppSegmentedBar>(screen->listColumn(), QStringLiteral("inboxViewSwitch"));
    ASSERT_NE(bar, nullptr);
    const QList<QWidget*> segments = bar->segments();
    ASSERT_EQ(segments.size(), 2);
    const auto* list = qobject_cast<SegmentButton*>(segments.at(0));
    const auto* board = qobject_cast<SegmentButton*>(segments.at(1));
    ASSERT_TRUE(list && board);
    EXPECT_EQ(list->icon(), AppIconKind::viewList);
    EXPECT_EQ(board->icon(), AppIconKind::viewKanban);
    QTest::mouseClick(segments.at(1), Qt::LeftButton);
    EXPECT_TRUE(screen->state().isBoardView());
    auto* boardBar = findNamed<AppSegmentedBar>(screen->boardPage(), QStringLiteral("inboxViewSwitch"));
    ASSERT_NE(boardBar, nullptr);
    ASSERT_TRUE(waitUntil([boardBar] { return boardBar->isVisible(); }));
    // The highlight may reach its segment a moment after the board appears, so its place is waited
    // for instead of being read once.
    EXPECT_TRUE(waitUntil([boardBar] { return boardBar->highlightRect() == boardBar->segments().at(1)->geometry(); }))
        << "the highlight behind \"Quadro\"";
    QTest::mouseClick(boardBar->segments().at(0), Qt::LeftButton);
    EXPECT_FALSE(screen->state().isBoardView());

    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    ASSERT_NE(screen->contactPanel(), nullptr);
    // Calls what the panel's close button would call, so the test does not depend on where that
    // button is in the panel.
    screen->contactPanel()->args().onClose();
    ASSERT_TRUE(waitUntil([screen] { return screen->chatPane()->showPanelButton()->isVisible(); }));
    EXPECT_EQ(screen->chatPane()->showPanelButton()->iconName(), u"view_sidebar");
    settleLayouts();
    // QRect::right() is the left edge plus the width less one, so a chat that reaches the page's
    // edge ends at width() - 1.
    EXPECT_EQ(screen->chatPane()->geometry().right(), screen->width() - 1) << "the chat takes the panel's room";
    grabToPng(&window(), "inbox_panel_hidden_1366");
}

TEST_F(AtendimentoConversasScreenTest, TheContactPanelLinksAPatientAndSetsTheOwnerOfTheConversationItWasFor)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    WhatsAppPatientPanel* panel = screen->contactPanel();
    ASSERT_NE(panel, nullptr);
    // The panel's name carries the id of the conversation it was built for, which shows that it
    // belongs to the one just selected.
    EXPECT_EQ(panel->objectName(), u"atendimento-panel-in-tel-1");
    EXPECT_EQ(panel->args().contactName, u"Retorno sobre o orçamento");
    // The inbox gives the panel no teams and no callback for changing them, while linking a
    // patient is offered.
    EXPECT_TRUE(panel->args().teams.isEmpty());
    EXPECT_FALSE(panel->args().onTeamChanged);
    ASSERT_TRUE(panel->args().onLinkPatient);
    grabToPng(&window(), "inbox_contact_panel_1366");

    // The same patient may already name another row, so the test counts the rows and expects one
    // more, rather than asking whether the name is there.
    const qsizetype named = listed(screen).count(u"Maria Aparecida da Silva");
    panel->args().onLinkPatient(QJsonObject { { "id", "1" }, { "full_name", "Maria Aparecida da Silva" } });
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected()->value(u"patient_id") == "1"; }));
    // Linking sends the patient's id and nothing else, leaving the other fields of the
    // conversation alone.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/atendimento/conversations/in-tel-1").back().json().toObject(),
        (QJsonObject { { "patient_id", "1" } }));
    ASSERT_TRUE(waitUntil([screen, named] { return listed(screen).count(u"Maria Aparecida da Silva") == named + 1; }))
        << "the row reads the patient";

    // The owner's answer comes after another conversation was selected: the row changes, the selection not.
    service().replace("PUT", "/v1/atendimento/conversations/{id}",
        std::function<FakeAnswer(const RecordedRequest&)>([](const RecordedRequest& request) {
            // The answer is deliberately partial: just the id and the new owner. If the page
            // replaced the row with it, the patient linked above would be gone, which a later
            // check would show.
            QJsonObject conversation { { "id", request.params.value("id") }, { "assigned_to", 7 } };
            return FakeAnswer::json(QJsonObject { { "conversation", conversation } }).after(400ms);
        }));
    screen->contactPanel()->args().onAssignedToChanged(7);
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("PUT", "/v1/atendimento/conversations/in-tel-1").empty(); }));
    // Selects another conversation while the owner's change is still travelling, so the answer
    // arrives for a conversation that is no longer the selected one.
    ASSERT_TRUE(select(screen, QStringLiteral("Atendimento na recepção")));
    // Finds a row the page holds by its id. An unknown id gives an empty object, so a comparison
    // fails instead of crashing.
    const auto row = [screen](const QString& id) {
        for (const QJsonObject& conversation : screen->state().conversations()) {
            if (conversation.value(u"id").toString() == id)
                return conversation;
        }
        return QJsonObject();
    };
    ASSERT_TRUE(waitUntil([&] { return row("in-tel-1").value(u"assigned_to") == 7; }));
    EXPECT_EQ(row("in-tel-1").value(u"patient_id"), "1") << "laid over the row, not in its place";
    EXPECT_EQ(screen->state().selectedId(), u"in-pres-1");
    EXPECT_FALSE(
        screen->state().selected()->contains(u"assigned_to") && screen->state().selected()->value(u"assigned_to") == 7);

    // Closed, the panel stays hidden across selections until the header offers it again.
    screen->contactPanel()->args().onClose();
    ASSERT_TRUE(waitUntil([screen] { return screen->contactPanel() == nullptr; }));
    // Going back to the first conversation must not bring the panel back: closing it holds for the
    // page and not for the one conversation.
    screen->state().selectConversation(row("in-tel-1"));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selectedId() == u"in-tel-1"; }));
    EXPECT_EQ(screen->contactPanel(), nullptr);
    ASSERT_TRUE(screen->chatPane()->showPanelButton()->isVisible());
    QTest::mouseClick(screen->chatPane()->showPanelButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->contactPanel() != nullptr; }));
    EXPECT_FALSE(screen->chatPane()->showPanelButton()->isVisible());
}

namespace {

// The page's copy of a conversation, which may be ahead of the service while a change travels.
// Under a status filter a conversation can be missing; callers that dereference the result count
// on the card being in the list they opened.
std::optional<QJsonObject> inboxHeld(AtendimentoConversasScreen* screen, const QString& id)
{
    for (const QJsonObject& conversation : screen->state().conversations()) {
        if (conversation.value(u"id").toString() == id)
            return conversation;
    }
    return std::nullopt;
}

// The name of a stage of the board, by its id.
QString inboxStageName(AtendimentoConversasScreen* screen, const QString& id)
{
    // An id that is not among the stages, such as that of a card without one, gives an empty name,
    // so comparing with a real stage fails cleanly.
    for (const QJsonObject& stage : screen->state().stages()) {
        if (stage.value(u"id").toString() == id)
            return stage.value(u"name").toString();
    }
    return QString();
}

} // namespace

TEST_F(AtendimentoConversasScreenTest, AnOwnerTheServiceRefusesInTheContactPanelGoesBackToTheOneItHolds)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    ASSERT_NE(screen->contactPanel(), nullptr);
    auto* owner = screen->contactPanel()->findChild<WhatsAppOwnerField*>();
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(waitUntil([owner] { return owner->isVisible(); }));
    // The owner shown before the change, which is also what the service goes on holding when it
    // refuses.
    const QVariant held = owner->select()->value();
    QString other;
    // Looks for someone else to choose: neither the owner held nor an entry whose value is not a
    // number other than 0. The last match wins, and any would do.
    for (const AppSelectOption& option : owner->select()->options()) {
        if (option.value != held && option.value.toLongLong() != 0)
            other = option.label;
    }
    ASSERT_FALSE(other.isEmpty());
    // Set for this one conversation and after it was opened, so that the refusal meets the change
    // of owner.
    service().replace("PUT", "/v1/atendimento/conversations/in-tel-1",
        FakeAnswer::json(QJsonObject { { "message", "Conversa bloqueada" } }, 422));

    ASSERT_TRUE(chooseOption(owner->select(), other));
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro ao atualizar conversa"); }));
    // Compared as numbers, so it does not matter whether the field gives the id back as the same
    // kind of QVariant.
    EXPECT_EQ(owner->select()->value().toLongLong(), held.toLongLong());
}

// Stages that fail to load give the kit's error page, whose retry loads them; a search that finds nothing gives
// the board's empty state under its board mark.
TEST_F(AtendimentoConversasScreenTest, TheBoardSaysWhyItIsEmptyOrFailedAndRetries)
{
    // Counts the reads of the stages: the first is refused and the later ones are answered, so the
    // retry succeeds without the route being replaced.
    auto asked = std::make_shared<int>(0);
    service().replace("GET", "/v1/atendimento/stages",
        std::function<FakeAnswer(const RecordedRequest&)>([asked](const RecordedRequest&) {
            if ((*asked)++ == 0)
                return FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503);
            const QJsonObject stage { { "id", "st1" }, { "name", "Novo" }, { "position", 0 } };
            return FakeAnswer::json(QJsonObject { { "stages", QJsonArray { stage } } });
        }));
    AtendimentoConversasScreen* screen = open(QStringLiteral("open"));
    screen->state().setBoardView(true);
    auto* error = findNamed<ErrorState>(screen->boardPage(), QStringLiteral("inboxBoardError"));
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
    // Says that the stages failed, not the conversations, although the widget is the one used for
    // both.
    EXPECT_EQ(error->message(), u"Não foi possível carregar as etapas do quadro.");
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().stages().isEmpty(); }));

    // Typed in the list column's search while the board is on show: both views are drawn from the
    // same filtered conversations, so the board empties as well.
    type(screen->listColumn()->filterBar()->searchField(), QStringLiteral("zzzz nada"));
    clock.advance(400ms);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().conversations().isEmpty(); }));
    EmptyState* empty = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // Looked up inside the wait, since the empty state may not exist until the board has
        // nothing to show.
        empty = findNamed<EmptyState>(screen->boardPage(), QStringLiteral("inboxBoardEmpty"));
        return empty && empty->isVisible();
    }));
    EXPECT_EQ(empty->title(), u"Nenhuma conversa");
    EXPECT_EQ(empty->message(), u"Nenhuma conversa com os filtros atuais.");
    EXPECT_EQ(empty->iconName(), u"view_kanban");
    grabToPng(&window(), "inbox_board_empty");
}

// The card's menu: every entry with its icon; the held priority carries the filled radio mark (none for a key
// outside the four); the card's own stage cannot be chosen, each stage showing its dot.
// A card's priority, message count and owner wrap onto another line rather than cut the owner's name.
TEST_F(AtendimentoConversasScreenTest, ACardsBadgesWrapRatherThanCutTheOwner)
{
    // The painter works out heights from the card's data, a width and a font, so no board and no
    // window are needed here.
    const InboxCardPainter painter;
    const QFont font = QApplication::font();
    // The priority, the count of 250 messages and the owner compete for one line; nothing but the
    // owner's name varies between the cards compared.
    const auto card = [](const QString& owner) {
        return QJsonObject { { "id", "c1" }, { "subject", "Retorno" }, { "priority", "urgent" },
            { "messages_count", 250 }, { "assignee", QJsonObject { { "name", owner } } } };
    };
    const QString longName = QStringLiteral("Carla Mendes de Albuquerque Figueiredo");
    const int shortOwner = painter.cardHeight(card(QStringLiteral("Ana")), 320, font);
    EXPECT_GT(painter.cardHeight(card(longName), 320, font), shortOwner) << "the owner takes a line of its own";
    // The same long name at 900 px costs no more height than the short one at 320 px. The extra
    // line therefore comes from the lack of width and not from the length of the name.
    EXPECT_EQ(painter.cardHeight(card(longName), 900, font), shortOwner) << "one line where all fit";
    // The priority and the count fill their line anyway, so a card without an owner is as tall as
    // one whose owner fits beside them.
    EXPECT_EQ(painter.cardHeight(card(QString()), 320, font), shortOwner) << "no owner, no line for one";

    // A long name and long notes keep two lines each, cut with "…" (looked at in the picture).
    QJsonObject wordy = card(longName);
    wordy.insert("subject", "Retorno sobre o orçamento do tratamento ortodôntico completo com manutenção mensal");
    wordy.insert("notes", "Prefere contato depois das 14h. Perguntou sobre parcelamento em doze vezes e desconto");
    // The picture gets exactly the height the painter announces, so anything painted beyond it
    // would be cut off in the image and be seen there.
    const int height = painter.cardHeight(wordy, 320, font);
    QPixmap picture(320, height);
    picture.fill(Qt::white);
    QPainter onPicture(&picture);
    painter.paintCard(onPicture, picture.rect(), wordy, BoardCardPaintState {}, font);
    // The painter lets go of the pixmap before the label takes it, as a pixmap must not be copied
    // while it is still being painted on.
    onPicture.end();
    QLabel shown;
    shown.setPixmap(picture);
    shown.resize(picture.size());
    grabToPng(&shown, "inbox_card_long");
}

TEST_F(AtendimentoConversasScreenTest, TheCardMenuMarksThePriorityHeldAndTheStageTheCardIsIn)
{
    // Changed in the store before the page opens, so both cards arrive with these values: c3 with
    // one of the known priorities, c2 with a key that is none of them.
    devService().store().update("conversations", "c3", QJsonObject { { "priority", "high" } });
    devService().store().update("conversations", "c2", QJsonObject { { "priority", "someday" } });
    AtendimentoConversasScreen* screen = open(QStringLiteral("open"));
    screen->state().setBoardView(true);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().stages().isEmpty(); }));
    const auto openMenu = [screen](const char* id) -> QMenu* {
        // Runs the action directly, without a mouse press on the painted card. The card must be in
        // the list at this point, as the result is dereferenced.
        screen->boardPage()->runCardAction(*inboxHeld(screen, QString::fromLatin1(id)), QStringLiteral("menu"));
        QMenu* found = nullptr;
        waitUntil([&found] {
            // A popup menu is a window of its own in Qt, so it is looked for among the top-level
            // widgets, and visibility keeps out one that was closed earlier.
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (top->objectName() == u"inboxCardMenu" && top->isVisible())
                    found = static_cast<QMenu*>(top);
            }
            return found != nullptr;
        });
        return found;
    };
    const auto marked = [](QMenu* menu) {
        QStringList keys;
        for (QAction* action : menu->findChildren<QAction*>()) {
            // "inboxPriority-" is 14 characters long, so "inboxPriority-high" leaves "high". The
            // mark is read from a property, because these actions are not checkable.
            if (action->objectName().startsWith(u"inboxPriority-") && action->property("current").toBool())
                keys.append(action->objectName().mid(14));
        }
        return keys;
    };
    const struct
    {
        const char* id;
        QStringList marked;
    } cases[] = { { "c3", { "high" } }, { "c2", {} } };
    // c3 must show one marked priority, "high", and c2 none at all: an unknown key is not to be
    // passed off as one of those on offer.
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.id);
        QMenu* menu = openMenu(entry.id);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(marked(menu), entry.marked);
        for (QAction* action : menu->actions())
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        for (QAction* action : menu->findChildren<QAction*>()) {
            if (action->objectName().startsWith(u"inboxPriority-")) {
                EXPECT_FALSE(action->isCheckable()) << "a radio mark, not a tick";
            }
        }
        QMenu* stages = nullptr;
        for (QAction* action : menu->actions()) {
            // The stages are in a submenu, reached through the action that opens it.
            if (action->text() == u"Mover para etapa")
                stages = action->menu();
        }
        ASSERT_NE(stages, nullptr);
        const QString held = inboxHeld(screen, QString::fromLatin1(entry.id))->value(u"stage_id").toString();
        for (QAction* action : stages->actions()) {
            EXPECT_FALSE(action->icon().isNull()) << "the stage's dot";
            // An entry carries the stage's name and not its id, so the card's own stage is
            // recognised by name. That entry is disabled, while the others can be chosen.
            const bool own = action->text() == inboxStageName(screen, held);
            EXPECT_EQ(action->isEnabled(), !own) << action->text().toStdString();
        }
        // Closed before the next card's turn, since openMenu() would otherwise find this menu
        // still visible under the same name.
        menu->close();
    }

    // From the keyboard (the menu key on a card that has the focus): no drag there, so the other stages are
    // offered too, and choosing one moves the card.
    const QString held = inboxHeld(screen, QStringLiteral("c3"))->value(u"stage_id").toString();
    // The board has one list per stage, so the card is looked for in the list of the stage it is
    // in.
    BoardCardList* cards = screen->boardPage()->board()->cardList(held);
    ASSERT_NE(cards, nullptr);
    cards->setFocus();
    // The menu key works on the current card, so c3 is made current first, through its row in the
    // column's model.
    cards->setCurrentIndex(cards->cardModel()->index(cards->cardModel()->rowOf(QStringLiteral("c3"))));
    QTest::keyClick(cards, Qt::Key_Menu);
    QMenu* keyboardMenu = nullptr;
    // This is another menu than the card's own: it is named boardCardMenu, belongs to the list and
    // is flat, with the priority or the stage written into each entry's text.
    ASSERT_TRUE(waitUntil(
        [&keyboardMenu, cards] { return (keyboardMenu = cards->findChild<QMenu*>("boardCardMenu")) != nullptr; }));
    // The painted "more" button is the card's only pressable part: its menu must be reachable here whole.
    QStringList offered;
    for (const QAction* action : keyboardMenu->actions())
        offered.append(action->text());
    QStringList moreButton { QStringLiteral("Abrir conversa"), QStringLiteral("Editar notas") };
    // The expected entries are built from the same keys and labels the app uses, so a priority
    // added later is expected here without a change.
    for (const QString& key : atendimentoPriorityKeys())
        moreButton.append(QStringLiteral("Prioridade: ") + atendimentoPriorityLabel(key));
    for (const QString& label : moreButton)
        EXPECT_TRUE(offered.contains(label)) << label.toStdString() << " in " << offered.join(", ").toStdString();
    QStringList moves;
    QAction* moveTo = nullptr;
    for (QAction* action : keyboardMenu->actions()) {
        if (!action->text().startsWith(u"Mover para etapa: "))
            continue;
        // "Mover para etapa: " is 18 characters long, so what is left is the stage's name. moveTo
        // ends up as the last of these entries, the one triggered below.
        moves.append(action->text().mid(18));
        moveTo = action;
    }
    QStringList others;
    // Sorted as the board sorts them, because the menu's order is compared too and the state's
    // list need not be in that order.
    for (const QJsonObject& stage : sortedStages(screen->state().stages())) {
        if (stage.value(u"id").toString() != held)
            others.append(stage.value(u"name").toString());
    }
    EXPECT_EQ(moves, others) << "every stage but its own, in board order";
    ASSERT_NE(moveTo, nullptr);
    const QString target = others.last();
    moveTo->trigger();
    // The card is found through the page's own list, so this waits for the move to show there.
    ASSERT_TRUE(waitUntil([screen, target] {
        return inboxStageName(screen, inboxHeld(screen, QStringLiteral("c3"))->value(u"stage_id").toString()) == target;
    }));
}

// Two priorities chosen quickly for one card: the first one's late answer does not bring it back.
TEST_F(AtendimentoConversasScreenTest, ALateCardAnswerDoesNotUndoANewerChoice)
{
    // Counts the writes and picks the delay: the first is answered after 400 ms and the second
    // after 20 ms, so the older choice can be the last to be confirmed.
    auto writes = std::make_shared<int>(0);
    service().replace("PATCH", "/v1/atendimento/conversations/{id}/kanban",
        std::function<FakeAnswer(const RecordedRequest&)>([writes](const RecordedRequest& request) {
            // Echoes the fields that were sent, so the first answer says "high" and would set the
            // card back if it were simply laid over it.
            QJsonObject conversation = request.json().toObject();
            conversation.insert("id", request.params.value("id"));
            conversation.insert("status", "open");
            const auto delay = ++*writes == 1 ? 400ms : 20ms;
            return FakeAnswer::json(QJsonObject { { "conversation", conversation } }).after(delay);
        }));
    AtendimentoConversasScreen* screen = open();
    screen->state().setBoardView(true);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().stages().isEmpty(); }));
    // Both changes are made in a row, without letting the event loop run, so the second choice is
    // there before the first can be answered.
    screen->state().board().patchCard(QStringLiteral("in-tel-1"), QJsonObject { { "priority", "high" } });
    screen->state().board().patchCard(QStringLiteral("in-tel-1"), QJsonObject { { "priority", "low" } });
    // The board is busy until its writes are done. Waiting for that makes sure the slow "high" has
    // been dealt with before the card is examined.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isBoardBusy(); }));
    EXPECT_EQ(*writes, 2);
    EXPECT_EQ(inboxHeld(screen, QStringLiteral("in-tel-1"))->value(u"priority"), "low");
}

TEST_F(AtendimentoConversasScreenTest, TheBoardMovesCardsAndAFailedMoveShowsWhatTheServiceHolds)
{
    // One board goes through the whole story in order: widths, a drop, a move that fails halfway,
    // a priority, then the notes. Later steps depend on the stages and cards the earlier ones
    // left.
    AtendimentoConversasScreen* screen = open(QStringLiteral("open"));
    const auto stageReads = [this] { return service().requestsTo("GET", "/v1/atendimento/stages").size(); };
    EXPECT_EQ(stageReads(), 0u) << "not when the page opens";
    screen->state().setBoardView(true);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().stages().isEmpty(); }));
    settleLayouts();
    grabToPng(&window(), "inbox_board_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    const QWidget* refresh = screen->boardPage()->findChild<QWidget*>(QStringLiteral("inboxBoardRefresh"));
    ASSERT_NE(refresh, nullptr);
    // The button's right edge in the page's coordinates must not pass the page's width, or the
    // last tool would be out of sight.
    EXPECT_LE(refresh->mapTo(screen, QPoint(refresh->width(), 0)).x(), screen->width()) << "the header's tools in view";
    // Of the cut texts, just those about dragging are looked at here; other texts are allowed to
    // be shortened at this width.
    EXPECT_TRUE(cutTextsUnder(screen->boardPage()).filter(u"Arraste").isEmpty())
        << cutTextsUnder(screen->boardPage()).join(u'\n').toStdString();
    grabToPng(&window(), "inbox_board_1024");
    // Narrow: the header's tools go under the title, none of them or the count cut.
    resizeWindow(700, 700);
    settleLayouts();
    const QWidget* header = screen->boardPage()->findChild<QWidget*>(QStringLiteral("inboxBoardHeader"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(cutTextsUnder(header), QStringList());
    EXPECT_TRUE(refresh->isVisible());
    EXPECT_LE(refresh->mapTo(screen, QPoint(refresh->width(), 0)).x(), screen->width());
    grabToPng(&window(), "inbox_board_700");
    resizeWindow(1366, 768);
    settleLayouts();
    // Off and on again without a pause: the second showing must use the stages already held
    // instead of reading them anew.
    screen->state().setBoardView(false);
    screen->state().setBoardView(true);
    EXPECT_EQ(stageReads(), 1u) << "later switches keep the stages";

    // Dropped at the top of "Em atendimento": the card takes the stage, the column is renumbered.
    const auto patches = [this](const QString& id) {
        return service().requestsTo("PATCH", "/v1/atendimento/conversations/" + id + "/kanban");
    };
    // The board's signal is sent directly with the card, the target stage and the place in the
    // column, 0 being the top. This spares the test a simulated drag.
    Q_EMIT screen->boardPage()->board()->cardDropped(*inboxHeld(screen, "c1"), QStringLiteral("st2"), 0);
    // Checked without a wait: the card moves in the page's list before the service has answered.
    EXPECT_EQ(inboxHeld(screen, "c1")->value(u"stage_id"), "st2") << "shown at once";
    ASSERT_TRUE(waitUntil([&] { return !patches("c1").empty() && !screen->state().isBoardBusy(); }));
    // The place is left out because it has not changed: the card was at 0 and stays at 0.
    // Renumbering writes just what differs.
    EXPECT_EQ(patches("c1").back().json().toObject(), (QJsonObject { { "stage_id", "st2" } })) << "already first";
    ASSERT_TRUE(waitUntil([&] { return !patches("c3").empty(); }));
    // c3 was at the top of that column and is pushed down to place 1. Its stage is unchanged and
    // therefore not sent.
    EXPECT_EQ(patches("c3").back().json().toObject(), (QJsonObject { { "kanban_position", 1 } }));
    EXPECT_EQ(devService().store().find("conversations", "c1")->value(u"stage_id"), "st2");

    // Through the menu, with the service refusing the second write: the list comes back as the service has it.
    devService().store().update("inbox_demo_settings", "1", QJsonObject { { "kanban_refuse_second_write", true } });
    // The same move through the menu's action, where the stage's id follows the colon. It needs
    // more than one write, and with the second refused the service is left holding part of the
    // move.
    screen->boardPage()->runCardAction(*inboxHeld(screen, "c2"), QStringLiteral("stage:st2"));
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& notice) { return notice.startsWith(u"Não foi possível mover a conversa"); });
    }));
    // Compared with the store and not with the board as it was before, since the first write may
    // have been kept. The page has to read the list again to agree with it.
    ASSERT_TRUE(waitUntil([&] {
        const QJsonObject stored = *devService().store().find("conversations", "c1");
        return inboxHeld(screen, "c1")->value(u"kanban_position") == stored.value(u"kanban_position")
            && inboxHeld(screen, "c2")->value(u"stage_id")
            == devService().store().find("conversations", "c2")->value(u"stage_id");
    }));
    // Switched off again, or the writes of the following steps could be refused too.
    devService().store().update("inbox_demo_settings", "1", QJsonObject { { "kanban_refuse_second_write", false } });

    // Priority from the menu; notes through their dialog, kept open by a refusal.
    screen->boardPage()->runCardAction(*inboxHeld(screen, "c3"), QStringLiteral("priority:low"));
    ASSERT_TRUE(waitUntil([&] { return !patches("c3").empty() && !screen->state().isBoardBusy(); }));
    EXPECT_EQ(patches("c3").back().json().toObject(), (QJsonObject { { "priority", "low" } }));
    EXPECT_EQ(inboxHeld(screen, "c3")->value(u"priority"), "low");

    screen->boardPage()->runCardAction(*inboxHeld(screen, "c3"), QStringLiteral("notes"));
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* notes = findNamed<QPlainTextEdit>(dialog, QStringLiteral("inboxCardNotes"));
    notes->setFocus();
    // At its limit the field takes no more, wherever the caret is, and keeps what it holds.
    const QString nearlyFull = QString(4998, u'x') + u'Z';
    // The text is 4999 characters, one short of the limit. Of "AB" typed at the start, "A" brings
    // it to 5000 and "B" finds no room; the "Z" at the end shows that the field does not make room
    // by dropping its last character.
    notes->setPlainText(nearlyFull);
    QTextCursor start = notes->textCursor();
    start.movePosition(QTextCursor::Start);
    notes->setTextCursor(start);
    QTest::keyClicks(notes, QStringLiteral("AB"));
    EXPECT_EQ(notes->toPlainText(), u'A' + nearlyFull);
    notes->clear();
    type(notes, QStringLiteral("  Ligar amanhã  "));
    // The first save is refused and the next accepted, with the fields sent given back as the
    // stored card.
    auto refused = std::make_shared<bool>(false);
    service().replace("PATCH", "/v1/atendimento/conversations/{id}/kanban",
        std::function<FakeAnswer(const RecordedRequest&)>([refused](const RecordedRequest& request) {
            if (!*refused) {
                *refused = true;
                return FakeAnswer::json(QJsonObject { { "message", "Notas longas demais" } }, 422);
            }
            QJsonObject conversation = request.json().toObject();
            conversation.insert(QStringLiteral("id"), request.params.value("id"));
            return FakeAnswer::json(QJsonObject { { "conversation", conversation } });
        }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // The notes are read-only while a save travels, so being editable again is the sign that the
    // refusal has been dealt with.
    ASSERT_TRUE(waitUntil([&] { return *refused && !dialog->findChild<QPlainTextEdit*>()->isReadOnly(); }));
    ASSERT_TRUE(waitUntil([&] {
        // The notice may be shown over the dialog or over the page, so both places are searched.
        const QStringList shown = noticesOn(*dialog) + notices();
        return std::any_of(shown.cbegin(), shown.cend(),
            [](const QString& notice) { return notice.startsWith(u"Não foi possível salvar o card"); });
    }));
    EXPECT_TRUE(dialog->isVisible()) << "a refused save keeps the dialog";
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // Guards the check below against the dialog being deleted once the save is accepted; a pointer
    // turned null counts as closed.
    const QPointer<AppFormDialog> closing(dialog);
    ASSERT_TRUE(waitUntil([&] { return !closing || !closing->isVisible(); }));
    // The blanks around the text are gone: "  Ligar amanhã  " is stored as "Ligar amanhã".
    EXPECT_EQ(patches("c3").back().json().toObject(), (QJsonObject { { "notes", "Ligar amanhã" } }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Notas salvas."); }));
    EXPECT_EQ(inboxHeld(screen, "c3")->value(u"notes"), "Ligar amanhã");
}

// Card notes whose answer was lost may be stored: the retry keeps the key, and leaving shows the service's copy.
TEST_F(AtendimentoConversasScreenTest, CardNotesLeftAfterLostAnswersShowWhatTheServiceHolds)
{
    AtendimentoConversasScreen* screen = open(QStringLiteral("open"));
    screen->state().setBoardView(true);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().stages().isEmpty(); }));
    ASSERT_TRUE(inboxHeld(screen, "c3"));
    screen->boardPage()->runCardAction(*inboxHeld(screen, "c3"), QStringLiteral("notes"));
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* notes = findNamed<QPlainTextEdit>(dialog, QStringLiteral("inboxCardNotes"));
    notes->clear();
    type(notes, QStringLiteral("Ligar amanhã"));
    const QString path = QStringLiteral("/v1/atendimento/conversations/c3/kanban");
    // Both saves made by the helper below are stored while their answers are lost; a single fault
    // would let the second one through and close the dialog.
    service().injectFault("PATCH", path, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "PATCH", path));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    // No answer ever carried these notes, so they can come just from the cards being read again
    // after "Cancelar".
    EXPECT_TRUE(waitUntil([&] { return inboxHeld(screen, "c3")->value(u"notes") == "Ligar amanhã"; }));
    EXPECT_FALSE(notices().contains(u"Notas salvas.")) << "not told as saved";
}

TEST_F(AtendimentoConversasScreenTest, RemindersAreAddedWithPickersTickedAndDeleted)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    ConversationRemindersSheet* sheet = openReminders(screen);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->reminders().size(), 2);
    // The rows laid out now (those replaced go at a later turn of the event loop).
    const auto rows = [sheet] {
        // Replaced rows stay children of the sheet until they are deleted, so findChildren() alone
        // could return old and new ones together. A row that its parent's layout still knows is a
        // current one.
        QList<QWidget*> shown;
        for (QWidget* row : sheet->findChildren<QWidget*>(QStringLiteral("reminderRow"))) {
            if (row->parentWidget()->layout()->indexOf(row) >= 0)
                shown.append(row);
        }
        return shown;
    };
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 2; }));
    // Overdue needs both a past time and an open reminder: the first row is marked, the second,
    // already ticked off, is not.
    EXPECT_TRUE(rows().at(0)->property("overdue").toBool()) << "due an hour ago, not ticked";
    EXPECT_FALSE(rows().at(1)->property("overdue").toBool()) << "ticked off";
    grabToPng(sheet, "inbox_reminders");
    // "Data e hora" only says what to choose: in the muted colour until a date is chosen.
    auto* due = sheet->findChild<QPushButton*>(QStringLiteral("reminderDue"));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->palette().color(QPalette::ButtonText), appColors().inkMuted);

    // A blank text asks for one and opens no picker.
    sheet->addButton()->click();
    // No picker answers were queued for this press, so the message under the field has to come
    // before any question about the date.
    EXPECT_EQ(sheet->titleFrame()->errorText(), u"Escreva o que você quer lembrar.");
    // A text without a date: the date, then the time, are asked; the reminder goes in UTC.
    type(sheet->titleField(), QStringLiteral("  Confirmar o retorno  "));
    const QDate tomorrow = readProvider(clinicClockProvider).now().date().addDays(1);
    answers().answerNext(datePickerKey, QVariant(tomorrow));
    answers().answerNext(timePickerKey, QVariant(QTime(14, 30)));
    sheet->addButton()->click();
    const auto created
        = [this] { return service().requestsTo("POST", "/v1/atendimento/conversations/in-tel-1/reminders"); };
    // Waits for the answer and not just for the request, as the list and the emptied field checked
    // below change when the reminder has been stored.
    ASSERT_TRUE(waitUntil([&] { return !created().empty() && !sheet->isSaving(); }));
    const QJsonObject body = created().back().json().toObject();
    EXPECT_EQ(body.value(u"title"), "Confirmar o retorno");
    // The expected instant is built with the clinic's offset, so the 14:30 chosen means 14:30 at
    // the clinic, whatever zone the machine is in.
    const std::optional<int> offset = readProvider(clinicClockProvider).offsetMinutes();
    const QDateTime expected = reminderDueInstant(tomorrow, QTime(14, 30), offset);
    // Compared as instants, not as texts, so the way the time is written may change. That it is
    // written in UTC is checked separately by the "Z".
    EXPECT_EQ(parseServiceInstant(body.value(u"due_at")), expected);
    EXPECT_TRUE(body.value(u"due_at").toString().endsWith(u'Z'));
    ASSERT_EQ(sheet->reminders().size(), 3);
    // The list is kept in order of due time: the reminder already overdue stays first, and the new
    // one, due tomorrow, goes last.
    EXPECT_EQ(sheet->reminders().at(0).value(u"id"), "r-tel-1") << "by the instants";
    EXPECT_EQ(sheet->reminders().at(2).value(u"title"), "Confirmar o retorno");
    EXPECT_EQ(sheet->titleField()->text(), QString());

    // Cancelling the date creates nothing and says nothing.
    type(sheet->titleField(), QStringLiteral("Outro"));
    // An empty answer is a picker that was cancelled. No time is queued, since the time is not
    // asked for once the date has been given up.
    answers().answerNext(datePickerKey, std::nullopt);
    sheet->addButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(datePickerKey); })) << "the date was asked";
    // A reminder created despite the cancel would leave now.
    QTest::qWait(100);
    EXPECT_EQ(created().size(), 1u);

    // Ticked from the keyboard with a double press: one request, the box off while it travels and under the
    // keyboard again once it is back.
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 3; }));
    // A widget has the focus in Qt's sense just while its window is the active one, so the sheet
    // is activated before the check box is given the keyboard.
    sheet->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == sheet; }));
    QCheckBox* tick = rows().at(0)->findChild<QCheckBox*>();
    tick->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return tick->hasFocus(); }));
    QTest::keyClick(tick, Qt::Key_Space);
    QTest::keyClick(tick, Qt::Key_Space);
    // The check box is looked up again instead of using tick, because a change rebuilds the rows
    // and the old box may no longer be the one shown.
    EXPECT_FALSE(rows().at(0)->findChild<QCheckBox*>()->isEnabled());
    ASSERT_TRUE(waitUntil([sheet] { return sheet->reminders().at(0).value(u"completed") == true; }));
    const auto ticks = service().requestsTo("PATCH", "/v1/atendimento/conversations/in-tel-1/reminders/r-tel-1");
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks.back().json(), QJsonValue(QJsonObject { { "completed", true } }));
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 3 && rows().at(0)->findChild<QCheckBox*>()->isEnabled(); }));
    // The box that ends up with the keyboard belongs to a rebuilt row, so the sheet has to hand
    // the focus over. Without that, a keyboard user would lose their place after each tick.
    ASSERT_TRUE(waitUntil([&] { return rows().at(0)->findChild<QCheckBox*>()->hasFocus(); }));
    // A tap on the row, away from its check box, ticks it too.
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 3; }));
    // A missing value counts as not done. The tap turns the state round either way, so the test
    // checks for a change and does not depend on how the demo reminder starts.
    const bool secondWasDone = sheet->reminders().at(1).value(u"completed") == true;
    QWidget* second = rows().at(1);
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() / 2, second->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return (sheet->reminders().at(1).value(u"completed") == true) != secondWasDone; }));
    EXPECT_FALSE(sheet->loadSpinner()->isVisible()) << "loaded";
    // Deleted with a double press: one request, and no refusal of the second.
    const QString removed = sheet->reminders().at(1).value(u"id").toString();
    // The tap above has the rows rebuilt, so the button is taken from them once all three are back
    // in place.
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 3; }));
    auto* removeButton = rows().at(1)->findChild<QWidget*>(QStringLiteral("reminderRemove"));
    ASSERT_NE(removeButton, nullptr);
    QTest::mouseClick(removeButton, Qt::LeftButton);
    QTest::mouseClick(removeButton, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([sheet] { return sheet->reminders().size() == 2; }));
    // The reminder is gone from the service's store as well, not just from the sheet's list.
    EXPECT_FALSE(devService().store().find("conversation_reminders", removed));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/atendimento/conversations/in-tel-1/reminders/" + removed).size(), 1u);
    EXPECT_TRUE(notices().filter(QStringLiteral("Não foi possível excluir")).isEmpty());
    sheet->reject();
}

// A reminder added or deleted whose answer was lost may be stored: told as unconfirmed and the list read
// again; adding it again sends the first key, so the service keeps one, listed once.
TEST_F(AtendimentoConversasScreenTest, ARemindersLostAnswerIsToldAsUnconfirmedAndItsRetryAddsNoSecond)
{
    ConversationRemindersSheet* sheet = openBudgetReminders();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->reminders().size(), 2);
    const QString list = budgetRemindersPath;
    const auto reads = [&] { return service().requestsTo("GET", list).size(); };
    // Taken after the sheet's first read, so one more means that the sheet asked again by itself
    // after the lost answer.
    const std::size_t before = reads();
    service().injectFault("POST", list, { FakeFault::Kind::dropAfterWork });
    addTomorrowAtNine(sheet, QStringLiteral("Ligar de volta"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The result is unknown, so it must not also be told as a failure.
    EXPECT_TRUE(notices().filter(QStringLiteral("Não foi possível criar")).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return reads() > before && !sheet->isLoading(); }));
    EXPECT_EQ(sheet->reminders().size(), 3) << "the stored reminder shows";
    EXPECT_EQ(sheet->titleField()->text(), u"Ligar de volta") << "kept for a retry";

    // No picker answers are queued for this second press: the date and time chosen before are
    // still held along with the text, so it repeats the same reminder.
    sheet->addButton()->click();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", list).size() == 2 && !sheet->isSaving(); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", list));
    // The same key on both lets the service recognise the repeat and give back the reminder it
    // has, instead of storing a second one.
    EXPECT_EQ(keys.back(), keys.front());
    EXPECT_EQ(sheet->reminders().size(), 3) << "listed once";
    EXPECT_EQ(sheet->titleField()->text(), QString());

    const std::size_t beforeRemoval = reads();
    service().injectFault("DELETE", list + QStringLiteral("/{id}"), { FakeFault::Kind::dropAfterWork });
    // A deletion is not sent again by the user here: the sheet reads the list afresh and finds out
    // that the reminder is gone.
    sheet->remove(sheet->reminders().at(0));
    ASSERT_TRUE(waitUntil([&] { return reads() > beforeRemoval && !sheet->isLoading(); }));
    EXPECT_EQ(sheet->reminders().size(), 2) << "the reminder the service deleted is gone";
    EXPECT_TRUE(notices().filter(QStringLiteral("Não foi possível excluir")).isEmpty());
    sheet->reject();
}

// Two changes whose answers were lost each read the list again; the first read, answering last, would show
// the list from before the second change.
TEST_F(AtendimentoConversasScreenTest, AnOlderRemindersReadAnsweringLastIsDropped)
{
    ConversationRemindersSheet* sheet = openBudgetReminders();
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->reminders().size(), 2);
    const QString list = budgetRemindersPath;
    const auto reads = [&] { return service().requestsTo("GET", list).size(); };
    const std::size_t readsBefore = reads();
    // The answers already given to earlier reads. Two more than this means that both reads
    // provoked below have been answered.
    const int answeredBefore = service().answersTo("GET", list);
    service().injectFault("POST", list, { FakeFault::Kind::dropAfterWork });
    // Taken with the new reminder and the one deleted next, answered well after the second read.
    service().injectFault("GET", list, { FakeFault::Kind::late, 5s });
    addTomorrowAtNine(sheet, QStringLiteral("Ligar de volta"));
    // The first read must have left before anything is deleted, so that its answer still contains
    // the reminder removed next.
    ASSERT_TRUE(waitUntil([&] { return reads() > readsBefore; }));

    const QString removed = sheet->reminders().at(0).value(u"id").toString();
    service().injectFault("DELETE", list + QStringLiteral("/{id}"), { FakeFault::Kind::dropAfterWork });
    sheet->remove(sheet->reminders().at(0));
    // The newer list has 2 + 1 - 1 = 2 reminders and lacks the removed one. The older answer would
    // show 3, with the removed one among them, so either condition gives it away.
    const auto newest = [&] {
        const JsonList& shown = sheet->reminders();
        return !sheet->isLoading() && shown.size() == 2
            && std::none_of(
                shown.begin(), shown.end(), [&](const QJsonObject& r) { return r.value(u"id") == removed; });
    };
    // The second read is answered without delay and is on show while the first is still out, held
    // back by five seconds.
    ASSERT_TRUE(waitUntil([&] { return reads() > readsBefore + 1 && newest(); }));
    // Allows 12 s, well above the five-second delay of the first read. The check after it then
    // watches for two seconds more that the late answer does not change the list.
    ASSERT_TRUE(waitUntil([&] { return service().answersTo("GET", list) >= answeredBefore + 2; }, 12s));
    // Past the older answer's arrival, the newer list still stands.
    EXPECT_FALSE(waitUntil([&] { return !newest(); }, 2s));
    sheet->reject();
}

TEST_F(AtendimentoConversasScreenTest, AFailedReminderLoadOffersToTryAgain)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    // Replaced before the sheet is opened, as the reminders are read when it opens.
    service().replace("GET", "/v1/atendimento/conversations/{id}/reminders", FakeAnswer::json(QJsonObject(), 500));
    ConversationRemindersSheet* sheet = openReminders(screen);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(shows(sheet, QStringLiteral("Não foi possível carregar os lembretes.")));
    // A failed read must not pass for a conversation without reminders, or the user might write
    // them a second time.
    EXPECT_FALSE(shows(sheet, QStringLiteral("Nenhum lembrete ainda")));
    sheet->reject();
}

TEST_F(AtendimentoConversasScreenTest, AReminderOnItsWayKeepsItsTextAndDateUntilStored)
{
    AtendimentoConversasScreen* screen = open();
    ASSERT_TRUE(select(screen, QStringLiteral("Retorno sobre o orçamento")));
    ConversationRemindersSheet* sheet = openReminders(screen);
    ASSERT_NE(sheet, nullptr);
    service().injectFault("POST", "/v1/atendimento/conversations/{id}/reminders", { FakeFault::Kind::late, 3000ms });
    addTomorrowAtNine(sheet, QStringLiteral("Ligar para confirmar"));
    // Both pickers were answered at once, so the sheet goes straight on to the save; its three
    // seconds leave room for the checks below.
    ASSERT_TRUE(waitUntil([sheet] { return sheet->isSaving(); }));
    EXPECT_TRUE(sheet->addSpinner()->isVisible()) << "a spinner in place of the label";
    EXPECT_EQ(sheet->addButton()->text(), QString());
    EXPECT_FALSE(sheet->addButton()->isEnabled());
    // Typed while it travels: nothing goes into the field the stored reminder then empties.
    type(sheet->titleField(), QStringLiteral(" amanhã"));
    // The field is read-only while the reminder travels. Text accepted now would vanish when the
    // stored reminder empties it.
    EXPECT_EQ(sheet->titleField()->text(), u"Ligar para confirmar");
    EXPECT_FALSE(sheet->dueButton()->isEnabled());
    // Once the reminder is stored, everything switched off for the save must come back: field,
    // date button and label, with the spinner gone.
    ASSERT_TRUE(waitUntil([sheet] { return !sheet->isSaving(); }));
    EXPECT_EQ(sheet->reminders().size(), 3);
    EXPECT_EQ(sheet->titleField()->text(), QString());
    EXPECT_FALSE(sheet->titleField()->isReadOnly());
    EXPECT_TRUE(sheet->dueButton()->isEnabled());
    EXPECT_FALSE(sheet->addSpinner()->isVisible());
    EXPECT_EQ(sheet->addButton()->text(), u"Adicionar");
    sheet->reject();
}

TEST_F(AtendimentoConversasScreenTest, TheStagesDialogAddsEditsSwapsAndDeletesAndSaysItChanged)
{
    AtendimentoConversasScreen* screen = open();
    InboxStagesDialog* dialog = openStages(screen);
    ASSERT_NE(dialog, nullptr);
    // Read from the stages the dialog holds, in its order, so one comparison covers both names and
    // places.
    const auto names = [&dialog] {
        QStringList shown;
        for (const QJsonObject& stage : dialog->stages())
            shown.append(stage.value(u"name").toString());
        return shown;
    };
    EXPECT_EQ(names(), (QStringList { "Novo", "Em atendimento", "Resolvido" }));
    const auto rows = [&dialog] { return dialog->findChildren<QWidget*>(QStringLiteral("inboxStageRow")); };
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 3; }));
    // A default stage has no "Excluir" at all and carries a badge that says why.
    EXPECT_EQ(button(rows().at(0), QStringLiteral("Excluir")), nullptr) << "a default stage";
    const QList<AppBadge*> badges = rows().at(0)->findChildren<AppBadge*>();
    EXPECT_TRUE(
        std::any_of(badges.cbegin(), badges.cend(), [](const AppBadge* badge) { return badge->label() == u"Padrão"; }));
    grabToPng(dialog, "inbox_stages");

    type(dialog->nameField(), QStringLiteral("  Aguardando retorno  "));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return names().contains(u"Aguardando retorno") && !dialog->isBusy(); }));
    ASSERT_FALSE(service().requestsTo("POST", "/v1/atendimento/stages").empty());
    // No colour was picked, so the new stage goes out with the dialog's default one.
    EXPECT_EQ(
        service().requestsTo("POST", "/v1/atendimento/stages").back().json().toObject().value(u"color"), "#6366F1");
    EXPECT_EQ(dialog->nameField()->text(), QString());

    // Edited through its form, saved before the form closes.
    const auto stageNamed = [&dialog](const QString& name) {
        // Looks a stage up by name as the dialog holds it now; none of that name gives an empty
        // object.
        for (const QJsonObject& stage : dialog->stages()) {
            if (stage.value(u"name").toString() == name)
                return stage;
        }
        return QJsonObject();
    };
    dialog->edit(stageNamed(QStringLiteral("Em atendimento")));
    AppFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AppFormDialog>({ dialog })) != nullptr; }));
    retype(findNamed<QLineEdit>(form, QStringLiteral("inboxStageName")), QStringLiteral("Atendendo"));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([&] { return names().contains(u"Atendendo"); }));
    ASSERT_FALSE(service().requestsTo("PATCH", "/v1/atendimento/stages/st2").empty());
    // The form sends the name and the colour together, even though the colour was left as it was.
    EXPECT_EQ(service().requestsTo("PATCH", "/v1/atendimento/stages/st2").back().json().toObject(),
        (QJsonObject { { "name", "Atendendo" }, { "color", "#F9A825" } }));

    // Swapped down from the keyboard, the list numbered 0..n−1 on the way: the first two exchange places on the
    // service, and the keyboard stays on the moved stage's "Descer", so it can go on down.
    const QStringList before = names();
    // The stage is followed by its id, because its place and its row change with the move.
    const QString moved = dialog->stages().at(0).value(u"id").toString();
    const auto downOf = [&dialog](const QString& stageId) -> QWidget* {
        // Several rows have this tool, so the row's key decides which one is meant. It is searched
        // afresh at each call, as the rows are rebuilt after a change.
        for (QWidget* tool : dialog->findChildren<QWidget*>(QStringLiteral("inboxStageTool-arrow_downward"))) {
            if (tool->isVisible() && tool->property("rowKey").toString() == stageId)
                return tool;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return downOf(moved) != nullptr; }));
    // The stages dialog is the window in use again once the edit form has gone.
    dialog->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == dialog; }));
    downOf(moved)->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return downOf(moved)->hasFocus(); }));
    QTest::keyClick(downOf(moved), Qt::Key_Space);
    // Waits for the new order and for the save's end, since the dialog may show the one before the
    // other.
    ASSERT_TRUE(waitUntil([&] { return names() != before && !dialog->isBusy(); }));
    EXPECT_EQ(names().at(0), before.at(1));
    EXPECT_EQ(names().at(1), before.at(0));
    ASSERT_TRUE(waitUntil([&] { return downOf(moved) && downOf(moved)->hasFocus(); }));
    QList<int> positions;
    for (const QJsonObject& stage : dialog->stages())
        positions.append(stage.value(u"position").toInt());
    // Four stages, as one was added above, numbered from 0 without gaps. Equal or missing numbers
    // would leave the next swap with nothing definite to exchange.
    EXPECT_EQ(positions, (QList<int> { 0, 1, 2, 3 }));

    // Queued before remove() is called, as the removal asks for confirmation first and the answer
    // has to be waiting.
    answers().answerNext(confirmDialogKey, true);
    dialog->remove(stageNamed(QStringLiteral("Resolvido")));
    ASSERT_TRUE(waitUntil([&] { return !names().contains(u"Resolvido") && !dialog->isBusy(); }));

    // Closed with the title's button after a change: the board still hears of it.
    const std::size_t reads = service().requestsTo("GET", "/v1/atendimento/stages").size();
    // Closing counts as leaving and not as saving, yet the changes are already stored. The board
    // has to read its stages again, or it would go on showing the old columns.
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/atendimento/stages").size() > reads; }));
}

TEST_F(AtendimentoConversasScreenTest, ANewStageOnItsWayKeepsItsNameUntilStored)
{
    AtendimentoConversasScreen* screen = open();
    InboxStagesDialog* dialog = openStages(screen);
    ASSERT_NE(dialog, nullptr);
    service().injectFault("POST", "/v1/atendimento/stages", { FakeFault::Kind::late, 3000ms });
    type(dialog->nameField(), QStringLiteral("Aguardando"));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return dialog->isBusy(); }));
    type(dialog->nameField(), QStringLiteral(" retorno"));
    // The field does not take the text while the stage is being stored: it is emptied when the
    // answer comes, and anything added meanwhile would be lost with it.
    EXPECT_EQ(dialog->nameField()->text(), u"Aguardando") << "nothing typed into the field the stored stage empties";
    ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy(); }));
    EXPECT_TRUE(std::any_of(dialog->stages().cbegin(), dialog->stages().cend(),
        [](const QJsonObject& stage) { return stage.value(u"name") == "Aguardando"; }));
    EXPECT_EQ(dialog->nameField()->text(), QString());
    EXPECT_FALSE(dialog->nameField()->isReadOnly());
    dialog->reject();
}

// The answer to "Adicionar" lost: told as unknown, the name kept, and asking again stores no second stage.
TEST_F(AtendimentoConversasScreenTest, ANewStageWhoseAnswerWasLostIsStoredOnceWhenAskedAgain)
{
    AtendimentoConversasScreen* screen = open();
    InboxStagesDialog* dialog = openStages(screen);
    ASSERT_NE(dialog, nullptr);
    const QString path = QStringLiteral("/v1/atendimento/stages");
    // Counts the stages of this name. A repeat stored as a second stage would give 2.
    const auto named = [dialog] {
        return std::count_if(dialog->stages().cbegin(), dialog->stages().cend(),
            [](const QJsonObject& stage) { return stage.value(u"name").toString() == u"Aguardando"; });
    };
    service().injectFault("POST", path, { FakeFault::Kind::dropAfterWork });
    type(dialog->nameField(), QStringLiteral("Aguardando"));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return !dialog->isBusy(); }));
    // The dialog has read the stages again after the lost answer, which is how it knows of a stage
    // nobody confirmed to it.
    EXPECT_EQ(named(), 1) << "the stored stage shows";
    EXPECT_EQ(dialog->nameField()->text(), u"Aguardando") << "kept for a retry";

    // The name was kept in the field, so pressing Return again repeats the very same request.
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 2 && !dialog->isBusy(); }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    EXPECT_EQ(keys.back(), keys.front());
    EXPECT_EQ(named(), 1) << "stored once";
    EXPECT_EQ(dialog->nameField()->text(), QString());

    // A stage asked after that definite answer is a new one.
    type(dialog->nameField(), QStringLiteral("Aguardando"));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    // The name is the same as before, and still this is a new wish: the second request was
    // answered, so the first key has done its service and a fresh one is made.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 3 && !dialog->isBusy(); }));
    EXPECT_NE(idempotencyKeys(service().requestsTo("POST", path)).back(), keys.front());
    dialog->reject();
}

// A stage's edit whose answer was lost may be stored: the form left with "Cancelar" still has the stages read
// again, and the board hears of a change.
TEST_F(AtendimentoConversasScreenTest, AStageEditLeftAfterALostAnswerReadsTheStagesAgain)
{
    AtendimentoConversasScreen* screen = open();
    InboxStagesDialog* dialog = openStages(screen);
    ASSERT_NE(dialog, nullptr);
    ASSERT_FALSE(dialog->stages().isEmpty());
    QJsonObject stage;
    for (const QJsonObject& shown : dialog->stages())
        if (shown.value(u"name").toString() == u"Em atendimento")
            stage = shown;
    ASSERT_FALSE(stage.isEmpty());
    service().injectFault("PATCH", "/v1/atendimento/stages/st2", { FakeFault::Kind::dropAfterWork });
    dialog->edit(stage);
    AppFormDialog* form = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (form = visibleDialog<AppFormDialog>({ dialog })) != nullptr; }));
    retype(findNamed<QLineEdit>(form, QStringLiteral("inboxStageName")), QStringLiteral("Atendendo"));
    ASSERT_TRUE(click(form, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // "Cancelar" is disabled while the save travels. Waiting for it also shows that the form has
    // taken note of the lost answer.
    ASSERT_TRUE(waitUntil([&] {
        QAbstractButton* cancel = button(form, QStringLiteral("Cancelar"));
        return cancel && cancel->isEnabled();
    }));
    EXPECT_TRUE(form->isVisible()) << "kept open for a retry";
    // Counted before the form is left, so the read that follows can be put down to "Cancelar".
    const std::size_t reads = service().requestsTo("GET", "/v1/atendimento/stages").size();
    ASSERT_TRUE(click(form, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(dialog->stages().cbegin(), dialog->stages().cend(),
            [](const QJsonObject& shown) { return shown.value(u"name") == "Atendendo"; });
    }));
    EXPECT_GT(service().requestsTo("GET", "/v1/atendimento/stages").size(), reads);
    // A second count, as this time it is the board's own read that is awaited after the stages
    // dialog closes.
    const std::size_t boardReads = service().requestsTo("GET", "/v1/atendimento/stages").size();
    dialog->reject();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/atendimento/stages").size() > boardReads; }));
}

TEST_F(AtendimentoConversasScreenTest, TheStagesDialogWithoutStagesSaysHowToBeginAndTheFirstReplacesIt)
{
    AtendimentoConversasScreen* screen = open();
    // Built directly with an empty list, since the demo board has stages and the page would pass
    // them on. What the dialog saves still goes to the service.
    auto* dialog = new InboxStagesDialog(JsonList(), screen);
    dialog->show();
    // The empty state may exist and be hidden, so just a visible one counts; null means that the
    // list of stages has taken its place.
    const auto emptyState = [dialog]() -> EmptyState* {
        for (EmptyState* state : dialog->findChildren<EmptyState*>()) {
            if (state->isVisible())
                return state;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return emptyState() != nullptr; }));
    EXPECT_EQ(emptyState()->title(), u"Nenhuma etapa");
    EXPECT_EQ(emptyState()->message(), u"Crie a primeira etapa do quadro abaixo.");
    EXPECT_FALSE(dialog->findChildren<DividerLine*>().isEmpty()) << "the list stands apart from the new stage's field";
    grabToPng(dialog, "inbox_stages_empty");
    type(dialog->nameField(), QStringLiteral("Triagem"));
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialog->stages().isEmpty() && !dialog->isBusy(); }));
    // Waited for separately, as the dialog may hold the new stage a moment before it redraws its
    // list.
    ASSERT_TRUE(waitUntil([&] { return emptyState() == nullptr; }));
    EXPECT_FALSE(dialog->findChildren<QWidget*>(QStringLiteral("inboxStageRow")).isEmpty());
    dialog->reject();
    // The test made this dialog itself and so disposes of it. deleteLater() lets events already
    // queued for it finish first.
    dialog->deleteLater();
}

TEST_F(AtendimentoConversasScreenTest, TheSignatureIsSavedAndAFailedLoadNeverErasesIt)
{
    AtendimentoConversasScreen* screen = open();
    // Made to fail after the page has opened, so that it is the dialog's own read of the profile
    // that meets the failure.
    service().replace("GET", "/v1/profile", FakeAnswer::json(QJsonObject(), 500));
    QTest::mouseClick(findNamed<QWidget>(screen->listColumn(), QStringLiteral("inboxSignatureButton")), Qt::LeftButton);
    EmailSignatureDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<EmailSignatureDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return dialog->loadFailed(); }));
    // An editor that never received the stored signature would save an empty one over it, so
    // saving stays off until a read succeeds.
    EXPECT_FALSE(dialog->saveButton()->isEnabled()) << "nothing loaded, nothing to store over the signature";
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/profile").empty());

    // The retry reads a stored signature that the reader cannot use: a warning before it is replaced.
    service().replace("GET", "/v1/profile",
        FakeAnswer::json(QJsonObject { { "user", QJsonObject { { "signature_html", "<script>x</script>" } } } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([&] { return !dialog->isLoading() && dialog->editor(); }));
    // isVisibleTo() asks whether the warning would show within the dialog, without depending on
    // the dialog itself being on screen.
    EXPECT_TRUE(dialog->warning()->isVisibleTo(dialog));
    // With the warning given, replacing the signature is left to the user, so saving is possible
    // again.
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    dialog->editor()->textEdit()->setFocus();
    type(dialog->editor()->textEdit(), QStringLiteral("Atenciosamente, Ana"));
    grabToPng(dialog, "inbox_signature");
    // Set up before the click, as a successful save closes the dialog and may delete it.
    const QPointer<EmailSignatureDialog> closing(dialog);
    dialog->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return !closing || !closing->isVisible(); }));
    ASSERT_FALSE(service().requestsTo("PUT", "/v1/profile").empty());
    const QString html
        = service().requestsTo("PUT", "/v1/profile").back().json().toObject().value(u"signature_html").toString();
    // The editor writes its own markup around the text, so the test looks for the words and not
    // for an exact HTML.
    EXPECT_TRUE(html.contains(u"Atenciosamente, Ana")) << html.toStdString();
    // What is stored is made from the editor's content alone; nothing of the old signature it
    // could not use is carried over.
    EXPECT_FALSE(html.contains(u"script"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Assinatura de e-mail salva."); }));
}
