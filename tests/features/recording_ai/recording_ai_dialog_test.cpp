/*
 * Exercises the dialog in which a recording's summary, transcript, chat, self-analysis and
 * post-visit plan are read and edited. Most tests open it for a stored session, let the fake
 * service answer late, refuse or lose a request, and check what the dialog does with typed text,
 * its buttons and its notices. The outputs are polled every five seconds on the bench's clock, so
 * advance() decides when a summary can arrive, while late answers are simply waited for. Work left
 * running when the dialog closes passes to the recording controller. Several tests also measure
 * layout, which needs settled layouts before any size is read.
 */
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/recording/floating_recording_indicator.h"
#include "features/recording/recording_controller.h"
#include "features/recording_ai/models/recording_ai_rules.h"
#include "features/recording_ai/recording_record_hosts.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"
#include "features/recording_ai/widgets/recording_chat_tab.h"
#include "features/recording_ai/widgets/transcription_progress.h"

#include "../recording/recording_bench.h"
#include "cut_texts.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

using namespace std::chrono_literals;

namespace {

class RecordingAiDialogTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The bench is installed before the base set-up and session(), so the recording controller
        // the dialog works with runs on the bench's clock.
        bench.install(scope());
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
        page = show(new QWidget);
    }
    void TearDown() override
    {
        // forceReject() closes the dialog without the question about unsaved text, which a test
        // that stopped early could leave without an answer. The dialog is then destroyed here,
        // ahead of the base's tear-down.
        if (RecordingAiDialog* open = dialog())
            open->forceReject();
        for (int i = 0; i < 3; ++i)
            detail::processEventsOrSleep();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenTest::TearDown();
    }

    RecordingAiDialog* open(const QString& sessionId, bool canWrite = true)
    {
        // The dialog is given nothing but the session's id, so whatever else a test sees in it was
        // read from the service. That is why tests wait for a text or a state before they touch
        // anything.
        showRecordingAiDialog(page, canWrite, QStringLiteral("1"), QJsonObject { { "id", sessionId } });
        RecordingAiDialog* shown = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (shown = dialog()) != nullptr; }));
        return shown;
    }
    static RecordingAiDialog* dialog() { return visibleDialog<RecordingAiDialog>(); }
    QString outputsPath(const QString& id) const
    {
        return QStringLiteral("/v1/patients/1/transcription-sessions/%1/outputs").arg(id);
    }
    // Moves the session's clock and lets what fell due run.
    void advance(std::chrono::seconds step)
    {
        bench.clock.advance(step);
        for (int i = 0; i < 5; ++i)
            detail::processEventsOrSleep();
    }
    // Counts the notices whose whole text equals the given one, so a longer message that merely
    // contains it is not counted.
    int noticesSaying(const QString& text) const { return int(notices().count(text)); }

    RecordingBench bench;
    QWidget* page = nullptr;
};

} // namespace

// The floating indicator opens the dialog of a recording nobody is looking at; its summary is followed
// until it arrives, announced once, and fills the editor.
TEST_F(RecordingAiDialogTest, AFinishedRecordingOpensAndItsSummaryArrives)
{
    // The indicator opens finished recordings through this host, so the host needs its function
    // before the recording ends.
    scope().read(recordingAssistantHostProvider).open = openRecordingAssistant;
    auto* indicator = new FloatingRecordingIndicator(page);
    indicator->placeIn(QRect(0, 0, 1366, 768));
    RecordingController& controller = readProvider(recordingProvider);
    waitForTask(controller.start({}, QStringLiteral("1"), QStringLiteral("Ana Souza")));
    advance(std::chrono::seconds(40));
    waitForTask(controller.stop());
    RecordingAiDialog* shown = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (shown = dialog()) != nullptr; }));
    const QString id = shown->state().sessionId();
    ASSERT_TRUE(waitUntil([&] { return recording_ai::pendingIn(shown->state().outputs, true); }));
    for (int poll = 0; poll < 2; ++poll)
        advance(std::chrono::seconds(5));
    ASSERT_TRUE(waitUntil([&] { return !shown->summaryEditor()->toPlainText().isEmpty(); }));
    EXPECT_TRUE(shown->summaryEditor()->toPlainText().contains("Resumo da consulta"));
    EXPECT_EQ(noticesSaying("Resumo pronto."), 1);
    advance(std::chrono::seconds(5));
    // Three reads are the one made on opening and the two polls. The five seconds added after the
    // summary arrived bring no fourth, which shows that polling ends with the last pending output.
    EXPECT_EQ(service().requestsTo("GET", outputsPath(id)).size(), 3u);
    EXPECT_EQ(noticesSaying("Resumo pronto."), 1);
}

TEST_F(RecordingAiDialogTest, SavingOneTextKeepsWhatWasTypedInTheOther)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->summaryEditor()->toPlainText().isEmpty(); }));
    const QString serviceSummary = shown->summaryEditor()->toPlainText();
    // From here on the editor holds text the service does not have. Neither the reload nor the
    // save of the other text may write over it.
    shown->summaryEditor()->setPlainText(QStringLiteral("Meu resumo ainda não salvo"));
    // A reload bringing another summary leaves the typed one alone.
    QJsonObject fresh = devService().store().find("transcription_sessions", "5906").value();
    fresh.insert("summary", "Resumo que chegou do serviço");
    service().replace("GET", outputsPath("5906"),
        FakeAnswer::json(QJsonObject { { "outputs", QJsonArray() }, { "session", fresh } }));
    // The reload is awaited to its end, so the check after it sees the editor when the new session
    // has already been taken in.
    waitForTask(shown->loadOutputs());
    EXPECT_EQ(shown->summaryEditor()->toPlainText(), "Meu resumo ainda não salvo");
    // Saving the transcript takes the service's answer for the transcript only.
    shown->setTab(RecordingTab::transcript);
    shown->toggleEditingTranscript();
    shown->transcriptEditor()->setPlainText(QStringLiteral("Transcrição corrigida"));
    ASSERT_TRUE(click(shown, "Salvar transcrição"));
    ASSERT_TRUE(waitUntil([&] { return noticesSaying("Salvo") == 1; }));
    const auto saves = service().requestsTo("PUT", "/v1/patients/1/transcription-sessions/5906");
    ASSERT_EQ(saves.size(), 1u);
    // The request carries the transcript alone. Sending the summary along would store a text
    // nobody asked to save.
    EXPECT_EQ(saves.front().json().toObject(), (QJsonObject { { "transcript", "Transcrição corrigida" } }));
    EXPECT_EQ(shown->summaryEditor()->toPlainText(), "Meu resumo ainda não salvo");
    EXPECT_NE(serviceSummary, "Meu resumo ainda não salvo");
    // Leaving with the summary unsaved asks first; keeping on editing keeps the dialog.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(click(shown, "Salvar para depois"));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog(), shown);
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(shown, "Salvar para depois"));
    EXPECT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
}

