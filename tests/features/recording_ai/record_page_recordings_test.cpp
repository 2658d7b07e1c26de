/*
 * Opens a patient's record page filled with the recording features and follows what they deliver
 * to it. Finished recordings and generated texts travel from the recording controller's hand-offs
 * to the page that is open for the patient, and from there into the note composer. The other tests
 * use the assistant sheet opened from the same page: what a question sends, how a failed or lost
 * answer is told, and how cited items become links back into the record. The fake service answers
 * the requests and keeps them, so each test can check both what is on screen and what was sent.
 */
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/clinical_notes/widgets/evolution_composer.h"
#include "features/medical_records/medical_record_route.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/post_visit/post_visit_ready_hint.h"
#include "features/recording/recording_controller.h"
#include "features/recording_ai/consultation_ai_chat_sheet.h"
#include "features/recording_ai/recording_record_hosts.h"
#include "features/recording_ai/widgets/consultation_ai_chat_sheet_view.h"
#include "features/recording_ai/widgets/recording_ai_dialog.h"

#include "../recording/recording_bench.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

class RecordPageRecordingsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // As the bench has to be in the scope before anything reads the recording providers, it is
        // installed ahead of the base set-up.
        bench.install(scope());
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        service().replace(
            "GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "filters", QJsonObject() } }));
    }
    void TearDown() override
    {
        // A dialog left by a test that stopped early is closed without its questions. The event
        // passes let it finish closing, and the posted DeferredDelete events are then delivered by
        // hand, so widgets waiting for deleteLater() are gone before the base takes the rest down.
        if (auto* dialog = visibleDialog<AppDialog>())
            dialog->forceReject();
        for (int i = 0; i < 3; ++i)
            detail::processEventsOrSleep();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenTest::TearDown();
    }

    // The record page as the program fills it for the recordings.
    MedicalRecordScreen* open()
    {
        session();
        // One function serves both ways into the note, the recordings tab and the companion. It
        // brings the history tab forward first, as that is the tab holding the composer, and then
        // addresses the composer by patient id.
        const auto appendText = [](const MedicalRecordPanelContext& record, const RecordingAiChoice& text) {
            record.page->showTab(QStringLiteral("Histórico"));
            appendToNoteComposer(record.state->patientId(), text.text, text.label, text.recordedAt);
        };
        MedicalRecordSlots recordSlots;
        recordSlots.tabs[MedicalRecordTab::history] = createHistoryWithNoteComposer;
        recordSlots.tabs[MedicalRecordTab::recordings]
            = [appendText](const MedicalRecordPanelContext& record, QWidget* parent) {
                  return createRecordingsPanel(record, appendText, parent);
              };
        recordSlots.companions.push_back(recordingRecordCompanion(appendText));
        recordSlots.headerHint = [](const MedicalRecordPanelContext& record, QWidget* parent) {
            return createPostVisitReadyHint(record.state->patientId(), parent);
        };
        recordSlots.assistant = showConsultationAiChatSheet;
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
        // The page builds its content over several turns of the event loop, so a test gets the
        // screen only after the composer exists. Texts handed over earlier are then on their way
        // into it.
        EXPECT_TRUE(waitUntil([screen] { return screen->findChild<EvolutionComposer*>() != nullptr; }));
        return screen;
    }
    static QString noteText(MedicalRecordScreen* screen)
    {
        // The composer is looked up anew at each call, so a page that has rebuilt its tab is read
        // correctly. No composer reads as an empty note.
        auto* composer = screen->findChild<EvolutionComposer*>();
        return composer ? RichTextContent::plainTextFromController(*composer->body()) : QString();
    }

    RecordingBench bench;
};

} // namespace

