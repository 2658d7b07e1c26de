// The WhatsApp page's composer helpers and message actions against the development service, as a user meets
// them: a ready message picked from the "/" list (and one whose appointments answer after the user moved
// on), the AI attendant's chip, strip and pause, a suggested reply and its refusals, and deleting a sent
// message for everyone (done, refused, cancelled).

#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/whatsapp/screens/whatsapp_chat_screen.h"
#include "features/whatsapp/screens/whatsapp_reply_helper.h"
#include "features/whatsapp/whatsapp_page_opening.h"
#include "features/whatsapp/widgets/whatsapp_chat_panel.h"
#include "features/whatsapp/widgets/whatsapp_conversation_adapters.h"
#include "features/whatsapp/widgets/whatsapp_conversation_pane.h"
#include "features/whatsapp/widgets/whatsapp_ready_messages_panel.h"

#include "dev_context.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "painted_pixels.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Fixture for a signed-in user on the chat page in a 1366 x 768 window. The helpers type,
// right-click and answer dialogs through the widgets, and the tests then compare what the page
// shows with the requests the service received.
class WhatsAppChatExtrasTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The clock is replaced before the session starts and a screen is created, so both see the
        // test's time.
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        resizeWindow(1366, 768);
        session();
    }

    WhatsAppChatScreen* openOn(const QString& title)
    {
        return openWhatsAppConversation(show(new WhatsAppChatScreen({})), title);
    }

    static ConversationComposer* composer(WhatsAppChatScreen* screen) { return screen->chatPanel()->composer(); }

    // Adds to what the composer already holds: "/" followed by "confirmacao" leaves "/confirmacao"
    // as the query.
    static void typeInComposer(WhatsAppChatScreen* screen, const QString& text)
    {
        composer(screen)->editor()->setFocus();
        type(composer(screen)->editor(), text);
    }

    // Writes the status into the development service's store, where it stays until it is
    // overwritten. The refusals test uses it to have the next suggestion answered with 501 or 429.
    void suggestAnswers(int status)
    {
        devService().store().update(
            QStringLiteral("crm_demo_switches"), QStringLiteral("suggest_reply"), { { "status", status } });
    }

    // Right-clicks the bubble of a message and answers whether its actions menu opened.
    static QMenu* rightClickBubble(WhatsAppChatScreen* screen, const QString& messageId)
    {
        // Null means that no menu opened. A message that is not in the thread gives null as well
        // but also records a failure, so a test that expects no menu cannot pass on a wrong id.
        MessageThreadView* view = screen->chatPanel()->thread();
        const MessageThreadModel& thread = view->thread();
        for (int row = 0; row < thread.rowCount(); ++row) {
            const QModelIndex index = thread.index(row);
            if (index.data(MessageThreadModel::IdRole).toString() != messageId)
                continue;
            // The row has to be in view before its rectangle is read, because the click goes to a
            // point of the visible viewport.
            view->scrollTo(index);
            settleLayouts();
            // The bubble's geometry is relative to its row, so the row's corner is added for the
            // click. For a row at (0, 120) and a bubble centred at (300, 20), the press lands at
            // (300, 140).
            const MessageBubbleGeometry at
                = view->bubbles().geometryOf(thread.contentAt(row), view->bubbles().rowWidth());
            QTest::mousePress(
                view->viewport(), Qt::RightButton, {}, view->visualRect(index).topLeft() + at.bubble.center());
            QTest::mouseRelease(
                view->viewport(), Qt::RightButton, {}, view->visualRect(index).topLeft() + at.bubble.center());
            // Lets the menu come up before the active popup is asked for. With no popup open the
            // cast simply gives null.
            QCoreApplication::processEvents();
            return qobject_cast<QMenu*>(QApplication::activePopupWidget());
        }
        ADD_FAILURE() << "no such message in the thread";
        return nullptr;
    }

    // A message that is not loaded, or one whose field is missing or not a boolean, counts as not
    // revoked. Waiting for true therefore needs the real flag in the page's state.
    static bool isRevoked(WhatsAppChatScreen* screen, const QString& messageId)
    {
        for (const QJsonObject& message : screen->state().messages()) {
            if (message.value(u"id").toString() == messageId)
                return message.value(u"revoked") == QJsonValue(true);
        }
        return false;
    }

    // True means that the entry was there and was triggered, not that the message is gone. Callers
    // wait for the outcome themselves.
    bool revokeThroughMenu(WhatsAppChatScreen* screen, const QString& messageId, bool confirm)
    {
        QMenu* menu = rightClickBubble(screen, messageId);
        if (!menu || menu->actions().size() != 1 || menu->actions().front()->text() != u"Apagar para todos") {
            ADD_FAILURE() << "no delete entry for " << messageId.toStdString();
            return false;
        }
        // The answer is queued first because triggering the entry brings up the question.
        answers().answerNext(confirmDialogKey, confirm);
        menu->actions().front()->trigger();
        // Triggering an action from code does not close its menu, and one left open would be taken
        // for the result of the next right-click.
        menu->close();
        return true;
    }

    ManualClock clock;
};

} // namespace

