// The composer's AI modes and the pieces around a prescription: "Assistido" for prescriptions (the
// assistant beside the medication lines), "Livre"/"Assistido" for exam requests and reports, the allergy
// alert and "Últimas receitas", against the demo patient allergic to dipirona.
#include "core/rich_text/delta.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/documents/models/prescription_medications_controller.h"
#include "features/documents/widgets/medication_sheet.h"
#include "features/patient_documents_panel/widgets/assistant_split.h"
#include "features/patient_documents_panel/widgets/composer_actions.h"
#include "features/patient_documents_panel/widgets/prescription_modes.h"
#include "features/patient_documents_panel/widgets/report_modes.h"
#include "features/prescriptions/prescription_allergy_alert.h"
#include "features/prescriptions/prescription_assistant_panel.h"
#include "features/prescriptions/recent_prescriptions_dialog.h"

#include "documents_panel_fixture.h"
#include "screenshot.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the documents panel for one kind of document and reaches into its composer. The accessors
// look things up on each call, so after a second open() they give the new panel's widgets, while a
// pointer taken earlier still belongs to the previous panel.
class ComposerModesTest : public DocumentsPanelFixture
{
protected:
    // Maria Aparecida da Silva: allergic to dipirona, with earlier prescriptions and an assistant turn.
    void open(const QString& kind)
    {
        PatientDocumentsPanelInputs inputs;
        inputs.patientId = QStringLiteral("1");
        inputs.patient = demoDocumentsPatient(QStringLiteral("Maria Aparecida da Silva"));
        // The numeric id matches the text id above; the assistant requests checked further down
        // carry the same 1 in their path.
        inputs.patient.insert("id", 1);
        inputs.canCreate = true;
        inputs.canDelete = true;
        inputs.kind = kind;
        // Only prescriptions and exam requests get a history view here; the other kinds used
        // below, "laudo" and "dieta", open without one.
        if (kind == u"prescricao" || kind == u"exames")
            inputs.historyView = [](QWidget* parent) { return new QLabel(QStringLiteral("histórico"), parent); };
        openPanel(std::move(inputs));
        settleLayouts();
    }

    DocumentComposer* composer() const { return panel->composer(); }

    // False both when no bar has that object name and when the click fails, so callers wrap it in
    // ASSERT_TRUE to stop before checking the wrong mode.
    bool chooseSegment(const char* barName, const QString& label)
    {
        auto* bar = composer()->findChild<AppSegmentedBar*>(QString::fromLatin1(barName));
        return bar && click(bar, label);
    }

    // Names come in the order of the payload's lines, and the tests compare them as ordered lists,
    // so a change of order fails too.
    QStringList medicationNames() const
    {
        QStringList names;
        for (const QJsonObject& line : composer()->modes()->medications()->payload())
            names.append(line.value(u"name").toString());
        return names;
    }

    // Null when the composer holds no alert at all. One that exists may still be hidden, so
    // visibility is a separate check.
    PrescriptionAllergyAlert* alert() const { return composer()->findChild<PrescriptionAllergyAlert*>(); }
};

TEST(AssistantSplitTest, StandsSideBySideFrom900AndElseInTwoTabs)
{
    QWidget window;
    // The window becomes the split's parent and deletes it at the end of the test. It has no
    // layout, which is why the split is resized by hand each time.
    auto* split = new AssistantSplit(new QLabel(QStringLiteral("conversa")), new QLabel(QStringLiteral("receita")),
        QStringLiteral("Receita"), &window);
    window.resize(900, 500);
    split->resize(900, 500);
    // isVisible() is true only once the top-level window is shown, so the tab checks below depend
    // on this.
    window.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(split->isSideBySide());
    EXPECT_FALSE(split->tabs()->isVisible());
    // One pixel under the limit: 900 is still side by side, 899 already gives tabs.
    split->resize(899, 500);
    EXPECT_FALSE(split->isSideBySide());
    EXPECT_TRUE(split->tabs()->isVisible());
    split->tabs()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    QStringList visible;
    for (QLabel* label : split->findChildren<QLabel*>()) {
        // The search also finds any label the split makes for itself, so only the two given texts
        // count. With index 1 current, "receita" alone must remain.
        if (label->isVisible() && (label->text() == u"conversa" || label->text() == u"receita"))
            visible.append(label->text());
    }
    EXPECT_EQ(visible, QStringList { "receita" });
}