TEST_F(RecordingAiDialogTest, ClosingWhileTheAiWorksHandsTheSessionToTheController)
{
    RecordingAiDialog* shown = open(QStringLiteral("5902"));
    ASSERT_TRUE(waitUntil([&] { return recording_ai::anyPending(shown->state().outputs); }));
    EXPECT_EQ(findNamed<QWidget>(shown, "recordingAiClose")->toolTip(),
        "Fechar (a IA continua e o sino avisa quando terminar)");

    ASSERT_TRUE(click(shown, "Salvar para depois"));
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    // The dialog took its own polling with it when it closed, so it is now the controller that
    // watches the conversion.
    EXPECT_TRUE(readProvider(recordingProvider).isConverting());
}

TEST_F(RecordingAiDialogTest, AFailedMessageGoesBackIntoTheField)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->state().turns.isEmpty(); }));
    shown->setTab(RecordingTab::conversation);
    // The number of turns is taken before sending. A refused question has to leave the list at the
    // same length, with no turn of its own remaining.
    const int before = int(shown->state().turns.size());
    service().replace("POST", "/v1/patients/1/transcription-sessions/5906/ai-chat",
        FakeAnswer::json(QJsonObject { { "message", "A IA está fora do ar." } }, 422));
    auto* input = findNamed<QPlainTextEdit>(shown, "recordingChatInput");
    ASSERT_NE(input, nullptr);
    type(input, "Monte a evolução");
    QTest::keyClick(input, Qt::Key_Return);
    const bool ended = waitUntil([&] { return !shown->state().busy.sending; });
    ASSERT_TRUE(ended);
    EXPECT_EQ(noticesSaying("A IA está fora do ar."), 1) << notices().join(" | ").toStdString();
    EXPECT_EQ(shown->state().turns.size(), before);
    EXPECT_EQ(input->toPlainText(), "Monte a evolução");
    auto* composer = findNamed<QWidget>(shown, "recordingChatComposer");
    ASSERT_NE(composer, nullptr);
    QAbstractButton* send = nullptr;
    // The button is found by its tooltip among the composer's visible buttons, so other buttons
    // there do not matter.
    for (auto* candidate : composer->findChildren<QAbstractButton*>()) {
        if (candidate->isVisible() && candidate->toolTip() == u"Enviar")
            send = candidate;
    }
    ASSERT_NE(send, nullptr);
    // Filled: the accent shows inside its edge, around the white mark.
    const QImage face = send->grab().toImage();
    EXPECT_EQ(face.pixelColor(face.width() / 2, 5).rgb(), currentAccent().primary.rgb());
    // Blank text sends nothing, from the keyboard or from the send button.
    input->clear();
    type(input, "   ");
    QTest::keyClick(input, Qt::Key_Return);
    QTest::mouseClick(send, Qt::LeftButton);
    // One request is the refused one from before; neither way of sending blanks has added a
    // second.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/transcription-sessions/5906/ai-chat").size(), 1u);
    // What was typed while the refused one travelled stays, after the message given back.
    service().replace("POST", "/v1/patients/1/transcription-sessions/5906/ai-chat",
        std::move(FakeAnswer::json(QJsonObject { { "message", "A IA está fora do ar." } }, 422).after(3500ms)));
    input->clear();
    type(input, "Monte a evolução");
    QTest::keyClick(input, Qt::Key_Return);
    // By this point the message has left the field and is still on its way, which is the moment
    // the next words have to be typed. On the refusal the old text is put first, then a line
    // break, then what was typed.
    ASSERT_TRUE(waitUntil([&] { return shown->state().busy.sending && input->toPlainText().isEmpty(); }));
    type(input, "e a receita");
    ASSERT_TRUE(waitUntil([&] { return !shown->state().busy.sending; }));
    EXPECT_EQ(input->toPlainText(), "Monte a evolução\ne a receita");
}

// A request whose answer was lost is told as unknown, and asked again it carries the key it had, so the service
// does not answer it twice.
TEST_F(RecordingAiDialogTest, AnAiRequestWhoseAnswerWasLostIsAskedAgainAsTheSameOne)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->state().turns.isEmpty(); }));
    shown->setTab(RecordingTab::conversation);
    const QString chat = QStringLiteral("/v1/patients/1/transcription-sessions/5906/ai-chat");
    service().replace("POST", chat, FakeAnswer::dropped());
    auto* input = findNamed<QPlainTextEdit>(shown, "recordingChatInput");
    ASSERT_NE(input, nullptr);
    type(input, "Monte a evolução");
    QTest::keyClick(input, Qt::Key_Return);
    // The lost answer is told in the words for an unknown outcome, not as a refusal, and the
    // question returns to the field. Sending it unchanged is what makes it the same request.
    ASSERT_TRUE(waitUntil([&] { return noticesSaying(ErrorTexts::unconfirmedSave) == 1; }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return !shown->state().busy.sending; }));
    EXPECT_EQ(input->toPlainText(), "Monte a evolução");
    service().replace("POST", chat,
        FakeAnswer::json(QJsonObject { { "ai_chat",
            QJsonArray { QJsonObject { { "role", "user" }, { "content", "Monte a evolução" } },
                QJsonObject { { "role", "assistant" }, { "content", "Evolução pronta." } } } } }));
    QTest::keyClick(input, Qt::Key_Return);
    // The service's answer carries the whole conversation, so the dialog ends up with exactly its
    // two turns in place of those it had.
    ASSERT_TRUE(waitUntil([&] { return shown->state().turns.size() == 2 && !shown->state().busy.sending; }));
    const auto asked = service().requestsTo("POST", chat);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[0].header("Idempotency-Key").isEmpty());
    EXPECT_EQ(asked[0].header("Idempotency-Key"), asked[1].header("Idempotency-Key"));

    shown->setTab(RecordingTab::summary);
    const QString summarize = QStringLiteral("/v1/patients/1/transcription-sessions/5906/summarize");
    service().replace("POST", summarize, FakeAnswer::dropped());
    auto* regenerate = findNamed<QPushButton>(shown, "summaryRegenerate");
    ASSERT_TRUE(regenerate);
    ASSERT_TRUE(waitUntil([&] { return regenerate->isVisible() && regenerate->isEnabled(); }));
    QTest::mouseClick(regenerate, Qt::LeftButton);
    // The second such notice comes from the summary; the chat's was the first.
    ASSERT_TRUE(waitUntil([&] { return noticesSaying(ErrorTexts::unconfirmedSave) == 2; }));
    // The good answer is put in place before the button is pressed again, so that only the first
    // try is lost.
    service().replace("POST", summarize, FakeAnswer::json(QJsonObject()));
    ASSERT_TRUE(waitUntil([&] { return regenerate->isEnabled(); }));
    QTest::mouseClick(regenerate, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", summarize).size() == 2u; }));
    const auto summaries = service().requestsTo("POST", summarize);
    EXPECT_EQ(summaries[0].header("Idempotency-Key"), summaries[1].header("Idempotency-Key"));
}