// A recording of the patient that finished while the record was open is opened there, and the text chosen
// goes into the note; a text chosen elsewhere for the patient is taken too.
TEST_F(RecordPageRecordingsTest, FinishedRecordingsAndTextsOfThePatientReachItsNote)
{
    RecordingController& controller = readProvider(recordingProvider);
    // This text is stashed before any page exists. It has to wait in the controller and be taken
    // by the page of patient 1 once that opens.
    controller.stashAiText(
        QStringLiteral("1"), { QStringLiteral("Gerado pela IA"), std::nullopt, QStringLiteral("Texto guardado") });
    MedicalRecordScreen* screen = open();
    ASSERT_TRUE(waitUntil([&] { return noteText(screen).contains("Texto guardado"); }));
    EXPECT_EQ(noticeTypeOf(window(), "Texto adicionado à evolução"), AppNoticeType::info);
    EXPECT_TRUE(controller.handOffs().hasViewer(QStringLiteral("1")));
    // With the page registered as the patient's viewer, a newly pending recording opens its dialog
    // there without a click. The text stashed next belongs to patient 2 and must stay out of this
    // note, which is checked last, when the page has had time to take it.
    controller.handOffs().addPending({ QStringLiteral("1"), QStringLiteral("5906") });
    controller.stashAiText(
        QStringLiteral("2"), { QStringLiteral("x"), std::nullopt, QStringLiteral("de outro paciente") });
    RecordingAiDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<RecordingAiDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->summaryEditor()->toPlainText().isEmpty(); }));
    ASSERT_TRUE(click(dialog, "Adicionar o resumo"));
    ASSERT_TRUE(waitUntil([&] { return noteText(screen).contains("Queixa principal"); }));
    EXPECT_TRUE(noteText(screen).contains("Gerado pela IA a partir da gravação de "));
    EXPECT_EQ(noticeTypeOf(window(), "Texto adicionado à evolução"), AppNoticeType::info);
    EXPECT_FALSE(noteText(screen).contains("de outro paciente"));
    // The post-visit documents waiting are told in the header.
    EXPECT_TRUE(shows(screen, "orçamento para aprovar, contrato para enviar."));
    // The page is destroyed here and not at tear-down, to see it sign off as viewer. If it stayed
    // registered, later recordings of the patient would be held for a page that is gone.
    delete screen;
    EXPECT_FALSE(controller.handOffs().hasViewer(QStringLiteral("1")));
}

// A question whose answer was lost is not told as the assistant's failure: its turn says the outcome is
// unknown, and asked again it goes under its first key.
TEST_F(RecordPageRecordingsTest, TheRecordAssistantAsksAgainUnderTheKeyOfAQuestionWhoseAnswerWasLost)
{
    MedicalRecordScreen* screen = open();
    ASSERT_TRUE(click(screen, "Assistente de IA"));
    ConsultationAiChatSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<ConsultationAiChatSheet>()) != nullptr; }));
    service().injectFault("POST", "/v1/patients/{id}/consultation-ai/chat", { FakeFault::Kind::dropAfterWork });
    type(sheet->input(), "E as alergias?");
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    // Two messages are the question and the turn that tells its outcome. The text is also back in
    // the field, so a second Return sends the same question and adds two more.
    ASSERT_TRUE(waitUntil([&] { return sheet->messages().size() == 2; }));
    EXPECT_EQ(sheet->messages().last().value("content").toString(), ErrorTexts::unconfirmedSave);
    EXPECT_EQ(sheet->input()->toPlainText(), "E as alergias?");
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sheet->messages().size() == 4; }));
    const auto asked = service().requestsTo("POST", "/v1/patients/1/consultation-ai/chat");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked.at(0).header("Idempotency-Key"), asked.at(1).header("Idempotency-Key"));
}

// Blanks send nothing; a question is sent trimmed; the field grows with a longer one up to four lines.
TEST_F(RecordPageRecordingsTest, TheRecordAssistantSendsTrimmedQuestionsFromAFieldOfUpToFourLines)
{
    MedicalRecordScreen* screen = open();
    ASSERT_TRUE(click(screen, "Assistente de IA"));
    ConsultationAiChatSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<ConsultationAiChatSheet>()) != nullptr; }));
    // The suggestions wrap whole, none cut by the list.
    for (const char* suggestion : { "Resuma as últimas consultas", "Quais foram as queixas principais?",
             "Quais medicamentos foram prescritos?", "Há alergias registradas?" }) {
        QAbstractButton* chip = button(sheet, QString::fromUtf8(suggestion));
        ASSERT_TRUE(chip);
        // A chip cut by its scrolling list would show less than its whole rectangle.
        EXPECT_TRUE(chip->visibleRegion().boundingRect() == chip->rect()) << suggestion;
    }
    QPlainTextEdit* field = sheet->input();
    const int oneLine = field->fontMetrics().lineSpacing();
    // Return and the send button are both tried with blanks, since each is a way of its own to
    // send.
    type(field, "   ");
    QTest::keyClick(field, Qt::Key_Return);
    auto* send = sheet->findChild<QPushButton*>(QStringLiteral("chatSheetSend"));
    ASSERT_NE(send, nullptr);
    QTest::mouseClick(send, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(sheet->messages().isEmpty());
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/1/consultation-ai/chat").empty());

    field->clear();
    type(field, "  Quais exames");
    // Shift+Return breaks the line without sending. The three words added here bring the question
    // to four lines, the tallest the field gets; the two after them make six.
    for (const char* more : { "foram", "pedidos", "no" }) {
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        type(field, QString::fromLatin1(more));
    }
    EXPECT_GE(field->contentsRect().height(), oneLine * 4) << "a question of four lines is seen whole";
    const int tall = field->height();
    for (const char* more : { "ano", "passado?  " }) {
        QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
        type(field, QString::fromLatin1(more));
    }
    EXPECT_EQ(field->height(), tall) << "past four lines the field scrolls";
    // The sheet may still be laying itself out around the taller field, so the position is waited
    // for.
    EXPECT_TRUE(waitUntil([&] { return field->mapTo(sheet, QPoint(0, field->height())).y() <= sheet->height(); }))
        << "the field stays inside the sheet";
    grabToPng(sheet, "record_assistant_sheet_long_question");
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sheet->messages().size() == 2; }));
    const auto asked = service().requestsTo("POST", "/v1/patients/1/consultation-ai/chat");
    ASSERT_EQ(asked.size(), 1u);
    // Only the spaces at the two ends go; the five line breaks inside the question are sent as
    // typed.
    EXPECT_EQ(asked.front().json().toObject().value("message").toString(),
        QStringLiteral("Quais exames\nforam\npedidos\nno\nano\npassado?"));
    EXPECT_EQ(sheet->messages().first().value("content").toString(),
        asked.front().json().toObject().value("message").toString());
    EXPECT_TRUE(field->toPlainText().isEmpty());
}