// The assistant's suggestions join the same medication lines "Tópico" shows, and the mode is remembered.
TEST_F(ComposerModesTest, ThePrescriptionAssistantFillsTheLinesThatTopicShows)
{
    open("prescricao");
    ASSERT_TRUE(chooseSegment("prescriptionModeSwitch", "Assistido"));
    PrescriptionAssistantPanel* assistant = composer()->modes()->assistant();
    ASSERT_NE(assistant, nullptr);
    // A turn is two entries, the question and its answer, so one kept turn gives 2. The question
    // asked below brings it to 4.
    ASSERT_TRUE(waitUntil([assistant] { return assistant->isVisible() && assistant->conversation().size() == 2; }))
        << "the patient's kept turn comes back";
    EXPECT_EQ(readProvider(preferencesProvider).text(prescriptionComposerModeKey), "ai");
    EXPECT_TRUE(alert() != nullptr) << "the allergy check stays in this mode";
    assistant->ask(QStringLiteral("Receita para dor nas costas"));
    ASSERT_TRUE(waitUntil([assistant] { return !assistant->isBusy() && assistant->conversation().size() == 4; }));
    const auto boxes = assistant->findChildren<QCheckBox*>("assistantSuggestion");
    ASSERT_GE(boxes.size(), 2);
    // Counting from the end picks the newest suggestions even if the kept turn shows boxes of its
    // own. The second box is looked up again after the first click, so the test does not rely on
    // the old list still being valid.
    boxes.at(boxes.size() - 2)->click();
    assistant->findChildren<QCheckBox*>("assistantSuggestion").last()->click();
    // The label carries the number of ticked boxes, so finding "2" shows that both clicks were
    // counted.
    ASSERT_TRUE(waitUntil([assistant] { return button(assistant, "Levar 2 para a receita") != nullptr; }));
    grabToPng(&window(), "documents_prescription_assistant_1366");
    ASSERT_TRUE(click(assistant, "Levar 2 para a receita"));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(medicationNames(), (QStringList { "Ibuprofeno", "Ciclobenzaprina" }));
    // At 1024 the composer alone keeps them side by side; narrower, the conversation and the prescription
    // are two tabs.
    resizeWindow(1024, 700);
    settleLayouts();
    auto* split = composer()->findChild<AssistantSplit*>();
    ASSERT_NE(split, nullptr);
    // Side by side needs a split at least 900 wide. The 1024 window still leaves that much,
    // whereas one of 860 cannot.
    EXPECT_TRUE(split->isSideBySide());
    grabToPng(&window(), "documents_prescription_assistant_1024");
    resizeWindow(860, 700);
    settleLayouts();
    EXPECT_FALSE(split->isSideBySide());
    // Tab 1 holds the prescription, so the conversation must be hidden and the sheet must show the
    // two lines taken over.
    split->tabs()->setCurrentIndex(1);
    settleLayouts();
    EXPECT_FALSE(assistant->isVisible());
    auto* sheet = split->findChild<MedicationSheet*>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(waitUntil([sheet] { return sheet->isVisible() && sheet->entryCount() == 2; }));
    grabToPng(&window(), "documents_prescription_assistant_tab_1024");
    resizeWindow(1366, 768);

    ASSERT_TRUE(chooseSegment("prescriptionModeSwitch", "Tópico"));
    // Changing mode must neither lose nor repeat the lines: the same two names are there after
    // leaving the assistant.
    EXPECT_EQ(medicationNames(), (QStringList { "Ibuprofeno", "Ciclobenzaprina" }));
    ASSERT_TRUE(chooseSegment("prescriptionModeSwitch", "Assistido"));
    // Compares pointers: leaving the mode and coming back must reuse the panel, since a new one
    // would start without this conversation.
    EXPECT_EQ(composer()->modes()->assistant(), assistant) << "the conversation is kept while the panel lives";

    // A new panel opens in the remembered mode.
    open("prescricao");
    // "Assistido" on the prescription switch is Mode::ai, not Mode::assisted.
    EXPECT_EQ(composer()->modes()->mode(), PrescriptionModes::Mode::ai);
}