// The question grows with its lines up to four, then scrolls; on the small window the whole field stays above
// the dialog's footer, and Enter sends every line.
TEST_F(RecordingAiDialogTest, TheQuestionGrowsToFourLinesAndStaysWhole)
{
    // Both window sizes run the whole question, from opening to sending, as the smaller one leaves
    // less height between the chat and the footer.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        RecordingAiDialog* shown = open(QStringLiteral("5906"));
        ASSERT_TRUE(waitUntil([&] { return !shown->state().turns.isEmpty() && !shown->state().loadingPrompts; }));
        shown->setTab(RecordingTab::conversation);
        auto* input = findNamed<QPlainTextEdit>(shown, "recordingChatInput");
        ASSERT_NE(input, nullptr);
        for (int pass = 0; pass < 3; ++pass)
            detail::processEventsOrSleep();
        settleLayouts();
        // Its hint takes one line.
        const int oneLine = input->height();
        EXPECT_LT(input->viewport()->height(), 2 * input->fontMetrics().lineSpacing()) << "one line of text";
        EXPECT_FALSE(input->verticalScrollBar()->isVisible());
        const int line = input->fontMetrics().lineSpacing();
        std::vector<int> heights;
        QStringList lines;
        for (int n = 1; n <= 6; ++n) {
            if (n > 1)
                QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
            lines << QStringLiteral("Item %1").arg(n);
            type(input, lines.last());
            settleLayouts();
            heights.push_back(input->height());
        }
        EXPECT_EQ(heights[0], oneLine);
        EXPECT_EQ(heights[1], oneLine + line);
        EXPECT_EQ(heights[3], oneLine + 3 * line);
        EXPECT_EQ(heights[5], heights[3]) << "four lines at most";
        const QWidget* later = button(shown, "Salvar para depois");
        ASSERT_NE(later, nullptr);
        // The field's rectangle is brought into the dialog's coordinates to compare it with the
        // footer button. Lying inside the dialog is not enough: its visible region must also equal
        // its full rectangle, so no scroll area around it cuts it.
        const QRect field(input->mapTo(shown, QPoint(0, 0)), input->size());
        EXPECT_TRUE(shown->rect().contains(field)) << size.width();
        EXPECT_LT(field.bottom(), later->mapTo(shown, QPoint(0, 0)).y()) << size.width();
        EXPECT_EQ(input->visibleRegion().boundingRect(), input->rect()) << size.width();
        grabToPng(shown, QStringLiteral("recording_ai_question_%1").arg(size.width()));

        // The second round finds the first round's question among the requests, so the new one is
        // counted from here.
        const std::size_t sent
            = service().requestsTo("POST", "/v1/patients/1/transcription-sessions/5906/ai-chat").size();
        QTest::keyClick(input, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([&] { return !shown->state().busy.sending; }));
        const auto asked = service().requestsTo("POST", "/v1/patients/1/transcription-sessions/5906/ai-chat");
        ASSERT_EQ(asked.size(), sent + 1);
        EXPECT_EQ(asked.back().json()["message"].toString(), lines.join(u'\n'));
        EXPECT_TRUE(input->toPlainText().isEmpty());
        for (int pass = 0; pass < 3; ++pass)
            detail::processEventsOrSleep();
        settleLayouts();
        // Once the question is sent the field is empty and has to give back the height it took.
        EXPECT_EQ(input->height(), oneLine);
        // The dialog is closed so that the next size opens a new one, laid out for that window
        // from the start.
        shown->forceReject();
        ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    }
}

// The refine request is emptied once the summary is refined, so it takes no typing until the answer; a refused
// request stays in it for another try.
TEST_F(RecordingAiDialogTest, ARefineRequestOnItsWayTakesNoTypingIntoItsField)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->summaryEditor()->toPlainText().isEmpty(); }));
    shown->setTab(RecordingTab::summary);
    auto* input = findNamed<QPlainTextEdit>(shown, "summaryRefine");
    ASSERT_NE(input, nullptr);
    auto* refineButton = findNamed<AppIconButton>(shown, "summaryRefineButton");
    ASSERT_NE(refineButton, nullptr);
    EXPECT_EQ(input->property("pill"), QVariant(true));
    // One line, growing to three with Shift+Enter, and scrolling past them.
    settleLayouts();
    const int oneLine = input->height();
    EXPECT_LT(input->viewport()->height(), 2 * input->fontMetrics().lineSpacing()) << "one line of text";
    EXPECT_FALSE(input->verticalScrollBar()->isVisible());
    // Each of the three words is followed by a line break, so the text already has an empty fourth
    // line when the height is read. That height is therefore the greatest the field takes, and the
    // fourth word must not change it.
    for (int line = 0; line < 3; ++line) {
        type(input, QStringLiteral("linha"));
        QTest::keyClick(input, Qt::Key_Return, Qt::ShiftModifier);
    }
    settleLayouts();
    EXPECT_GT(input->height(), oneLine);
    const int threeLines = input->height();
    type(input, QStringLiteral("linha"));
    settleLayouts();
    EXPECT_EQ(input->height(), threeLines) << "at most three lines";
    EXPECT_TRUE(input->verticalScrollBar()->isVisible()) << "the fourth line scrolls";
    EXPECT_FALSE(shown->state().busy.refining) << "Shift+Enter breaks the line, it does not send";
    input->clear();
    settleLayouts();
    EXPECT_EQ(input->height(), oneLine);
    // With the field back at one line, no text of the summary tab may be cut short.
    EXPECT_EQ(cutTextsUnder(findNamed<QWidget>(shown, "recordingSummaryTab")), QStringList());
    const QString path = QStringLiteral("/v1/patients/1/transcription-sessions/5906/ai-chat");
    // Sends a request and types on while it is away. The busy state is checked right after the key
    // press, without a wait, so the lock has to be set within that key press. A failed ASSERT ends
    // only this lambda.
    const auto refineAndTypeMore = [&](const QString& text) {
        type(input, text);
        QTest::keyClick(input, Qt::Key_Return);
        ASSERT_TRUE(shown->state().busy.refining);
        EXPECT_TRUE(refineButton->isBusy()) << "the button turns while the AI refines";
        EXPECT_FALSE(refineButton->isEnabled());
        type(input, QStringLiteral(" e mais curto"));
        EXPECT_EQ(input->toPlainText().toStdString(), text.toStdString());
    };

    service().injectFault("POST", path, { FakeFault::Kind::late, 3000ms });
    refineAndTypeMore(QStringLiteral("Refaça em tópicos"));
    // "Salvo" comes when the refined summary has been stored. By then the field has been emptied
    // and takes typing again.
    ASSERT_TRUE(waitUntil([&] { return noticesSaying("Salvo") == 1; }));
    EXPECT_TRUE(input->toPlainText().isEmpty());
    EXPECT_FALSE(input->isReadOnly());

    service().replace(
        "POST", path, FakeAnswer::json(QJsonObject { { "message", "A IA está fora do ar." } }, 422).after(3000ms));
    refineAndTypeMore(QStringLiteral("Tire a conduta"));
    // The refusal frees the field and leaves the request in it exactly as sent, without the words
    // typed in between.
    ASSERT_TRUE(waitUntil([&] { return !shown->state().busy.refining; }));
    EXPECT_EQ(noticesSaying("A IA está fora do ar."), 1);
    EXPECT_EQ(input->toPlainText().toStdString(), "Tire a conduta");
    EXPECT_FALSE(input->isReadOnly());
}