TEST_F(WhatsAppChatExtrasTest, TypingASlashQueryListsReadyMessagesAndPickingOneFillsTheComposer)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppReadyMessagesPanel* panel = screen->chatPanel()->readyMessages();
    EXPECT_FALSE(panel->isVisible());
    typeInComposer(screen, QStringLiteral("/"));
    ASSERT_TRUE(waitUntil([panel] { return panel->isVisible(); }));
    EXPECT_EQ(panel->list()->count(), 10);
    // The query has no accents or capital and still finds "Confirmação". The count is checked
    // without waiting, so the list must filter as the text changes.
    typeInComposer(screen, QStringLiteral("confirmacao"));
    ASSERT_EQ(panel->list()->count(), 1);
    // The item's text holds the name and the body, parted by a line break; the painting checks
    // below rely on those two parts.
    EXPECT_TRUE(panel->list()->item(0)->text().startsWith(u"Confirmação de consulta\n"));
    // The name as the title, the body under it in small muted text.
    const QRect row = panel->list()->visualItemRect(panel->list()->item(0));
    const QPixmap drawn = panel->list()->viewport()->grab(row);
    // The upper half should hold the title and the lower one the body. For an odd height the lower
    // half gets the extra row: 45 pixels split into 22 and 23.
    const int half = drawn.height() / 2;
    EXPECT_GT(pixelsNear(drawn.copy(0, 0, drawn.width(), half), appColors().ink), 20);
    EXPECT_GT(pixelsNear(drawn.copy(0, half, drawn.width(), drawn.height() - half), appColors().inkMuted), 20);
    // The lower half may hold a few dark pixels from smoothing or the title's edge, but fewer than
    // a line of dark text would leave.
    EXPECT_LT(pixelsNear(drawn.copy(0, half, drawn.width(), drawn.height() - half), appColors().ink), 5);
    grabToPng(&window(), "whatsapp_ready_messages");
    typeInComposer(screen, QStringLiteral("xyz"));
    EXPECT_TRUE(panel->emptyText()->isVisible());
    EXPECT_EQ(panel->emptyText()->text(), QStringLiteral("Nenhuma mensagem pronta com \"confirmacaoxyz\"."));
    // A muted line smaller than the rows' titles.
    EXPECT_LT(QFontInfo(panel->emptyText()->font()).pixelSize(), QFontInfo(panel->list()->font()).pixelSize());
    // Three backspaces take "xyz" away again, and the query that is left finds its one message as
    // before.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(composer(screen)->editor(), Qt::Key_Backspace);
    ASSERT_EQ(panel->list()->count(), 1);

    // Her history is the one kept with the record: the agenda's week, whose days move with the clock, is left out.
    for (const QJsonValue& value : devService().store().all("appointments")) {
        if (value.toObject().value("patient_id").toInteger() == 3)
            devService().store().remove("appointments", dev::DemoStore::idText(value.toObject().value("id")));
    }
    // The docked patient panel has read her appointments already; filling the message reads them once more.
    const size_t appointmentReads = service().requestsTo("GET", "/v1/patients/3/appointments").size();
    QTest::mouseClick(
        panel->list()->viewport(), Qt::LeftButton, {}, panel->list()->visualItemRect(panel->list()->item(0)).center());
    // The next appointment is tomorrow's: the cancelled one before it and the one an hour ago are passed over.
    ASSERT_TRUE(waitUntil([screen] { return !composer(screen)->text().startsWith(u'/'); }));
    // The pick replaces the whole "/confirmacao" and not only the part after the slash, with name,
    // dentist, day and time filled in.
    EXPECT_EQ(composer(screen)->text(),
        QStringLiteral("Olá Ana Beatriz Souza, sua consulta com Dra. Helena Prado está marcada para 17/12/2026 às "
                       "11:30. Podemos confirmar?"));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/3/appointments").size(), appointmentReads + 1);
}