// The alert names the allergy the text touches, says when the check failed, and is not in "Memed".
TEST_F(ComposerModesTest, TheAllergyAlertNamesDipironaAndNeverReadsAFailureAsNone)
{
    open("prescricao");
    ASSERT_NE(alert(), nullptr);
    settleLayouts();
    // The parent is checked because a container left visible could take up room even with the
    // alert hidden.
    EXPECT_FALSE(alert()->parentWidget()->isVisible()) << "with nothing to say the alert takes no room";
    composer()->body()->compose(Delta().insert(QStringLiteral("Dipirona 500 mg")), TextSelection::collapsed(0));
    // The fixture's clock is moved by hand, so the 800 ms pass at once. The answer to the check
    // still arrives on its own time and is polled for.
    clock.advance(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitUntil([this] { return alert()->isVisible(); }));
    EXPECT_TRUE(shows(alert(), "Paciente com alergia registrada"));
    EXPECT_TRUE(alert()->parentWidget()->isVisible());
    grabToPng(&window(), "documents_allergy_alert_1366");

    // From here the check's connection drops, so the next edit has to end in a failure.
    service().replace("POST", "/v1/patients/{id}/prescriptions/allergy-check", FakeAnswer::dropped());
    // "Dipirona 500 mg" is 15 characters long, so retaining 15 puts the new words at the end and
    // gives "Dipirona 500 mg e paracetamol".
    composer()->body()->compose(
        Delta().retain(15).insert(QStringLiteral(" e paracetamol")), TextSelection::collapsed(0));
    clock.advance(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitUntil([this] { return alert()->checkFailed(); }));
    // A failed check must stay on screen with its own message; hiding the alert would read as if
    // no allergy had been found.
    EXPECT_TRUE(alert()->isVisible());
    EXPECT_TRUE(shows(alert(), "Não foi possível verificar alergias"));

    composer()->modes()->setMode(PrescriptionModes::Mode::memed);
    settleLayouts();
    EXPECT_FALSE(alert()->isVisible());
}

// "Últimas receitas" appends the one chosen; in "Tópico" the composer goes back to "Livre" and says so.
TEST_F(ComposerModesTest, RecentPrescriptionsAppendTheOneChosen)
{
    open("prescricao");
    // Mode::assisted is the segment labelled "Tópico", the mode from which choosing a recent
    // prescription has to fall back to free text.
    composer()->modes()->setMode(PrescriptionModes::Mode::assisted);
    auto* recent = composer()->findChild<QPushButton*>("recentPrescriptions");
    ASSERT_NE(recent, nullptr);
    ASSERT_TRUE(recent->isVisible());

    // Closed without a choice: nothing changes.
    QTest::mouseClick(recent, Qt::LeftButton);
    RecentPrescriptionsDialog* dialog = nullptr;
    // The search sets `dialog` on every poll, and the null check comes first, so isLoading() is
    // not called before a dialog exists.
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = visibleDialog<RecentPrescriptionsDialog>()) && !dialog->isLoading(); }));
    dialog->reject();
    // The first dialog must be gone before the button is clicked again, or the next wait could
    // pick up the one that is closing.
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<RecentPrescriptionsDialog>(); }));
    EXPECT_EQ(bodyText(), QString());
    EXPECT_EQ(composer()->modes()->mode(), PrescriptionModes::Mode::assisted);

    QTest::mouseClick(recent, Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = visibleDialog<RecentPrescriptionsDialog>()) && !dialog->isLoading(); }));
    ASSERT_TRUE(waitUntil([&] { return !dialog->findChildren<QWidget*>("recentPrescriptionRow").isEmpty(); }));
    // The text is read before the click, because choosing a row may close the dialog that holds
    // the items. The first item is taken to belong to the first row.
    const QString chosen = RecentPrescriptionsDialog::textOf(dialog->items().first());
    ASSERT_FALSE(chosen.isEmpty());
    QWidget* row = dialog->findChildren<QWidget*>("recentPrescriptionRow").first();
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([this] { return !bodyText().isEmpty(); }));
    // The body was empty, so the chosen text must stand at its start. The first 20 characters are
    // enough to tell, and left(20) gives the whole text if it is shorter.
    EXPECT_TRUE(bodyText().startsWith(chosen.left(20)));
    EXPECT_EQ(composer()->modes()->mode(), PrescriptionModes::Mode::free);
    EXPECT_TRUE(noticeShown("Voltei para o formato livre: modelo é texto."));
}