// A refine asked while the previous one's summary is still being saved keeps its field locked when that
// save ends: what would be typed then is emptied with the second answer.
TEST_F(RecordingAiDialogTest, ARefineStartedDuringTheLastOnesSaveKeepsItsFieldLocked)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->summaryEditor()->toPlainText().isEmpty(); }));
    shown->setTab(RecordingTab::summary);
    auto* input = findNamed<QPlainTextEdit>(shown, "summaryRefine");
    ASSERT_NE(input, nullptr);
    const QString chat = QStringLiteral("/v1/patients/1/transcription-sessions/5906/ai-chat");
    // Only the save is slowed at first. The first refine is answered promptly, which empties and
    // frees the field while its summary is still being stored.
    service().injectFault("PUT", "/v1/patients/1/transcription-sessions/5906", { FakeFault::Kind::late, 3000ms });
    type(input, QStringLiteral("Refaça em tópicos"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return shown->state().busy.savingSummary && input->toPlainText().isEmpty(); }));
    EXPECT_FALSE(input->isReadOnly());

    // This delay is set after the first refine was answered, so it strikes the second alone. At 6
    // s against 3 s for the save, the second refine is still running when the first one's save
    // ends.
    service().injectFault("POST", chat, { FakeFault::Kind::late, 6000ms });
    type(input, QStringLiteral("Tire a conduta"));
    QTest::keyClick(input, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return noticesSaying("Salvo") == 1; }));
    const int firstSaved = newestNotice("Salvo");
    ASSERT_EQ(service().requestsTo("POST", chat).size(), 2u);
    EXPECT_TRUE(shown->state().busy.refining);
    // The end of the first save must not unlock a field that now belongs to the second refine.
    EXPECT_TRUE(input->isReadOnly());
    type(input, QStringLiteral(" e mais curto"));
    EXPECT_EQ(input->toPlainText().toStdString(), "Tire a conduta");

    // Told again: the first notice may have gone by now.
    ASSERT_TRUE(waitUntil([&] { return newestNotice("Salvo") > firstSaved; }));
    EXPECT_FALSE(shown->state().busy.refining);
    EXPECT_FALSE(input->isReadOnly());
}

// On a wide window the prompts are rows beside the chat: a long name ends in "…" short of the row's icons and
// shows whole as its tooltip, a click on a row sends its prompt, and no row takes a click while it is on its way.
TEST_F(RecordingAiDialogTest, APromptRowSendsItsPromptAndALongNameStopsShortOfItsIcons)
{
    const QString longName = QStringLiteral("Resumo da consulta com conduta, exames e retorno");
    const QJsonArray prompts { QJsonObject { { "id", "p1" }, { "name", longName }, { "prompt", "Resuma tudo" } },
        QJsonObject { { "id", "p2" }, { "name", "Retorno" }, { "prompt", "Monte o retorno" } } };
    // The prompts are set before the dialog opens, as it reads them while opening.
    service().replace(
        "GET", "/v1/settings/medical-record-ai-prompts", FakeAnswer::json(QJsonObject { { "prompts", prompts } }));
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->state().loadingPrompts; }));
    shown->setTab(RecordingTab::conversation);
    // Rows are looked up by name each time they are needed, because the list may have been drawn
    // again in between and an earlier pointer would then belong to a hidden row.
    const auto rowNamed = [shown](const QString& name) -> AppInteractiveListRow* {
        for (auto* row : shown->findChildren<AppInteractiveListRow*>(QStringLiteral("recordingPromptRow"))) {
            // A row drawn again is hidden until it goes.
            if (row->isVisible() && row->findChild<ElidedLabel*>()->text() == name)
                return row;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return rowNamed(longName) != nullptr; }));
    settleLayouts();
    AppInteractiveListRow* longRow = rowNamed(longName);
    const auto* label = longRow->findChild<ElidedLabel*>();
    const auto* edit = longRow->findChild<AppIconButton*>();
    // The label's right edge and the icon button's left edge are both measured in the row's
    // coordinates, so this holds only if the name ends before the icon begins.
    EXPECT_LE(label->mapTo(longRow, QPoint(label->width(), 0)).x(), edit->mapTo(longRow, QPoint()).x());
    EXPECT_EQ(label->toolTip(), longName) << "the whole name where the row cuts it";
    const auto* play = longRow->findChild<QLabel*>(QStringLiteral("recordingPromptPlay"));
    ASSERT_TRUE(play);
    EXPECT_EQ(play->pixmap().toImage(), iconPixmap(u"play_arrow", appColors().sage700, 18).toImage())
        << "a row runs its prompt under the play mark";
    grabToPng(shown, QStringLiteral("recording_ai_prompt_rows"));

    const QString chat = QStringLiteral("/v1/patients/1/transcription-sessions/5906/ai-chat");
    const QJsonArray turns { QJsonObject { { "role", "user" }, { "content", "Monte o retorno" } },
        QJsonObject { { "role", "assistant" }, { "content", "Retorno em 30 dias." } } };
    service().replace("POST", chat,
        FakeAnswer::json(QJsonObject { { "ai_chat", turns }, { "reply", "Retorno em 30 dias." } }).after(300ms));
    // The answer is held back for 300 ms, which gives the test time to see the rows locked and to
    // click one of them.
    QTest::mouseClick(rowNamed(QStringLiteral("Retorno")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", chat).empty(); }));
    EXPECT_EQ(service().requestsTo("POST", chat).front().json().toObject().value(u"message"), "Monte o retorno");
    ASSERT_TRUE(waitUntil([&] { return rowNamed(longName) && !rowNamed(longName)->isClickable(); }))
        << "no other prompt while one is on its way";
    QTest::mouseClick(rowNamed(longName), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !shown->state().busy.sending; }));
    // The click on the locked row must not have been kept for later either: after the answer there
    // is still one request.
    EXPECT_EQ(service().requestsTo("POST", chat).size(), 1u);
}