// The panel is made when the "/" first opens it: it still comes up between the thread and the composer.
TEST_F(WhatsAppChatExtrasTest, ReadyMessagesOpenedByTheirFirstSlashSitAboveTheComposer)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    typeInComposer(screen, QStringLiteral("/"));
    // Looked up in the widget tree and not through readyMessages(), so the test does not ask for
    // the panel before the slash does. The lookup is repeated in each poll because this first one
    // may find nothing.
    auto* panel = screen->findChild<WhatsAppReadyMessagesPanel*>();
    ASSERT_TRUE(waitUntil([&panel, screen] {
        panel = screen->findChild<WhatsAppReadyMessagesPanel*>();
        return panel && panel->isVisible();
    }));
    EXPECT_EQ(panel->list()->count(), 10);
    // Laid out with the next frame, like any widget that comes up.
    QWidget* thread = screen->chatPanel()->thread();
    // Both positions are mapped to the screen widget so they can be compared. The point (0,
    // height) of the thread is the line just under it, which the panel must not start above.
    EXPECT_TRUE(waitUntil([panel, thread, screen] {
        return panel->mapTo(screen, QPoint()).y() >= thread->mapTo(screen, QPoint(0, thread->height())).y();
    }));
    const QRect shown(panel->mapTo(screen, QPoint()), panel->size());
    // A panel without height would meet the two position checks below without being seen.
    EXPECT_GT(shown.height(), 0);
    EXPECT_LE(thread->mapTo(screen, QPoint(0, thread->height())).y(), shown.top());
    // QRect::bottom() is the last row inside the rectangle: a panel at y = 500 with height 200
    // ends at 699, so a composer starting at 700 touches it without overlap.
    EXPECT_LE(shown.bottom(), composer(screen)->mapTo(screen, QPoint()).y());
}

TEST_F(WhatsAppChatExtrasTest, AReadyMessageWhoseAppointmentsAnswerAfterTheUserMovedOnIsDropped)
{
    // The answer is held back for three seconds, long enough to change conversation and type while
    // it is on its way.
    service().replace("GET", "/v1/patients/{id}/appointments",
        FakeAnswer::json(QJsonObject { { "appointments", QJsonArray() } }).after(3000ms));
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    screen->chatPanel()->templatesButton()->click();
    ASSERT_TRUE(screen->chatPanel()->readyMessages()->isVisible());
    // The pick is followed to its end, so the test knows when the late answer has come and gone.
    bool finished = false;
    // The pick is started directly, without a click on the list, because the click gives no task
    // to follow. The flag is declared before the tasks, as the continuation writes to it.
    QCoro::Task<> picking = screen->chatPanel()->replies().useTemplate(screen->state().templates().front());
    QCoro::Task<> following = std::move(picking).then([&finished] { finished = true; });
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/patients/3/appointments").empty(); }));
    ASSERT_TRUE(clickListed(screen->conversationPane()->list(), QStringLiteral("Beatriz Cavalcanti Nunes")));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selectedId() == u"wa002"; }));
    EXPECT_FALSE(screen->chatPanel()->readyMessages()->isVisible()) << "another conversation closes the ready messages";
    // Text typed in the new conversation makes a late fill visible: it would replace or change
    // "Oi".
    typeInComposer(screen, QStringLiteral("Oi"));
    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
    EXPECT_EQ(composer(screen)->text(), QStringLiteral("Oi")) << "Ana's message never reaches Beatriz's composer";
}

// Typing while the pick's appointments travel wins over the pick; a pick left alone still fills.
TEST_F(WhatsAppChatExtrasTest, AReadyMessageDoesNotOverwriteTextTypedWhileItsAppointmentsTravelled)
{
    service().replace("GET", "/v1/patients/{id}/appointments",
        FakeAnswer::json(QJsonObject { { "appointments", QJsonArray() } }).after(3000ms));
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    screen->chatPanel()->templatesButton()->click();
    const auto reads = [this] { return service().requestsTo("GET", "/v1/patients/3/appointments").size(); };
    bool finished = false;
    QCoro::Task<> picking = screen->chatPanel()->replies().useTemplate(screen->state().templates().front());
    QCoro::Task<> following = std::move(picking).then([&finished] { finished = true; });
    // Typing starts only when the service has the request, so the text surely changes after the
    // pick was made and before its answer.
    ASSERT_TRUE(waitUntil([&] { return reads() == 1; }));
    typeInComposer(screen, QStringLiteral("Oi, tudo bem?"));
    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
    EXPECT_EQ(composer(screen)->text(), QStringLiteral("Oi, tudo bem?"));

    bool refilled = false;
    // The composer still holds the typed text when this pick starts. What protects text is a
    // change during the wait, not the mere fact that the composer is filled.
    QCoro::Task<> again = screen->chatPanel()->replies().useTemplate(screen->state().templates().front());
    QCoro::Task<> followingAgain = std::move(again).then([&refilled] { refilled = true; });
    ASSERT_TRUE(waitUntil([&refilled] { return refilled; }));
    EXPECT_NE(composer(screen)->text(), QStringLiteral("Oi, tudo bem?")) << "a pick left alone replaces the text";
    // An emptied composer would also differ from the typed text, so the check above is not enough
    // by itself.
    EXPECT_FALSE(composer(screen)->text().isEmpty());
}