// A report's assistant appends its text to the same body, says to revise it, and the choice is kept.
TEST_F(ComposerModesTest, TheReportAssistantAppendsItsTextAndTheChoiceIsKept)
{
    open("laudo");
    ASSERT_NE(composer()->reportModes(), nullptr);
    // The allergy alert belongs to prescriptions, so a report's composer must not even create one.
    EXPECT_EQ(composer()->findChild<PrescriptionAllergyAlert*>(), nullptr);
    composer()->body()->compose(Delta().insert(QStringLiteral("Achados:\n")), TextSelection::collapsed(0));
    ASSERT_TRUE(chooseSegment("reportModeSwitch", "Assistido"));
    PrescriptionAssistantPanel* assistant = composer()->reportModes()->assistant();
    ASSERT_NE(assistant, nullptr);
    // Reports keep their choice as a true or false value under a key of their own, whereas the
    // prescription switch stores the name of a mode.
    EXPECT_EQ(readProvider(preferencesProvider).value(ReportModes::reportKey), QJsonValue(true));
    assistant->ask(QStringLiteral("Um laudo"));
    ASSERT_TRUE(waitUntil([assistant] { return !assistant->isBusy() && button(assistant, "Inserir no laudo"); }));
    const QJsonObject sent
        = service().requestsTo("POST", "/v1/patients/1/prescriptions/assistant").front().json().toObject();
    // The body ends in a line break, but the request carries the text without it.
    EXPECT_EQ(sent.value("current_text"), "Achados:");
    grabToPng(&window(), "documents_report_assistant_1366");
    ASSERT_TRUE(click(assistant, "Inserir no laudo"));
    EXPECT_TRUE(noticeShown("Texto da IA inserido no laudo. Revise antes de gerar."));
    // What was typed stays in place, and an empty line parts it from the inserted text.
    EXPECT_EQ(bodyText(),
        "Achados:\n\nPaciente em acompanhamento, com indicação do tratamento proposto pelos achados clínicos.");

    open("laudo");
    EXPECT_TRUE(composer()->reportModes()->isAssisted());
    // The exam request keeps its own choice and asks for an exam text.
    open("exames");
    // "Assistido" was just remembered for reports, so a shared key would make this true.
    EXPECT_FALSE(composer()->reportModes()->isAssisted());
    ASSERT_TRUE(chooseSegment("reportModeSwitch", "Assistido"));
    composer()->reportModes()->assistant()->ask(QStringLiteral("Pedido de rotina"));
    // The service keeps its record across panels: the report's request was the first, so a size of
    // 2 means the exam's has arrived and back() is that one.
    ASSERT_TRUE(waitUntil(
        [this] { return service().requestsTo("POST", "/v1/patients/1/prescriptions/assistant").size() == 2; }));
    EXPECT_EQ(
        service().requestsTo("POST", "/v1/patients/1/prescriptions/assistant").back().json().toObject().value("kind"),
        "exam");
    EXPECT_EQ(readProvider(preferencesProvider).value(ReportModes::examKey), QJsonValue(true));
}

} // namespace

namespace {

// The labels of the prescription switch's segments, with their tooltips.
QStringList segmentTips(QWidget* bar)
{
    QStringList tips;
    for (QAbstractButton* segment : bar->findChildren<QAbstractButton*>()) {
        // Hidden segments are left out, so a segment missing from the list is one the user cannot
        // see. Joining label and tooltip lets one contains() check both.
        if (segment->isVisible())
            tips.append(segment->text() + u'|' + segment->toolTip());
    }
    return tips;
}

} // namespace