// On a narrow window the prompts are chips above the chat; the outputs poll bringing the same prompts keeps
// the strip, and the keyboard stays on a chip.
TEST_F(RecordingAiDialogTest, TheOutputsPollKeepsTheKeyboardOnAPromptChip)
{
    const QJsonArray prompts { QJsonObject { { "id", "p1" }, { "name", "Pré-consulta" }, { "prompt", "Monte a pré" } },
        QJsonObject { { "id", "p2" }, { "name", "Retorno" }, { "prompt", "Monte o retorno" } } };
    service().replace(
        "GET", "/v1/settings/medical-record-ai-prompts", FakeAnswer::json(QJsonObject { { "prompts", prompts } }));
    // The window is narrowed before the dialog opens, so the prompts come as a strip of chips and
    // not as rows.
    resizeWindow(800, 700);
    RecordingAiDialog* shown = open(QStringLiteral("5902"));
    ASSERT_TRUE(
        waitUntil([&] { return !shown->state().loadingPrompts && recording_ai::anyPending(shown->state().outputs); }));
    shown->setTab(RecordingTab::conversation);
    auto* strip = findNamed<QScrollArea>(shown, "recordingPromptChips");
    ASSERT_TRUE(waitUntil([&] { return strip->isVisible() && button(strip, "Retorno") != nullptr; }));
    // The chip is held by a guarded pointer. A strip built anew would have deleted it, and the
    // keyboard focus would have gone with it.
    const QPointer<QAbstractButton> chip = button(strip, "Retorno");
    chip->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(shown->focusWidget(), chip.data());

    const std::size_t reads = service().requestsTo("GET", outputsPath("5902")).size();
    advance(std::chrono::seconds(5));
    // Exactly one more read shows that a poll did run, without which the two checks below would
    // prove nothing.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", outputsPath("5902")).size() == reads + 1; }));
    EXPECT_EQ(button(strip, "Retorno"), chip.data());
    EXPECT_EQ(shown->focusWidget(), chip.data());
}

// A summary asked for a recording not yet transcribed fills its bar against the estimate of both steps
// (29 minutes of audio: 17 + 139 + 35 s) and says what is left as the seconds go by.
TEST_F(RecordingAiDialogTest, ASummaryInTheMakingCountsDownItsEstimate)
{
    // The service keeps working for as long as the test looks.
    const QJsonObject session = devService().store().find("transcription_sessions", "5902").value();
    const QJsonArray working { QJsonObject { { "kind", "summary" }, { "status", "pending" } } };
    // Every read of the outputs gets this same pending answer, so the polls made while the clock
    // moves cannot end the wait early.
    service().replace("GET", outputsPath("5902"),
        FakeAnswer::json(QJsonObject { { "outputs", working }, { "can_analyze", true }, { "session", session } }));
    RecordingAiDialog* shown = open(QStringLiteral("5902"));
    ASSERT_TRUE(shown);
    // The progress may be deleted when the dialog redraws the tab, so it is held by a guarded
    // pointer and tested before each later use.
    QPointer<TranscriptionProgress> progress;
    ASSERT_TRUE(waitUntil([&] {
        progress = shown->findChild<TranscriptionProgress*>(QStringLiteral("transcriptionProgress"));
        return progress && progress->isVisible();
    }));
    EXPECT_TRUE(shows(shown, QString::fromUtf8("Transcrevendo o áudio e gerando o resumo…")));
    settleLayouts();
    EXPECT_EQ(progress->bar()->height(), 8);
    EXPECT_EQ(progress->bar()->value(), 0);
    // The whole estimate is 17 + 139 + 35 = 191 s, told as about 4 minutes.
    EXPECT_EQ(
        progress->remaining()->text(), QString::fromUtf8("Faltam cerca de 4 minutos · pode deixar esta tela aberta"));
    EXPECT_EQ(cutTextsUnder(shown), QStringList());
    grabToPng(shown, "recording_ai_summary_in_the_making");
    // After 131 s there are 191 - 131 = 60 s left, told as less than one minute. Another 60 s use
    // up the estimate while the service is still at work, so the text changes to finishing up and
    // no longer names a time.
    advance(std::chrono::seconds(131));
    ASSERT_TRUE(waitUntil([&] { return progress && progress->elapsedSeconds() >= 131; }));
    EXPECT_EQ(
        progress->remaining()->text(), QString::fromUtf8("Falta menos de 1 minuto · pode deixar esta tela aberta"));
    advance(std::chrono::seconds(60));
    ASSERT_TRUE(waitUntil([&] { return progress && progress->elapsedSeconds() >= 191; }));
    EXPECT_EQ(
        progress->remaining()->text(), QString::fromUtf8("Quase lá, finalizando… · pode deixar esta tela aberta"));
    EXPECT_EQ(progress->bar()->value(), 920) << "the estimate spent: 92 %, never full";

    // Transcribing alone waits for the transcription's share, under the transcript tab's own words.
    service().replace("POST", "/v1/patients/1/transcription-sessions/5902/transcribe", FakeAnswer::hanging());
    shown->setTab(RecordingTab::transcript);
    ASSERT_TRUE(click(shown, "Transcrever"));
    QPointer<TranscriptionProgress> transcribing;
    ASSERT_TRUE(waitUntil([&] {
        // The summary's own progress still exists on its hidden tab, so the visible one is picked.
        for (auto* candidate : shown->findChildren<TranscriptionProgress*>())
            if (candidate->isVisible())
                transcribing = candidate;
        return !transcribing.isNull();
    }));
    settleLayouts();
    EXPECT_TRUE(shows(shown, QString::fromUtf8("Transcrevendo o áudio da consulta…")));
    EXPECT_EQ(transcribing->remaining()->text(),
        QString::fromUtf8("Faltam cerca de 4 minutos · pode deixar esta tela aberta"));
    EXPECT_EQ(cutTextsUnder(shown), QStringList());
    grabToPng(shown, "recording_ai_transcribing");

    // The transcription is done meanwhile: only the summary is awaited (17 + 20 s), the time spent kept.
    QJsonObject transcribed = session;
    transcribed.insert("transcript", "Paciente relata dor lombar.");
    service().replace("GET", outputsPath("5902"),
        FakeAnswer::json(QJsonObject { { "outputs", working }, { "can_analyze", true }, { "session", transcribed } }));
    // Five seconds make the next poll due, and it brings the session that now has a transcript.
    advance(std::chrono::seconds(5));
    shown->setTab(RecordingTab::summary);
    ASSERT_TRUE(waitUntil([&] { return shows(shown, QString::fromUtf8("Gerando o resumo da consulta…")); }));
    ASSERT_TRUE(progress);
    // 131 + 60 = 191 s had passed before the estimate shrank to 37 s. The time spent may not start
    // again from zero with the new one.
    EXPECT_GE(progress->elapsedSeconds(), 191);
    EXPECT_GT(progress->bar()->value(), 970) << "five times past a 37 s estimate the bar creeps towards 99 %";
}