// Enter on a row picks it as a click does; of two picks, the newer fills the composer though the older's
// appointments answer last.
TEST_F(WhatsAppChatExtrasTest, AReadyMessageIsPickedByKeyboardAndTheNewestPickFills)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppReadyMessagesPanel* panel = screen->chatPanel()->readyMessages();
    typeInComposer(screen, QStringLiteral("/"));
    // More than one row is needed because the next steps choose row 1, the second in the list.
    ASSERT_TRUE(waitUntil([panel] { return panel->isVisible() && panel->list()->count() > 1; }));
    panel->list()->setFocus(Qt::TabFocusReason);
    panel->list()->setCurrentRow(1);
    QTest::keyClick(panel->list(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([screen] { return !composer(screen)->text().startsWith(u'/'); }));
    const QString second = composer(screen)->text();
    EXPECT_FALSE(second.isEmpty());
    EXPECT_FALSE(panel->isVisible());

    service().replace("GET", "/v1/patients/{id}/appointments",
        FakeAnswer::json(QJsonObject { { "appointments", QJsonArray() } }).after(400ms));
    const auto reads = [this] { return service().requestsTo("GET", "/v1/patients/3/appointments").size(); };
    // Reads made so far, by the page and by the first pick, are taken as the base, so the wait
    // below sees exactly the older pick's request.
    const std::size_t before = reads();
    bool finished = false;
    QCoro::Task<> picking = screen->chatPanel()->replies().useTemplate(screen->state().templates().front());
    QCoro::Task<> following = std::move(picking).then([&finished] { finished = true; });
    // The older request must have reached the service before the answer is replaced. It then keeps
    // its 400 ms delay, while the newer pick is answered at once.
    ASSERT_TRUE(waitUntil([&] { return reads() == before + 1; }));
    service().replace(
        "GET", "/v1/patients/{id}/appointments", FakeAnswer::json(QJsonObject { { "appointments", QJsonArray() } }));
    // Emptied so that the wait below ends when the newer pick fills the composer and not because
    // of the text already there.
    composer(screen)->clear();
    // The task is not kept: a QCoro task starts at once and runs on when its handle is dropped.
    // The filled composer is the sign that it is done.
    screen->chatPanel()->replies().useTemplate(screen->state().templates().at(1));
    ASSERT_TRUE(waitUntil([screen] { return !composer(screen)->text().isEmpty(); }));
    const QString newest = composer(screen)->text();
    // Waits for the older pick to end; before that the last check would say nothing about its late
    // answer.
    ASSERT_TRUE(waitUntil([&finished] { return finished; }));
    EXPECT_EQ(composer(screen)->text(), newest) << "the older pick, answered last, fills nothing";
}

TEST_F(WhatsAppChatExtrasTest, TheAttendantsChipPausesAndResumesItOnTheService)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppChatPanel* panel = screen->chatPanel();
    ASSERT_TRUE(panel->agentChip()->isVisible());
    EXPECT_EQ(panel->agentChip()->text(), QStringLiteral("IA pausada"));
    EXPECT_EQ(panel->agentChip()->height(), 26) << "a chip as high as the state chip beside it, not a full button";
    grabToPng(screen, QStringLiteral("whatsapp_attendant_chip"));
    EXPECT_EQ(panel->agentStrip()->text(), QStringLiteral("Atendente IA pausado — responda manualmente."));

    // The attendant starts out paused in this conversation, so the first click resumes it and must
    // send agent_paused as false.
    panel->agentChip()->click();
    ASSERT_TRUE(waitUntil([panel] { return panel->agentChip()->text() == u"IA ativa"; }));
    const auto puts = service().requestsTo("PUT", "/v1/atendimento/conversations/wa001");
    // The size is asserted before front() is used, which an empty list does not allow.
    ASSERT_EQ(puts.size(), 1U);
    EXPECT_EQ(puts.front().json().toObject(), (QJsonObject { { "agent_paused", false } }));
    EXPECT_EQ(panel->agentStrip()->text(), QStringLiteral("O atendente IA responderá automaticamente."));

    // The menu entry is a second way to the same change; this time the request carries true, and
    // back() picks it out as the latest.
    ASSERT_TRUE(chooseMenuEntry(panel->menuButton(), QStringLiteral("Pausar Atendente IA")));
    ASSERT_TRUE(waitUntil([panel] { return panel->agentChip()->text() == u"IA pausada"; }));
    EXPECT_EQ(service().requestsTo("PUT", "/v1/atendimento/conversations/wa001").back().json().toObject(),
        (QJsonObject { { "agent_paused", true } }));

    // From here on changes are refused with 403, so the chip has to go on showing the state the
    // service last accepted.
    service().replace("PUT", "/v1/atendimento/conversations/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Sem permissão" } }, 403));
    panel->agentChip()->click();
    // The notices are joined into one string so that a part of a notice is enough to match;
    // contains() on the list would need the whole text.
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro ao atualizar atendente IA"); }));
    EXPECT_EQ(panel->agentChip()->text(), QStringLiteral("IA pausada")) << "a refused toggle changes nothing";
}