// The outside e-prescription segment needs a known yes; only a known no moves a remembered choice of it.
TEST_F(ComposerModesTest, TheExternalSegmentFollowsAKnownAvailability)
{
    // Each case sets how the availability request ends and what must follow. "false" and "failed"
    // both hide the segment, but only "false" moves the remembered mode to free; a failure or a
    // pending answer leaves it alone. "true" has to stay first, as it uses the service's own
    // answer and nothing here restores that once a later case has replaced it.
    const struct
    {
        const char* name;
        std::optional<FakeAnswer> answer; // none: the dev service's own (configured)
        bool settles;
        bool offered;
        PrescriptionModes::Mode mode;
    } cases[] = {
        { "true", std::nullopt, true, true, PrescriptionModes::Mode::memed },
        { "false", FakeAnswer::json(QJsonObject { { "configured", false } }), true, false,
            PrescriptionModes::Mode::free },
        { "failed", FakeAnswer::json(QJsonObject { { "message", "fora" } }, 503), true, false,
            PrescriptionModes::Mode::memed },
        { "loading", FakeAnswer { .hang = true }, false, false, PrescriptionModes::Mode::memed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            service().replace("GET", "/v1/profile/memed", *c.answer);
        (void)readProvider(preferencesProvider).setValue(prescriptionComposerModeKey, QStringLiteral("memed"));
        open("prescricao");
        // A hanging answer never completes the read, so that case waits only until the request has
        // been sent.
        if (c.settles)
            ASSERT_TRUE(waitUntil([this] { return composer()->modes()->memedAvailabilityRead(); }));
        else
            ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/profile/memed").empty(); }));
        // The fallback may come after the answer has been read, so it is polled for instead of
        // checked at once.
        if (c.mode == PrescriptionModes::Mode::free) {
            ASSERT_TRUE(waitUntil([this] { return composer()->modes()->mode() == PrescriptionModes::Mode::free; }));
        }
        settleLayouts();
        const QStringList tips = segmentTips(composer()->modes()->switchBar());
        EXPECT_EQ(tips.contains(QStringLiteral("Memed|Prescrever pela Memed sem sair da tela")), c.offered)
            << tips.join(u',').toStdString();
        EXPECT_TRUE(tips.contains(QStringLiteral("Livre|Escrever do jeito que você quiser")));
        EXPECT_EQ(composer()->modes()->mode(), c.mode);
        // Without this, the "loading" round would find an earlier round's request and stop waiting
        // before its own was sent.
        service().clearRequests();
    }
}

// With the AI assistant in the composer, the composer takes the whole width, however wide the window.
TEST_F(ComposerModesTest, TheAssistantModesShowTheComposerAloneAtAnyWidth)
{
    const struct
    {
        const char* kind;
        const char* bar;
    } cases[] = { { "prescricao", "prescriptionModeSwitch" }, { "laudo", "reportModeSwitch" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        open(c.kind);
        // Fixes the starting point: with both parts side by side first, the change to the
        // assistant arrangement can only come from the segment chosen next.
        ASSERT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::wideCreate);
        ASSERT_TRUE(chooseSegment(c.bar, QStringLiteral("Assistido")));
        settleLayouts();
        EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::assistant);
        EXPECT_FALSE(panel->library()->isVisible());
        EXPECT_TRUE(panel->composer()->isVisible());
        // Narrow, no "Modelos" tab leads to the library either.
        resizeWindow(899, 700);
        settleLayouts();
        // 899 is a width where tabs could be expected, so the arrangement must be seen to hold
        // here as well as at 1366.
        EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::assistant);
        EXPECT_FALSE(panel->narrowTabs()->isVisible());
        EXPECT_FALSE(panel->library()->isVisible());
        EXPECT_TRUE(panel->composer()->isVisible());
        grabToPng(&window(), QStringLiteral("documents_%1_assistant_899").arg(c.kind));
        resizeWindow(1366, 768);
        settleLayouts();
        // Leaving the assistant must bring the library back, which shows that the arrangement
        // follows the mode and is not fixed once entered.
        ASSERT_TRUE(chooseSegment(c.bar, QStringLiteral("Livre")));
        settleLayouts();
        EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::wideCreate);
        EXPECT_TRUE(panel->library()->isVisible());
    }
}