// Two reads of the outputs in flight, both asked while the summary was pending, announce it once: the
// later one finds it already done.
TEST_F(RecordingAiDialogTest, TwoReadsInFlightAnnounceTheSummaryOnce)
{
    const QJsonObject session = devService().store().find("transcription_sessions", "5902").value();
    int reads = 0;
    // The handler counts the reads: the first says pending at once, while the second and third say
    // done after 1.5 s and 3 s. Its number goes into the title, so the session shown tells which
    // read was taken in last.
    service().replace("GET", outputsPath("5902"), [&reads, session](const RecordedRequest&) {
        const bool done = ++reads > 1;
        const QJsonArray outputs { QJsonObject { { "kind", "summary" }, { "status", done ? "done" : "pending" } } };
        QJsonObject read = session;
        read.insert("title", QStringLiteral("Leitura %1").arg(reads));
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "outputs", outputs }, { "session", read } });
        // The second read answers well before the third.
        return reads == 2 ? answer.after(1500ms) : reads == 3 ? answer.after(3000ms) : answer;
    });
    RecordingAiDialog* shown = open(QStringLiteral("5902"));
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&] { return recording_ai::pendingIn(shown->state().outputs, true); }));
    // The two polls fall due before either is answered, so both were asked while the dialog still
    // held the summary as pending. That is how one finished summary can be seen as news twice.
    advance(std::chrono::seconds(5));
    advance(std::chrono::seconds(5));
    ASSERT_TRUE(waitUntil([&] { return reads == 3; })) << "both polls were asked before the first answered";
    ASSERT_TRUE(waitUntil([&] { return noticesSaying("Resumo pronto.") == 1; }));
    // The count is checked again only when the third read has been taken in, as a second notice
    // could not come any earlier.
    ASSERT_TRUE(waitUntil([&] { return shown->state().session.value(u"title").toString() == u"Leitura 3"; }));
    EXPECT_EQ(noticesSaying("Resumo pronto."), 1);
}

// A new style is stored before its form closes: refused, the form stays with what was typed; stored, it
// becomes the summary's style.
TEST_F(RecordingAiDialogTest, ANewStyleIsStoredBeforeItsFormCloses)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->state().loadingPrompts && button(shown, "Novo estilo"); }));
    const QString prompts = QStringLiteral("/v1/settings/medical-record-ai-prompts");
    int tries = 0;
    // The first try is refused and the second stored under the id p9, sent back together with what
    // the form sent.
    service().replace("POST", prompts, [&tries](const RecordedRequest& request) {
        if (++tries == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Já existe um prompt com esse nome." } }, 422);
        QJsonObject made = request.json().toObject();
        made.insert("id", "p9");
        return FakeAnswer::json(QJsonObject { { "prompt", made } }, 201);
    });
    ASSERT_TRUE(click(shown, "Novo estilo"));
    AppDialog* form = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (form = findNamed<AppDialog>(&window(), "recordingPromptForm")) && form->isVisible(); }));
    type(findNamed<QLineEdit>(form, "promptName"), QStringLiteral("Retorno curto"));
    auto* instruction = findNamed<QPlainTextEdit>(form, "promptText");
    // Without an instruction there is nothing to save, and the name typed stays.
    instruction->setPlainText(QStringLiteral("   "));
    QAbstractButton* save = button(form, "Salvar");
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(findNamed<QLineEdit>(form, "promptName")->text(), "Retorno curto");
    EXPECT_TRUE(service().requestsTo("POST", prompts).empty());
    instruction->clear();
    // Four lines to start, eight at most.
    settleLayouts();
    const double line = QFontMetricsF(instruction->font()).lineSpacing();
    const int fourLines = instruction->height();
    EXPECT_GE(instruction->viewport()->height(), int(4 * line));
    EXPECT_LT(instruction->viewport()->height(), int(5 * line));
    instruction->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    settleLayouts();
    // Ten lines are given and eight shown, so the field grows by the four lines between its start
    // and its limit. The tolerance takes up the rounding of a fractional line height to whole
    // pixels.
    EXPECT_NEAR(double(instruction->height() - fourLines), 4 * line, 1.5);
    instruction->setPlainText(QStringLiteral("Resuma em três linhas."));
    ASSERT_TRUE(click(form, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Já existe um prompt com esse nome."); }));
    EXPECT_TRUE(form->isVisible()) << "a refused prompt keeps its form";
    EXPECT_EQ(findNamed<QLineEdit>(form, "promptName")->text(), "Retorno curto");
    // The form may be deleted as it closes, so it is watched through a guarded pointer that turns
    // null then.
    const QPointer<AppDialog> kept(form);
    // Nothing is typed again before the second save, so the request checked below shows that the
    // form kept both the name and the instruction.
    ASSERT_TRUE(click(form, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !kept || !kept->isVisible(); }));
    const auto sent = service().requestsTo("POST", prompts);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json().toObject(),
        (QJsonObject { { "name", "Retorno curto" }, { "prompt", "Resuma em três linhas." } }));
    // The id chosen is the one the service gave, which the dialog can know only from the answer.
    EXPECT_EQ(shown->state().selectedStyleId, std::optional<QString>(QStringLiteral("p9")));
}

// A new style whose answer was lost goes again under its key; left then, the styles are read again, as it
// may be stored, and none is chosen on a guess.
TEST_F(RecordingAiDialogTest, AStyleLeftAfterALostAnswerReadsTheStylesAgain)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->state().loadingPrompts && button(shown, "Novo estilo"); }));
    const QString prompts = QStringLiteral("/v1/settings/medical-record-ai-prompts");
    ASSERT_TRUE(click(shown, "Novo estilo"));
    AppDialog* form = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] { return (form = findNamed<AppDialog>(&window(), "recordingPromptForm")) && form->isVisible(); }));
    type(findNamed<QLineEdit>(form, "promptName"), QStringLiteral("Retorno curto"));
    findNamed<QPlainTextEdit>(form, "promptText")->setPlainText(QStringLiteral("Resuma em três linhas."));
    // Two faults are set because the form is saved twice, and both answers have to be lost for the
    // outcome to stay unknown when the form is left.
    service().injectFault("POST", prompts, { FakeFault::Kind::dropAfterWork }, 2);
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), form, QStringLiteral("Salvar"), "POST", prompts));
    // The reads are counted just before leaving, so only one made because of the cancel satisfies
    // the wait.
    const std::size_t reads = service().requestsTo("GET", prompts).size();
    ASSERT_TRUE(click(form, "Cancelar"));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", prompts).size() > reads; }))
        << "the styles are read again";
    // Although the style may well be stored, no answer gave its id, so no style is selected.
    EXPECT_EQ(shown->state().selectedStyleId, std::nullopt);
}

// A prompt deleted whose answer was lost may be gone: the prompts are read again.
TEST_F(RecordingAiDialogTest, APromptDeletedWhoseAnswerWasLostReadsThePromptsAgain)
{
    const QString prompts = QStringLiteral("/v1/settings/medical-record-ai-prompts");
    service().replace("GET", prompts,
        FakeAnswer::json(QJsonObject { { "prompts",
            QJsonArray { QJsonObject { { "id", "p2" }, { "name", "Retorno" }, { "prompt", "Monte o retorno" } } } } }));
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->state().loadingPrompts; }));
    shown->setTab(RecordingTab::conversation);
    AppIconButton* remove = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The pointer is cleared at each try, as rows may have been redrawn since the last one and
        // a button found earlier could be gone.
        remove = nullptr;
        for (auto* row : shown->findChildren<AppInteractiveListRow*>(QStringLiteral("recordingPromptRow")))
            for (auto* candidate : row->findChildren<AppIconButton*>())
                if (row->isVisible() && candidate->toolTip() == u"Excluir")
                    remove = candidate;
        return remove != nullptr;
    }));
    service().injectFault("DELETE", prompts + QStringLiteral("/p2"), { FakeFault::Kind::dropAfterWork });
    // Both the count and the queued yes have to be in place before the click, which raises the
    // confirmation and then sends the deletion.
    const std::size_t reads = service().requestsTo("GET", prompts).size();
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return noticesSaying(ErrorTexts::unconfirmedSave) == 1; }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", prompts).size() > reads; }))
        << "the prompts are read again";
}