TEST_F(WhatsAppChatExtrasTest, TheChipAndStripFollowTheAttendantsState)
{
    // An empty chip or strip stands for one that is not visible, so a single comparison covers
    // both whether it shows and what it says.
    struct Case
    {
        const char* title;
        std::optional<QString> chip;
        std::optional<QString> strip;
    };
    const Case cases[] = {
        { "Beatriz Cavalcanti Nunes", QStringLiteral("IA ativa"),
            QStringLiteral("Fora do horário do atendente IA — não responderá agora.") },
        { "Benedito Machado Reis", std::nullopt,
            QStringLiteral("Atendente IA está ligado em outro número — aqui a equipe responde.") },
        { "Isabela Queiroz Pacheco", std::nullopt, std::nullopt },
    };
    auto* screen = show(new WhatsAppChatScreen({}));
    // The conversations must be loaded before one of them can be clicked in the list.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
    WhatsAppChatPanel* panel = screen->chatPanel();
    for (const Case& c : cases) {
        ASSERT_TRUE(clickListed(screen->conversationPane()->list(), QString::fromUtf8(c.title)));
        // The messages of the clicked conversation have to be in before the chip and strip are
        // read, or they might still show the one before.
        ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoadingMessages(); }));
        // A hidden chip may keep its last text, so the text is read only while the chip is
        // visible.
        EXPECT_EQ(
            panel->agentChip()->isVisible() ? std::optional<QString>(panel->agentChip()->text()) : std::nullopt, c.chip)
            << c.title;
        EXPECT_EQ(panel->agentStrip()->isVisible() ? std::optional<QString>(panel->agentStrip()->text()) : std::nullopt,
            c.strip)
            << c.title;
        if (c.strip) {
            // The strip's mark stands before its words.
            const QList<QLabel*> labels = panel->agentStrip()->parentWidget()->findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.cbegin(), labels.cend(), [](const QLabel* label) {
                return !label->pixmap().isNull();
            })) << c.title;
        }
    }
    // The last case is still open here, so the picture and the menu check below belong to the
    // conversation with neither chip nor strip.
    grabToPng(&window(), "whatsapp_agent_strip");
    // Switched off, the attendant shows neither chip nor strip, but the menu still offers the pause.
    ASSERT_TRUE(chooseMenuEntry(panel->menuButton(), QStringLiteral("Pausar Atendente IA")));
}

TEST_F(WhatsAppChatExtrasTest, ASuggestionReplacesTheTypedTextAndRefusalsSayWhy)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    AppIconButton* suggest = screen->chatPanel()->suggestButton();
    ASSERT_TRUE(suggest->isVisible());
    // Half a sentence is in place before the suggestion is asked for. It does not change while the
    // request runs, so the reply may replace it.
    typeInComposer(screen, QStringLiteral("meio escrito"));
    suggest->click();
    ASSERT_TRUE(waitUntil([screen] { return composer(screen)->text().startsWith(u"Olá! Obrigado pela mensagem."); }));
    const auto asked = service().requestsTo("POST", "/v1/concierge/suggest-reply");
    ASSERT_EQ(asked.size(), 1U);
    // The body is compared as a whole, so anything sent besides the message would fail here too.
    EXPECT_EQ(asked.front().json().toObject(), (QJsonObject { { "message", "Pode ser sexta, sim! Obrigada 😊" } }))
        << "the newest message of the patient is the one answered";
    EXPECT_TRUE(suggest->isEnabled());

    const std::pair<int, const char*> refusals[] = { { 501, "IA Zurodivir não configurada neste número." },
        { 429, "IA ocupada no momento. Tente novamente em instantes." } };
    for (const auto& [status, notice] : refusals) {
        suggestAnswers(status);
        // Set anew in each round, so that a refusal which touched the composer would be seen
        // whichever status caused it.
        composer(screen)->setText(QStringLiteral("meu texto"));
        suggest->click();
        ASSERT_TRUE(waitUntil([this, notice] { return notices().contains(QString::fromUtf8(notice)); })) << status;
        // The next round clicks again, and a disabled button ignores click(). Waiting here keeps
        // the second status from going unasked.
        ASSERT_TRUE(waitUntil([suggest] { return suggest->isEnabled(); }));
        EXPECT_EQ(composer(screen)->text(), QStringLiteral("meu texto"));
    }
}