TEST_F(RecordPageRecordingsTest, TheRecordAssistantAnswersWithChipsThatOpenTheRecord)
{
    MedicalRecordScreen* screen = open();
    ASSERT_TRUE(click(screen, "Assistente de IA"));
    ConsultationAiChatSheet* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (sheet = visibleDialog<ConsultationAiChatSheet>()) != nullptr; }));
    EXPECT_LE(sheet->frameGeometry().height(), 768);
    ASSERT_TRUE(click(sheet, "Resuma as últimas consultas"));
    ASSERT_TRUE(waitUntil([&] { return sheet->messages().size() == 2; }));
    const auto first = service().requestsTo("POST", "/v1/patients/1/consultation-ai/chat");
    ASSERT_EQ(first.size(), 1u);
    // The first question has no earlier turns, so the request leaves "history" out instead of
    // sending an empty list.
    EXPECT_FALSE(first.front().json().toObject().contains("history"));
    // A failure is a turn of its own, and the question goes back into the field.
    service().replace("POST", "/v1/patients/1/consultation-ai/chat", FakeAnswer::json(QJsonObject(), 500));
    type(sheet->input(), "E as alergias?");
    QTest::keyClick(sheet->input(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return sheet->messages().size() == 4; }));
    EXPECT_EQ(sheet->messages().last().value("content").toString(), "Erro ao contatar o assistente. Tente novamente.");
    EXPECT_EQ(sheet->input()->toPlainText(), "E as alergias?");
    EXPECT_EQ(service()
                  .requestsTo("POST", "/v1/patients/1/consultation-ai/chat")
                  .back()
                  .json()
                  .toObject()
                  .value("history")
                  .toArray()
                  .size(),
        2);
    auto* send = sheet->findChild<QPushButton*>(QStringLiteral("chatSheetSend"));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->property("variant").toString(), u"filled") << "the send is a filled button";
    EXPECT_EQ(send->toolTip(), u"Enviar");
    grabToPng(sheet, "record_assistant_sheet");
    // The first answer cites two records and a prescription: one link each, named by the record.
    // Labels of a redrawn list are shown on a later turn of the event loop.
    QLabel* answer = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (auto* candidate : sheet->findChildren<QLabel*>("assistantAnswer"))
            if (candidate->isVisible() && candidate->text().contains("cite:"))
                answer = candidate;
        return answer != nullptr;
    }));
    EXPECT_EQ(answer->text().count("href=\"cite:"), 3);
    // One chip each, named by the record or else by the kind, standing in the answer's line.
    const QStringList chips = answer->property("citationChips").toStringList();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_TRUE(chips.at(0).startsWith(u"Evolução "));
    EXPECT_TRUE(chips.at(1).startsWith(u"Evolução "));
    EXPECT_EQ(chips.at(2), u"Ver receita");
    EXPECT_EQ(answer->text().count("<img "), 3);
    // The raw citation marks of the answer must have been turned into links and not be left in the
    // text.
    EXPECT_FALSE(answer->text().contains("[EVOLUCAO"));
    // A click on a chip, wherever the line put it, closes the sheet and opens the item.
    const QPointer<QLabel> shown(answer);
    // Where a chip lies depends on how the line wraps, so the label is clicked on a grid of points
    // 8 px apart across and 6 px down until one hits. The hit closes the sheet and may destroy the
    // label, so both are checked before every click, ahead of reading the label's size.
    for (int y = 4; shown && visibleDialog<ConsultationAiChatSheet>() && y < answer->height(); y += 6)
        for (int x = 2; shown && visibleDialog<ConsultationAiChatSheet>() && x < answer->width(); x += 8)
            QTest::mouseClick(answer, Qt::LeftButton, {}, QPoint(x, y));
    EXPECT_TRUE(waitUntil([&] { return visibleDialog<ConsultationAiChatSheet>() == nullptr; }));
}

} // namespace oravela::tests