// The versions list every finished summary under its caption; one taken back becomes the summary and is
// saved at once. A reader sees them without the choice.
TEST_F(RecordingAiDialogTest, AnEarlierSummaryVersionComesBackAndIsSaved)
{
    // Waits for the button that counts two versions, opens the list and returns it. It gives null
    // when the button never appears, so callers assert the result before using it.
    const auto openVersions = [this](RecordingAiDialog* shown) -> AppDialog* {
        QAbstractButton* versions = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            versions = button(shown, QString::fromUtf8("Versões (2)"));
            return versions && versions->isVisible();
        }));
        if (!versions)
            return nullptr;
        QTest::mouseClick(versions, Qt::LeftButton);
        AppDialog* list = nullptr;
        EXPECT_TRUE(waitUntil(
            [&] { return (list = findNamed<AppDialog>(&window(), "summaryVersionsDialog")) && list->isVisible(); }));
        return list;
    };
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return !shown->summaryEditor()->toPlainText().isEmpty(); }));
    AppDialog* versions = openVersions(shown);
    ASSERT_TRUE(versions);
    EXPECT_TRUE(shows(versions, QString::fromUtf8("Versões do resumo")));
    EXPECT_EQ(versions->width(), 720);
    // 768 x 0.7 = 537.6, cut to 537 px.
    EXPECT_EQ(versions->height(), int(768 * 0.7)) << "0.7 of the application's window, not of the dialog below";
    grabToPng(versions, "recording_summary_versions");
    QList<QAbstractButton*> uses;
    for (QAbstractButton* candidate : versions->findChildren<QAbstractButton*>())
        if (candidate->text() == QString::fromUtf8("Usar esta versão"))
            uses.append(candidate);
    // The list offers one such button for each version, and the first belongs to the earlier
    // summary expected below.
    ASSERT_EQ(uses.size(), 2);
    QTest::mouseClick(uses.first(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return noticesSaying("Salvo") == 1; }));
    const QString earlier = QString::fromUtf8("## Resumo anterior\n\nDor lombar há 2 semanas; fisioterapia indicada.");
    EXPECT_EQ(shown->summaryEditor()->toPlainText(), earlier);
    const auto saves = service().requestsTo("PUT", "/v1/patients/1/transcription-sessions/5906");
    ASSERT_EQ(saves.size(), 1u);
    // Taking a version back saves it without another click, and only the summary is sent, so the
    // transcript on the service is left alone.
    EXPECT_EQ(saves.front().json().toObject(), (QJsonObject { { "summary", earlier } }));
    shown->forceReject();
    ASSERT_TRUE(waitUntil([] { return dialog() == nullptr; }));

    // The same session opened without the write right still lists the versions, but no button to
    // use one exists, not even a disabled one.
    RecordingAiDialog* reader = open(QStringLiteral("5906"), false);
    ASSERT_TRUE(waitUntil([&] { return !reader->summaryEditor()->toPlainText().isEmpty(); }));
    AppDialog* readOnly = openVersions(reader);
    ASSERT_TRUE(readOnly);
    EXPECT_EQ(button(readOnly, QString::fromUtf8("Usar esta versão")), nullptr);
    ASSERT_TRUE(click(readOnly, "Fechar"));
}

TEST_F(RecordingAiDialogTest, ATranscriptionIsDoneOnlyWhenTheServiceHoldsANewOne)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return shown->state().hasTranscript(); }));
    service().replace("POST", "/v1/patients/1/transcription-sessions/5906/transcribe", FakeAnswer::empty(504));
    // The 504 alone does not decide the outcome: the dialog looks at the transcript the service
    // holds. It is still the old one here, so nothing is announced.
    waitForTask(shown->transcribe());
    EXPECT_EQ(noticesSaying("Transcrição concluída."), 0);
    // The client gave up, but the service went on and wrote a new transcript.
    devService().store().update("transcription_sessions", "5906", QJsonObject { { "transcript", "Texto novo" } });
    // The request meets the same 504, but now the stored transcript differs from the one the
    // dialog knew, and that counts as done.
    waitForTask(shown->transcribe());
    EXPECT_EQ(noticesSaying("Transcrição concluída."), 1);
    EXPECT_EQ(shown->transcriptEditor()->toPlainText(), "Texto novo");
}

TEST_F(RecordingAiDialogTest, TheRecordsAddressOpensThePostVisitOfItsOwnSession)
{
    // The address names recording 5906 and its post-visit tab. The dialog of 5910 opens first and
    // must neither follow it nor use it up, so that the dialog of 5906 still opens on that tab.
    readProvider(appRouterProvider).go("/pacientes/1/prontuario?tab=gravacoes&gravacao=5906&aba=pos-consulta");
    RecordingAiDialog* other = open(QStringLiteral("5910"));
    detail::processEventsOrSleep();
    EXPECT_EQ(other->state().tab, RecordingTab::summary);
    // Another recording's dialog stays on its summary: without one yet, the styles and the button to ask.
    ASSERT_TRUE(waitUntil([&] { return !other->state().loadingPrompts && other->state().hasTranscript(); }));
    QAbstractButton* generate = button(other, "Gerar resumo com IA");
    ASSERT_TRUE(generate);
    EXPECT_TRUE(generate->isVisible() && generate->isEnabled());
    settleLayouts();
    EXPECT_EQ(cutTextsUnder(other), QStringList());
    grabToPng(other, "recording_ai_summary_empty");
    other->forceReject();
    ASSERT_TRUE(waitUntil([&] { return dialog() == nullptr; }));
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return shown->state().tab == RecordingTab::postVisit; }));
    EXPECT_TRUE(waitUntil([&] { return shows(shown, "Plano de acompanhamento"); }));
    EXPECT_TRUE(shows(shown, "Nada aqui é assinado sozinho: você confere e assina."));
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        settleLayouts();
        EXPECT_LE(shown->frameGeometry().height(), size.height());
        grabToPng(shown, QStringLiteral("recording_ai_post_visit_%1").arg(size.width()));
    }
}