// Typing while the suggestion is written wins over it; asked again and left alone, it fills.
TEST_F(WhatsAppChatExtrasTest, ASuggestionDoesNotOverwriteTextTypedWhileItWasWritten)
{
    // With three seconds before the answer there is time to type while the suggestion is being
    // written.
    service().replace("POST", "/v1/concierge/suggest-reply",
        FakeAnswer::json(QJsonObject { { "id", "s1" }, { "reply", "Sugestão da IA" } }).after(3000ms));
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    AppIconButton* suggest = screen->chatPanel()->suggestButton();
    const auto asks = [this] { return service().requestsTo("POST", "/v1/concierge/suggest-reply").size(); };
    suggest->click();
    // The request is on its way before the typing starts, so the change of text falls inside the
    // wait for the answer.
    ASSERT_TRUE(waitUntil([&] { return asks() == 1; }));
    typeInComposer(screen, QStringLiteral("Oi, tudo bem?"));
    // The button is hidden while a suggestion runs, so visible and enabled again means that the
    // late answer has been dealt with.
    ASSERT_TRUE(waitUntil([suggest] { return suggest->isVisible() && suggest->isEnabled(); }));
    EXPECT_EQ(composer(screen)->text(), QStringLiteral("Oi, tudo bem?"));

    // The same delayed answer is used again, now over text that stays as it is. Only the typing
    // during the wait differs between the two rounds.
    suggest->click();
    ASSERT_TRUE(waitUntil([screen] { return composer(screen)->text() == u"Sugestão da IA"; }))
        << "a suggestion left alone replaces the text it was asked over";
    // Both suggestions were really asked for: the dropped one caused no extra request, and the
    // second was not served from the first.
    EXPECT_EQ(asks(), 2U);
}

TEST_F(WhatsAppChatExtrasTest, TheComposersToolsSayWhatTheyDoAndShowTheirState)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppChatPanel* panel = screen->chatPanel();
    EXPECT_EQ(
        composer(screen)->editor()->placeholderText(), QStringLiteral("Digite uma mensagem ou / para as prontas"));
    AppIconButton* templates = panel->templatesButton();
    EXPECT_EQ(templates->toolTip(), QStringLiteral("Mensagens prontas (ou digite /)"));
    // An invalid colour means that no colour of its own is set on the button. The accent is set
    // while the panel is open through it and taken away on closing.
    EXPECT_FALSE(templates->iconColor().isValid()) << "muted while the panel is closed";
    templates->click();
    ASSERT_TRUE(panel->readyMessages()->isVisible());
    EXPECT_EQ(templates->iconColor(), whatsAppAccent);
    templates->click();
    EXPECT_FALSE(panel->readyMessages()->isVisible()) << "the button closes what it opened";
    EXPECT_FALSE(templates->iconColor().isValid());
    // A "/" query keeps the panel up on its own, whatever the button says.
    templates->click();
    // Two things now hold the panel open, the button and the query. The next click takes back the
    // button's part alone, so the panel stays up and the icon goes muted.
    typeInComposer(screen, QStringLiteral("/"));
    templates->click();
    EXPECT_TRUE(panel->readyMessages()->isVisible());
    EXPECT_FALSE(templates->iconColor().isValid());
    // Ends the query, so the steps on the suggestion start with an empty composer.
    composer(screen)->clear();

    AppIconButton* suggest = panel->suggestButton();
    EXPECT_EQ(suggest->iconColor(), whatsAppAccent);
    // The answer never comes, which keeps the request running for as long as the test needs to
    // look at the spinner.
    service().replace("POST", "/v1/concierge/suggest-reply", FakeAnswer::hanging());
    suggest->click();
    ASSERT_TRUE(waitUntil([suggest] { return !suggest->isVisible(); })) << "a spinner stands in while it runs";
    // The spinner is searched for beside the button, in the same parent, because it takes the
    // button's place there.
    auto* spinner = suggest->parentWidget()->findChild<BusySpinner*>();
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    grabToPng(&window(), "whatsapp_composer_suggesting");
}

// Sending empties the composer and so ends a "/" query; the panel opened by its button stays for the next message.
TEST_F(WhatsAppChatExtrasTest, ASendEndsTheSlashQueryButNotTheReadyMessagesOpenedByTheirButton)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppChatPanel* panel = screen->chatPanel();
    // Types, sends with Enter and waits for the sender to be idle. An idle sender could also mean
    // that nothing was sent, so the composer must be empty as well.
    const auto sendTyped = [screen](const QString& text) {
        typeInComposer(screen, text);
        QTest::keyClick(composer(screen)->editor(), Qt::Key_Return);
        return waitUntil([screen] { return !screen->chatPanel()->sender().isSending(); })
            && composer(screen)->text().isEmpty();
    };
    typeInComposer(screen, QStringLiteral("/"));
    ASSERT_TRUE(panel->readyMessages()->isVisible());
    // The slash is already in the composer, so "/conf" goes out as an ordinary message. It is the
    // first of the two counted at the end.
    ASSERT_TRUE(sendTyped(QStringLiteral("conf")));
    EXPECT_FALSE(panel->replies().templateQuery().has_value());
    EXPECT_FALSE(panel->readyMessages()->isVisible()) << "the query opened it, the send ended the query";

    panel->templatesButton()->click();
    ASSERT_TRUE(panel->readyMessages()->isVisible());
    ASSERT_TRUE(sendTyped(QStringLiteral("Bom dia!")));
    // The button opened the panel this time and no query was involved, so there is nothing for the
    // send to end.
    EXPECT_TRUE(panel->readyMessages()->isVisible());
    EXPECT_EQ(panel->templatesButton()->iconColor(), whatsAppAccent);
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversations/wa001/messages").size(), 2U);
}