// On a short window the composer scrolls and its body is 380 high, whatever the mode shows in it; on a tall one
// the body takes the height left between the fields and the buttons.
TEST_F(ComposerModesTest, AShortComposerHoldsItsBodyAt380InEveryMode)
{
    // "dieta" has no switch, so its bar and mode are null and the steps that choose a segment are
    // skipped.
    const struct
    {
        const char* kind;
        const char* bar;
        const char* mode;
    } cases[] = { { "prescricao", "prescriptionModeSwitch", "Livre" },
        { "prescricao", "prescriptionModeSwitch", "Tópico" }, { "prescricao", "prescriptionModeSwitch", "Assistido" },
        { "laudo", "reportModeSwitch", "Assistido" }, { "dieta", nullptr, nullptr } };
    for (const auto& c : cases) {
        // The null check is needed because building a std::string from a null pointer is
        // undefined.
        SCOPED_TRACE(std::string(c.kind) + " " + (c.mode ? c.mode : ""));
        resizeWindow(1366, 768);
        open(c.kind);
        if (c.bar)
            ASSERT_TRUE(chooseSegment(c.bar, QString::fromUtf8(c.mode)));
        // The window shrinks only after the mode is chosen, so the switch is clicked at full size
        // and the body is measured with that mode's content in it.
        resizeWindow(1366, 480);
        settleLayouts();
        // Guards the case itself: 520 is the composer height that parts the two behaviours, so the
        // 380 below means something only under it.
        ASSERT_LT(composer()->height(), 520);
        EXPECT_EQ(composer()->bodyArea()->height(), 380);
        grabToPng(&window(), QStringLiteral("documents_short_%1_%2").arg(c.kind, c.mode ? c.mode : "livre"));
        resizeWindow(1366, 1000);
        settleLayouts();
        ASSERT_GE(composer()->height(), 520);
        EXPECT_GT(composer()->bodyArea()->height(), 380) << "the body takes the height left";
        // Modes are remembered between panels, so going back to "Livre" lets the next round open
        // without this round's choice.
        if (c.bar)
            ASSERT_TRUE(chooseSegment(c.bar, QStringLiteral("Livre")));
    }
    resizeWindow(1366, 768);
}

// A wide prescription composer puts its mode switch at the left of the title, in one row; a narrow one, and "Memed"
// (which has no title), give the switch a row of its own above.
TEST_F(ComposerModesTest, TheModeSwitchSharesTheTitleRowOnlyWhenWide)
{
    open("prescricao");
    auto* bar = composer()->findChild<AppSegmentedBar*>(QStringLiteral("prescriptionModeSwitch"));
    auto* title = composer()->findChild<QWidget*>(QStringLiteral("documentTitleField"));
    // Both boxes are mapped into the composer so that they can be compared whatever their parents
    // are. The bar must end left of the title and reach below its top edge: a bar 40 high at y 0
    // has its bottom at 39, so over a title starting at 48 it does not count as the same row.
    const auto sameRow = [&] {
        const QRect barBox(bar->mapTo(composer(), QPoint(0, 0)), bar->size());
        const QRect titleBox(title->mapTo(composer(), QPoint(0, 0)), title->size());
        return barBox.right() < titleBox.left() && barBox.bottom() > titleBox.top();
    };
    // The shared row needs a composer at least 700 wide, so this fails first if the window stops
    // giving that much.
    ASSERT_GE(composer()->width(), 700);
    EXPECT_TRUE(sameRow());
    grabToPng(&window(), "documents_prescription_switch_beside_title");

    // The library beside it leaves the composer less than 700 wide.
    resizeWindow(1024, 768);
    settleLayouts();
    ASSERT_TRUE(composer()->isVisible());
    ASSERT_LT(composer()->width(), 700);
    EXPECT_TRUE(bar->isVisible());
    // The first y under the bar must lie above the title's top, which means two separate rows with
    // a gap between them.
    EXPECT_LT(bar->mapTo(composer(), QPoint(0, bar->height())).y(), title->mapTo(composer(), QPoint(0, 0)).y());
    resizeWindow(1366, 768);
    settleLayouts();
    // Widening again must bring back the shared row, so the move to a separate row is not final.
    EXPECT_TRUE(sameRow());
}