TEST_F(RecordingAiDialogTest, TheOwnerDecidesADeletionRequest)
{
    RecordingAiDialog* shown = open(QStringLiteral("5908"));
    // Either text may be the first to appear for this request, so both end the wait; the full
    // sentence is checked next.
    ASSERT_TRUE(waitUntil([&] { return shows(shown, "Aguardando") || shows(shown, "A decisão é sua."); }));
    EXPECT_TRUE(shows(
        shown, "Carla Mendes solicitou excluir esta gravação. Motivo: Gravada no paciente errado. A decisão é sua."));
    ASSERT_TRUE(click(shown, "Negar"));
    ASSERT_TRUE(waitUntil([&] { return noticesSaying("Solicitação negada.") == 1; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/recording-deletion-requests/rd5908/deny").size(), 1u);
    // Once the request is denied nothing is left to decide, so the banner has to go while the
    // dialog stays open.
    EXPECT_FALSE(findNamed<QWidget>(shown, "recordingAiDeletionBanner")->isVisible());
}

// Asking for another summary turns the "Gerar de novo" mark into a spinner until the new summary is asked for;
// the versions open under the history mark.
TEST_F(RecordingAiDialogTest, AnotherSummaryTurnsItsButtonsMarkWhileItIsAskedFor)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(shown);
    auto* regenerate = findNamed<QPushButton>(shown, "summaryRegenerate");
    ASSERT_TRUE(regenerate);
    ASSERT_TRUE(waitUntil([&] { return regenerate->isVisible() && regenerate->isEnabled(); }));
    auto* busy = regenerate->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->isBusy());
    QPushButton* versions = nullptr;
    for (QPushButton* button : shown->findChildren<QPushButton*>()) {
        if (button->text().startsWith(QString::fromUtf8("Versões (")))
            versions = button;
    }
    ASSERT_TRUE(versions);
    // An icon carries no name to compare, so both are drawn at 16 px and their images compared.
    EXPECT_EQ(versions->icon().pixmap(16).toImage(), themedIcon(u"history", appColors().sage700).pixmap(16).toImage());

    // The answer never comes, which keeps the spinner turning and the button disabled for as long
    // as the test looks.
    service().replace("POST", "/v1/patients/1/transcription-sessions/5906/summarize", FakeAnswer::hanging());
    QTest::mouseClick(regenerate, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return busy->isBusy(); }));
    EXPECT_FALSE(regenerate->isEnabled());
    EXPECT_EQ(regenerate->text(), u"Gerar de novo") << "the label stays";
}

// The self-analysis keeps one card per kind: a written one with its copy button, a failed one offering its own run
// again; the header runs every kind again through its outlined button, and a reader without the write right runs
// nothing.
TEST_F(RecordingAiDialogTest, TheSelfAnalysisShowsItsCardsAndRunsAgainWhatFailed)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(shown);
    // The tab is offered once the outputs said the analyses may run.
    ASSERT_TRUE(waitUntil([&] { return shown->state().canAnalyze; }));
    shown->setTab(RecordingTab::analysis);
    ASSERT_TRUE(waitUntil([&] {
        const QList<QFrame*> cards = shown->findChildren<QFrame*>(QStringLiteral("analysisCard"));
        return cards.size() == 2 && cards.first()->isVisible();
    }));
    EXPECT_TRUE(shows(shown, QString::fromUtf8("Conduta médica")));
    EXPECT_TRUE(shows(shown, QString::fromUtf8("A IA não terminou. Tente de novo.")));
    auto* run = findNamed<QPushButton>(shown, "analysesRun");
    ASSERT_TRUE(run);
    ASSERT_TRUE(waitUntil([&] { return run->isVisible(); }));
    EXPECT_EQ(run->text(), u"Rodar de novo");
    EXPECT_EQ(run->property("variant").toString(), u"tonal");
    EXPECT_EQ(run->icon().pixmap(16).toImage(),
        themedIcon(u"play_arrow", currentAccent().onSecondaryContainer).pixmap(16).toImage())
        << "the play mark in the tonal button's ink";
    grabToPng(shown, "recording_self_analysis");

    ASSERT_TRUE(click(shown, "Tentar de novo"));
    const QString analyses = QStringLiteral("/v1/patients/1/transcription-sessions/5906/analyses");
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", analyses).empty(); }));
    // The header's button would run every kind; the card's own may ask only for the kind that
    // failed, so the finished analysis is not replaced.
    EXPECT_EQ(service().requestsTo("POST", analyses).front().json().toObject().value("kinds").toArray(),
        QJsonArray { "analysis_legal" })
        << "only the failed kind runs again";
    ASSERT_TRUE(waitUntil(
        [&] { return shows(shown, QString::fromUtf8("Gerando… pode fechar: o sino avisa quando ficar pronta.")); }));
    shown->forceReject();
    ASSERT_TRUE(waitUntil([] { return dialog() == nullptr; }));

    RecordingAiDialog* reader = open(QStringLiteral("5906"), false);
    ASSERT_TRUE(reader);
    ASSERT_TRUE(waitUntil([&] { return reader->state().canAnalyze; }));
    reader->setTab(RecordingTab::analysis);
    // The header's button is waited for first, so the loop below looks at a tab that has been
    // built and does not pass for want of buttons.
    ASSERT_TRUE(waitUntil([&] { return findNamed<QPushButton>(reader, "analysesRun") != nullptr; }));
    for (QPushButton* button : reader->findChildren<QPushButton*>()) {
        // The three labels cover the header and the cards. For a reader the buttons may be there,
        // but none of them may be enabled.
        if (button->text() == u"Rodar de novo" || button->text() == u"Rodar agora"
            || button->text() == u"Tentar de novo") {
            EXPECT_FALSE(button->isEnabled()) << button->text().toStdString();
        }
    }
}

TEST_F(RecordingAiDialogTest, FitsTheSmallWindowOnEveryTab)
{
    RecordingAiDialog* shown = open(QStringLiteral("5906"));
    ASSERT_TRUE(waitUntil([&] { return shown->state().canAnalyze && !shown->state().loadingPrompts; }));
    // Two sizes and four tabs give eight layouts, all in the same open dialog, so this also covers
    // a window shrunk while the dialog is up.
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        for (const RecordingTab tab :
            { RecordingTab::summary, RecordingTab::transcript, RecordingTab::conversation, RecordingTab::analysis }) {
            shown->setTab(tab);
            settleLayouts();
            EXPECT_LE(shown->frameGeometry().width(), size.width());
            EXPECT_LE(shown->frameGeometry().height(), size.height());
            grabToPng(shown, QStringLiteral("recording_ai_%1_%2").arg(int(tab)).arg(size.width()));
        }
    }
    // Adding the summary answers the text with the clinic's date of the recording.
    shown->setTab(RecordingTab::summary);
    // The pick is what the record page receives: the text, a label telling where it came from and
    // the time of the recording.
    const std::optional<RecordingAiChoice> choice = shown->pick();
    ASSERT_TRUE(choice);
    EXPECT_TRUE(choice->label.startsWith("Gerado pela IA a partir da gravação de "));
    EXPECT_TRUE(choice->recordedAt.has_value());
}

} // namespace oravela::tests