// A file the thread cannot show marks its kind with an outlined shape, each one held by the program.
TEST_F(WhatsAppChatExtrasTest, AFilesTileMarksItsKindWithAnOutlinedShape)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    // The delegate that paints the bubbles is asked directly for its icon names, so no message of
    // each kind is needed in the thread.
    const MessageBubbleDelegate& bubbles = screen->chatPanel()->thread()->bubbles();
    const std::pair<MessageMediaKind, const char*> marks[] { { MessageMediaKind::image, "image" },
        { MessageMediaKind::video, "videocam_outline" }, { MessageMediaKind::audio, "music_note_outline" },
        { MessageMediaKind::file, "description_outline" } };
    for (const auto& [kind, icon] : marks) {
        EXPECT_EQ(bubbles.mediaIconOf(kind), QString::fromLatin1(icon));
        // The path starts with ":/", so the icon is looked for among the resources built into the
        // program and not on the disk.
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/icons/%1.svg").arg(QString::fromLatin1(icon)))) << icon;
    }
}

TEST_F(WhatsAppChatExtrasTest, ASentMessageIsDeletedForEveryoneRefusedWithTheServicesWordsOrLeftAlone)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    const QString deletes = QStringLiteral("/v1/atendimento/conversations/wa001/messages/");
    // The helper records a failure for an unknown id, so null here means that the message was
    // found and opened no menu.
    EXPECT_EQ(rightClickBubble(screen, QStringLiteral("wal0250")), nullptr) << "an incoming message has no actions";
    EXPECT_EQ(rightClickBubble(screen, QStringLiteral("wal0247")), nullptr) << "a deleted message has no actions";

    // The first round answers the question with no and the second with yes. Both return true
    // because the menu entry was there each time.
    ASSERT_TRUE(revokeThroughMenu(screen, QStringLiteral("wal0249"), false));
    ASSERT_TRUE(revokeThroughMenu(screen, QStringLiteral("wal0249"), true));
    ASSERT_TRUE(waitUntil([screen] { return isRevoked(screen, QStringLiteral("wal0249")); }));
    EXPECT_EQ(service().requestsTo("DELETE", deletes + QStringLiteral("wal0249")).size(), 1U)
        << "the cancelled question sent nothing";
    EXPECT_EQ(rightClickBubble(screen, QStringLiteral("wal0249")), nullptr) << "deleted, it offers nothing more";

    // Here the service itself refuses. Its reason becomes the notice, and the message must stay as
    // it was.
    ASSERT_TRUE(revokeThroughMenu(screen, QStringLiteral("wal0101"), true));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(
            QStringLiteral("O WhatsApp não permite mais apagar esta mensagem: ela foi enviada há muito tempo."));
    }));
    EXPECT_FALSE(isRevoked(screen, QStringLiteral("wal0101")));

    // An error whose body is an empty array carries no words to pass on, so the page falls back on
    // its general notice.
    service().replace(
        "DELETE", "/v1/atendimento/conversations/{id}/messages/{mid}", FakeAnswer::json(QJsonArray(), 500));
    ASSERT_TRUE(revokeThroughMenu(screen, QStringLiteral("wal0248"), true));
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QStringLiteral("Não foi possível apagar a mensagem.")); }));
}

// The service deleted the message and its answer was lost: that is said as unknown, and asking again sends the
// same deletion under its first key.
TEST_F(WhatsAppChatExtrasTest, ADeletionWhoseAnswerWasLostIsToldAsUnknownAndAskedAgainUnderItsKey)
{
    const QString path = QStringLiteral("/v1/atendimento/conversations/{id}/messages/{mid}");
    // The answer describes the message as already revoked. The shared counter outlives this call
    // and is read at the end to see how often the deletion was carried out.
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "DELETE", path, [](const RecordedRequest&, int) {
        return QJsonObject { { "message",
            QJsonObject { { "id", "wal0249" }, { "direction", "out" }, { "revoked", true },
                { "created_at", "2026-12-16T14:29:00Z" } } } };
    });
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    ASSERT_TRUE(revokeThroughMenu(screen, QStringLiteral("wal0249"), true));
    // Waits for any notice at all and checks its kind afterwards, so a wrong one fails with its
    // text in the output and not as a timeout.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(tellsOfLostAnswer(notices().back())) << notices().back().toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Não foi possível apagar a mensagem.")));
    // With the outcome unknown the thread keeps the message as sent, which is also what leaves the
    // menu entry there for the second attempt.
    EXPECT_FALSE(isRevoked(screen, QStringLiteral("wal0249")));

    ASSERT_TRUE(revokeThroughMenu(screen, QStringLiteral("wal0249"), true));
    ASSERT_TRUE(waitUntil([screen] { return isRevoked(screen, QStringLiteral("wal0249")); }));
    const auto deletes = service().requestsTo("DELETE", "/v1/atendimento/conversations/wa001/messages/wal0249");
    ASSERT_EQ(deletes.size(), 2U);
    const QList<QByteArray> keys = idempotencyKeys(deletes);
    // Two missing keys would be equal as well, so the first is checked to be there before the two
    // are compared.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.front(), keys.back());
    EXPECT_EQ(*stored, 1) << "the service deleted it once";
}

TEST_F(WhatsAppChatExtrasTest, TheThreadIsReachedByTabAndItsRowsAnswerTheKeyboard)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    MessageThreadView* view = screen->chatPanel()->thread();
    // The last part of the test walks to the row that loads older messages, which needs the thread
    // to know that there are some.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().thread().hasOlder(); }));
    EXPECT_TRUE(tabStops(&window()).contains(view)) << "Tab reaches the thread";
    view->setFocus(Qt::TabFocusReason);
    const MessageThreadModel& thread = view->thread();
    // Identifies the current row by its message id, so the checks hold even if row numbers change.
    const auto currentId = [view] { return view->currentIndex().data(MessageThreadModel::IdRole).toString(); };
    EXPECT_EQ(currentId(), u"wal0250") << "the keyboard starts at the newest message in view";
    EXPECT_TRUE(showsFocus(view)) << "the message under the keyboard is marked";
    grabToPng(&window(), "whatsapp_thread_keyboard");
    // The narrower window wraps the texts anew and changes the row heights, but the current
    // message has to stay the same.
    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_EQ(currentId(), u"wal0250") << "a narrower window keeps the keyboard on its message";
    grabToPng(&window(), "whatsapp_thread_keyboard_1024");

    QTest::keyClick(view, Qt::Key_Menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "an incoming message has no actions";
    // One row up is a message the user sent, which does have actions, unlike the incoming one
    // before.
    QTest::keyClick(view, Qt::Key_Up);
    ASSERT_EQ(currentId(), u"wal0249");
    QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Shift+F10 opens a sent message's actions";
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().front()->text(), u"Apagar para todos");
    // An open popup takes the keyboard, so it is closed before the next keys are meant for the
    // thread.
    menu->close();
    // Opening the actions and leaving them again must not delete anything.
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/atendimento/conversations/wa001/messages/wal0249").empty());

    const qsizetype before = screen->state().messages().size();
    // Home goes past the first message to the row above it that offers the older ones; the check
    // below makes sure that Enter is pressed on that row.
    QTest::keyClick(view, Qt::Key_Home);
    ASSERT_TRUE(thread.isOlderRow(view->currentIndex().row()));
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([screen, before] { return screen->state().messages().size() > before; }))
        << "Enter on the first row loads the older messages";
}

TEST_F(WhatsAppChatExtrasTest, ADoubleClickOnAConversationsToggleSendsOneChange)
{
    WhatsAppChatScreen* screen = openOn(QStringLiteral("Ana Beatriz Souza"));
    WhatsAppChatPanel* panel = screen->chatPanel();
    // The service takes a while: the second click lands while the first change is on its way.
    service().replace(
        "PUT", "/v1/atendimento/conversations/{id}", FakeHandler([screen](const RecordedRequest& request) {
            QJsonObject saved = screen->state().selected().value_or(QJsonObject());
            const QJsonObject changes = request.json().toObject();
            for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
                saved.insert(it.key(), it.value());
            return FakeAnswer::json(QJsonObject { { "conversation", saved } }).after(300ms);
        }));
    struct Case
    {
        const char* name;
        QPushButton* chip;
        QString key;
    };
    // Both chips go through the same request path, so they share one table; the key names the
    // field each of them changes.
    const Case cases[] = { { "state chip", panel->stateChip(), QStringLiteral("status") },
        { "attendant chip", panel->agentChip(), QStringLiteral("agent_paused") } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonValue was = screen->state().selected()->value(c.key);
        // Cleared for each chip, so the count at the end of the round holds that chip's requests
        // alone.
        service().clearRequests();
        // Both clicks come without a pause for events between them, so the second lands while the
        // first change still waits for its answer. Were it taken as a toggle of its own, a second
        // request would go out.
        c.chip->click();
        c.chip->click();
        // The changed value shows that the first click's answer has arrived; the requests are
        // counted after that.
        ASSERT_TRUE(waitUntil([&] { return screen->state().selected()->value(c.key) != was; }));
        EXPECT_EQ(service().requestsTo("PUT", "/v1/atendimento/conversations/wa001").size(), 1U);
    }
}
