// What the documents tab's prescription editor puts around the composer: the allergy alert, the recent
// prescriptions, the assistant and the Memed view, against the demo patient allergic to dipirona.

#include "core/async/while_alive.h"
#include "core/desktop/desktop_service.h"
#include "core/state/value_notifier.h"
#include "core/time/app_clock.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/documents/prescription_medications_composer.h"
#include "features/prescriptions/memed_prescription_view.h"
#include "features/prescriptions/prescription_allergy_alert.h"
#include "features/prescriptions/prescription_assistant_panel.h"
#include "features/prescriptions/recent_prescriptions_dialog.h"

#include "manual_clock.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the widgets around the prescription composer in a shown window, against a fake service
// whose recorded requests prove what was asked. For the allergy alert, a field change in the
// shared controller raises a counter, the counter starts a delay on a hand-moved clock, and only
// then are the written names read and sent. The recent prescriptions dialog, the assistant panel
// and the Memed view are opened on their own. A test swaps the service's answer before the step
// that will ask for it, then waits on the event loop, since answers arrive on later turns.
class PrescriptionComposerPiecesTest : public ScreenTest
{
protected:
    // The base sets up the scope first. The clock and the desktop are then replaced before a
    // widget is built, so the alert's delay follows the manual clock and an opened address is
    // recorded instead of reaching a browser.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        resizeWindow(1366, 768);
        session();
    }

    // The editor's prescription text: the names of the written lines, one a line.
    QString writtenNames() const
    {
        // Names are trimmed and keep the order of the written lines: "Dipirona" and "Novalgina"
        // give "Dipirona\nNovalgina". With no written line the result is an empty string.
        QStringList names;
        for (const MedicationDraft* draft : controller.written())
            names.append(draft->text(MedicationField::name).trimmed());
        return names.join(u'\n');
    }

    // Puts the composer and the alert in one column and joins them through `edits` and
    // `writtenNames()`, since the alert is not given the controller. The host is the parent of
    // both, so the returned pointer is only borrowed.
    PrescriptionAllergyAlert* openAlert()
    {
        auto* host = show(new QWidget);
        auto* column = new QVBoxLayout(host);
        // The constructor already makes the host its parent, which is why the next line can find
        // it by type and give it the column's spare room.
        new PrescriptionMedicationsComposer(&controller, host);
        column->addWidget(host->findChild<PrescriptionMedicationsComposer*>(), 1);
        // The number itself means nothing; it changes on each field edit so that the notifier has
        // something new to tell the alert.
        controller.addFieldListener([this] { edits.setValue(edits.value().value_or(0) + 1); });
        // The alert gets a function, not a text, so it reads the names when the check is due. Of
        // "Di" and then "Dipirona" only the second is sent.
        auto* alert = new PrescriptionAllergyAlert(
            QStringLiteral("1"), &edits, [this] { return writtenNames(); }, host);
        column->addWidget(alert);
        return alert;
    }

    // Reads the record again at each call and counts from the start of the test, so the expected
    // sizes below add up: 1, then 2, then 3.
    std::vector<RecordedRequest> checks()
    {
        return service().requestsTo("POST", "/v1/patients/1/prescriptions/allergy-check");
    }

    // Moved by hand with `advance()`, so the delay before a check takes no real waiting.
    ManualClock clock;
    // Keeps what was opened in `opened`, whose size shows whether an address was let through.
    RecordingDesktopService desktop;
    // Shared by the composer, the alert's text and the assistant panel, so a line written by one
    // is seen by the others.
    PrescriptionMedicationsController controller;
    // Tells the alert that something was edited, not what.
    ValueNotifier<int> edits { 0 };
};

// One alert goes through its states in turn: nothing written, a hit, a failed check, a retry that
// finds a hit, and an emptied prescription. The requests add up to 0, 1, 2, 3 and still 3.
TEST_F(PrescriptionComposerPiecesTest, TheAllergyAlertWarnsOfDipironaAndNeverReadsAFailureAsNoAllergy)
{
    PrescriptionAllergyAlert* alert = openAlert();
    clock.advance(std::chrono::milliseconds(800));
    EXPECT_TRUE(checks().empty()) << "an empty prescription is not checked";
    EXPECT_FALSE(alert->isVisible());

    // Two edits with no time between them: the single request expected below shows that they share
    // one check.
    controller.current()->setText(MedicationField::name, QStringLiteral("Di"));
    controller.current()->setText(MedicationField::name, QStringLiteral("Dipirona"));
    // 600 ms is still inside the delay, and the 200 ms added next bring it to 800, where the check
    // must have gone. Together the two steps bracket the delay.
    clock.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(checks().empty()) << "still typing";
    clock.advance(std::chrono::milliseconds(200));
    ASSERT_TRUE(waitUntil([this] { return checks().size() == 1; }));
    EXPECT_EQ(checks().front().json().toObject().value("text"), "Dipirona");
    ASSERT_TRUE(waitUntil([alert] { return alert->isVisible(); }));
    EXPECT_TRUE(shows(alert, "Paciente com alergia registrada"));
    // The name found and the allergy differ only in case, so no "(contém …)" follows the name.
    EXPECT_EQ(alert->message()->text(), "A receita tem Dipirona. Confira a alergia na ficha antes de gerar.");
    grabToPng(alert->window(), "allergy_alert");

    // Set before the next edit, so the check that edit starts is the one to fail.
    service().replace("POST", "/v1/patients/{id}/prescriptions/allergy-check", FakeAnswer::json(QJsonObject {}, 503));
    // The new line becomes the current one and the first stays written, so the next check covers
    // both names.
    controller.add();
    controller.current()->setText(MedicationField::name, QStringLiteral("Novalgina"));
    clock.advance(std::chrono::milliseconds(800));
    // A failure is a state of its own with the alert still shown. Were it treated like an empty
    // list of hits, the alert would hide and read as no allergy.
    ASSERT_TRUE(waitUntil([alert] { return alert->checkFailed(); }));
    EXPECT_TRUE(shows(alert, "Não foi possível verificar alergias"));
    EXPECT_TRUE(alert->retryButton()->isVisible());
    grabToPng(alert->window(), "allergy_alert_failed");

    // Here the name found is not the allergy's own word: the service ties "Novalgina" to dipirona.
    service().replace("POST", "/v1/patients/{id}/prescriptions/allergy-check",
        FakeAnswer::json(QJsonObject {
            { "hits", QJsonArray { QJsonObject { { "found", "Novalgina" }, { "allergy", "dipirona" } } } } }));
    // The clock is not moved after this click, so the retry has to go at once, without the typing
    // delay.
    alert->retryButton()->click();
    ASSERT_TRUE(waitUntil([alert] { return !alert->checkFailed() && alert->hits().size() == 1; }));
    // The first hit, the failure and the retry.
    EXPECT_EQ(checks().size(), 3u);
    EXPECT_EQ(checks().back().json().toObject().value("text"), "Dipirona\nNovalgina");

    controller.clear();
    // Called directly, so a check is due whether or not `clear()` reaches the field listeners.
    alert->schedule();
    clock.advance(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitUntil([alert] { return !alert->isVisible(); }));
    EXPECT_EQ(checks().size(), 3u) << "under three letters nothing is asked";
}

// An alert that skips a text it has already asked about must not count a failed check as asked.
// The text is "Dipirona" both times, and still a second request has to go.
TEST_F(PrescriptionComposerPiecesTest, TheAllergyCheckAfterAFailureRunsAgainOnTheNextEdit)
{
    PrescriptionAllergyAlert* alert = openAlert();
    // No status comes back at all here, unlike the 503 of the test before; both must end in
    // `checkFailed()`.
    service().replace("POST", "/v1/patients/{id}/prescriptions/allergy-check", FakeAnswer::dropped());
    controller.current()->setText(MedicationField::name, QStringLiteral("Dipirona"));
    clock.advance(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitUntil([alert] { return alert->checkFailed(); }));
    service().replace("POST", "/v1/patients/{id}/prescriptions/allergy-check",
        FakeAnswer::json(QJsonObject { { "hits", QJsonArray() } }));
    // The dosage is not part of `writtenNames()`, so this edit raises the counter and leaves the
    // checked text as it was.
    controller.current()->setText(MedicationField::dosage, QStringLiteral("500mg"));
    clock.advance(std::chrono::milliseconds(800));
    ASSERT_TRUE(waitUntil([this] { return checks().size() == 2; })) << "the same text, checked again";
    // With the failure gone and no hits there is nothing to warn of, so the alert hides.
    ASSERT_TRUE(waitUntil([alert] { return !alert->checkFailed() && !alert->isVisible(); }));
}

// Twenty-five records come from the service and ten rows are shown in the order given, so row n
// holds id n. Rows 1 and 3 are changed to cover a blank text and one built from medications.
TEST_F(PrescriptionComposerPiecesTest, RecentPrescriptionsListTheLastTenAndGiveTheOneChosen)
{
    QJsonArray prescriptions;
    for (int i = 0; i < 25; ++i)
        prescriptions.append(QJsonObject { { "id", i }, { "instructions", QStringLiteral("Receita %1").arg(i) } });
    // Only spaces and no medications: the row has nothing to carry into the editor, so it can be
    // seen but not chosen.
    prescriptions.replace(1, QJsonObject { { "id", 1 }, { "instructions", "   " } });
    const auto medication = [](const char* name) { return QJsonObject { { "name", name }, { "dosage", "1 cp" } }; };
    // Has no instructions, so its text is built from the medications, one line for each.
    prescriptions.replace(3,
        QJsonObject { { "id", 3 },
            { "medications",
                QJsonArray { medication("Dipirona"), medication("Amoxicilina"), medication("Ibuprofeno") } } });
    service().replace(
        "GET", "/v1/patients/{id}/prescriptions", FakeAnswer::json(QJsonObject { { "prescriptions", prescriptions } }));
    // The outer optional says whether the dialog has answered, the inner one whether it gave a
    // prescription. A single optional could not tell "no answer yet" from "closed without a
    // choice".
    std::optional<std::optional<QJsonObject>> chosen;
    whileAlive(&window(), RecentPrescriptionsDialog::show(&window(), QStringLiteral("1")),
        [&chosen](std::optional<QJsonObject> value) { chosen = value; });
    RecentPrescriptionsDialog* dialog = nullptr;
    // The condition also stores the dialog it finds, so `dialog` may be used only after this wait
    // has succeeded.
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = visibleDialog<RecentPrescriptionsDialog>()) && !dialog->isLoading(); }));
    EXPECT_EQ(dialog->items().size(), 10);
    // The rows show on the next pass of the event loop, after loading ends.
    EXPECT_TRUE(waitUntil([dialog] { return shows(dialog, "Receita sem texto"); }));
    grabToPng(dialog, "recent_prescriptions");
    const auto rows = dialog->findChildren<QWidget*>("recentPrescriptionRow");
    // An ASSERT rather than an EXPECT, because the rows are taken by index below.
    ASSERT_EQ(rows.size(), 10);
    // Three medications are three lines: the row shows two, the second ending in "…", the rest as a tooltip.
    const auto* threeLines = rows.at(3)->findChild<ElidedLabel*>("recentPrescriptionText");
    ASSERT_NE(threeLines, nullptr);
    EXPECT_LE(threeLines->height(), 2 * threeLines->fontMetrics().height());
    EXPECT_EQ(threeLines->toolTip(), "Dipirona: 1 cp\nAmoxicilina: 1 cp\nIbuprofeno: 1 cp");
    // Row 1 is the blank one. The dialog has to stay open after this click, as the next one lands
    // on another of its rows.
    QTest::mouseClick(rows.at(1), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(chosen) << "a prescription without text cannot be chosen";
    QTest::mouseClick(rows.at(2), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
    ASSERT_TRUE(chosen->has_value());
    EXPECT_EQ((*chosen)->value("instructions"), "Receita 2");
}

// Tab goes from row to row, past one that cannot be chosen; Enter chooses.
TEST_F(PrescriptionComposerPiecesTest, ARecentPrescriptionIsChosenFromTheKeyboard)
{
    // The blank record stands in the middle, so one Tab from the first row must land on the third.
    const QJsonArray prescriptions { QJsonObject { { "id", 1 }, { "instructions", "Receita 1" } },
        QJsonObject { { "id", 2 }, { "instructions", " " } },
        QJsonObject { { "id", 3 }, { "instructions", "Receita 3" } } };
    service().replace(
        "GET", "/v1/patients/{id}/prescriptions", FakeAnswer::json(QJsonObject { { "prescriptions", prescriptions } }));
    std::optional<std::optional<QJsonObject>> chosen;
    whileAlive(&window(), RecentPrescriptionsDialog::show(&window(), QStringLiteral("1")),
        [&chosen](std::optional<QJsonObject> value) { chosen = value; });
    RecentPrescriptionsDialog* dialog = nullptr;
    // Waits for the rows as well as for the end of loading, because they are made on a later turn
    // and are taken by index below.
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = visibleDialog<RecentPrescriptionsDialog>()) && !dialog->isLoading()
            && dialog->findChildren<QWidget*>("recentPrescriptionRow").size() == 3;
    }));
    const auto rows = dialog->findChildren<QWidget*>("recentPrescriptionRow");
    // Focus is placed by hand and checked first; otherwise a Tab that went elsewhere would look
    // like a fault in the order of the rows.
    rows.first()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(rows.first()->hasFocus());
    QTest::keyClick(rows.first(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), rows.at(2)) << "the row without text is passed by";
    // Sent to whatever holds the focus, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return chosen.has_value(); }));
    ASSERT_TRUE(chosen->has_value());
    EXPECT_EQ((*chosen)->value("instructions"), "Receita 3");
}

// A failed load and an empty history must read differently: the first offers another try, the
// second says that there is no earlier prescription.
TEST_F(PrescriptionComposerPiecesTest, RecentPrescriptionsSayAFailureAndTryAgain)
{
    // In place before the dialog is shown, since showing it starts the load.
    service().replace("GET", "/v1/patients/{id}/prescriptions", FakeAnswer::json(QJsonObject {}, 500));
    whileAlive(
        &window(), RecentPrescriptionsDialog::show(&window(), QStringLiteral("1")), [](std::optional<QJsonObject>) {});
    RecentPrescriptionsDialog* dialog = nullptr;
    ASSERT_TRUE(
        waitUntil([&] { return (dialog = visibleDialog<RecentPrescriptionsDialog>()) && !dialog->isLoading(); }));
    EXPECT_TRUE(shows(dialog, "Não foi possível carregar as receitas anteriores."));
    // Swapped before the click, so the second try meets the empty list.
    service().replace(
        "GET", "/v1/patients/{id}/prescriptions", FakeAnswer::json(QJsonObject { { "prescriptions", QJsonArray() } }));
    ASSERT_TRUE(click(dialog, "Tentar de novo"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Este paciente ainda não tem receita anterior."); }));
    // Nothing was chosen to close the dialog, so it is closed here.
    dialog->reject();
}

// Follows a suggestion from the service's answer to the prescription: the question goes out with
// the earlier turns and the lines already written, two of the suggestions are ticked, and they are
// added to the controller once.
TEST_F(PrescriptionComposerPiecesTest, TheAssistantsSuggestionsAreTickedAndCarriedIntoThePrescription)
{
    // Given a controller and no functions, the panel asks as kind "prescription". The report panel
    // further down gets a null controller and two functions instead.
    auto* panel = show(new PrescriptionAssistantPanel({ QStringLiteral("1"), &controller, {}, {}, false }));
    panel->setFixedSize(560, 640);
    // The two messages are an earlier question and its answer. Asking before they are back would
    // send a shorter history than the three messages expected below.
    ASSERT_TRUE(waitUntil([panel] { return panel->conversation().size() == 2; })) << "the kept turn comes back";
    EXPECT_EQ(panel->prompts().size(), 2);
    controller.current()->setText(MedicationField::name, QStringLiteral("Omeprazol"));
    // The spaces around the question are there to be trimmed; the message sent is checked without
    // them.
    panel->ask(QStringLiteral("  Receita para dor nas costas "));
    // The two kept messages, the new question and its answer.
    ASSERT_TRUE(waitUntil([panel] { return !panel->isBusy() && panel->conversation().size() == 4; }));
    const QJsonObject body
        = service().requestsTo("POST", "/v1/patients/1/prescriptions/assistant").front().json().toObject();
    EXPECT_EQ(body.value("kind"), "prescription");
    // This key belongs to reports; a prescription sends its written lines as `current`.
    EXPECT_FALSE(body.contains("current_text"));
    EXPECT_EQ(body.value("current").toArray().first().toObject().value("name"), "Omeprazol");
    const QJsonArray messages = body.value("messages").toArray();
    // The two kept messages and the question just asked.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages.last().toObject().value("content"), "Receita para dor nas costas");
    // An earlier answer is sent with the names it suggested added to its text, since the history
    // holds only text.
    EXPECT_TRUE(messages.at(1).toObject().value("content").toString().endsWith(u"(Sugestões: Paracetamol)"));

    const auto boxes = panel->findChildren<QCheckBox*>("assistantSuggestion");
    ASSERT_EQ(boxes.size(), 3);
    boxes.at(1)->click();
    ASSERT_TRUE(waitUntil([panel] { return panel->conversation().at(3).selected.size() == 1; }));
    // Looked up again instead of taken from `boxes`, so no pointer from before the first tick is
    // used.
    panel->findChildren<QCheckBox*>("assistantSuggestion").at(2)->click();
    // The label counts the ticked suggestions not yet carried, and waiting for "2" proves that
    // both ticks were taken in.
    ASSERT_TRUE(waitUntil([panel] { return button(panel, "Levar 2 para a receita") != nullptr; }));
    EXPECT_EQ(button(panel, "Levar 2 para a receita")->property("variant").toString(), u"tonal");
    grabToPng(panel, "prescription_assistant");
    ASSERT_TRUE(click(panel, "Levar 2 para a receita"));
    QStringList names;
    for (const MedicationDraft* draft : controller.written())
        names.append(draft->text(MedicationField::name));
    // The suggestions go after the line already written, which is neither replaced nor moved.
    EXPECT_EQ(names, (QStringList { "Omeprazol", "Ibuprofeno", "Ciclobenzaprina" }));
    // Both ticked suggestions are now taken, so the count is back to zero and the button asks for
    // a tick again.
    EXPECT_NE(button(panel, "Marque o que vai para a receita"), nullptr);
    // A suggestion already carried cannot be ticked again, which keeps it from entering the
    // prescription twice.
    EXPECT_FALSE(panel->findChildren<QCheckBox*>("assistantSuggestion").at(1)->isEnabled());

    ASSERT_TRUE(click(panel, "Nova conversa"));
    EXPECT_TRUE(panel->conversation().isEmpty());
}

// A question that fails leaves no trace in the conversation: the two kept messages stay, and the
// text returns to the field to be sent again.
TEST_F(PrescriptionComposerPiecesTest, AFailedQuestionGoesBackToTheField)
{
    auto* panel = show(new PrescriptionAssistantPanel({ QStringLiteral("1"), &controller, {}, {}, false }));
    ASSERT_TRUE(waitUntil([panel] { return panel->conversation().size() == 2; }));
    // The 200 ms hold the answer back long enough for the busy state to be seen right after
    // `ask()`.
    service().replace("POST", "/v1/patients/{id}/prescriptions/assistant",
        FakeAnswer::json(QJsonObject {}, 500).after(std::chrono::milliseconds(200)));
    auto* askButton = panel->findChild<QPushButton*>(QStringLiteral("assistantAsk"));
    ASSERT_NE(askButton, nullptr);
    EXPECT_EQ(askButton->toolTip(), QStringLiteral("Perguntar"));
    EXPECT_EQ(askButton->property("variant"), QStringLiteral("filled")) << "a filled button of the wand alone";
    EXPECT_TRUE(askButton->text().isEmpty());
    panel->input()->setPlainText(QStringLiteral("Antibiótico"));
    // Without an argument `ask()` takes the field's text, unlike the calls that pass the question.
    panel->ask();
    // While the question travels the wand turns into a spinner and nothing more can be asked.
    EXPECT_TRUE(askButton->findChild<BusyButtonIcon*>()->isBusy());
    EXPECT_FALSE(askButton->isEnabled());
    ASSERT_TRUE(waitUntil([panel] { return !panel->isBusy(); }));
    EXPECT_FALSE(askButton->findChild<BusyButtonIcon*>()->isBusy());
    EXPECT_EQ(panel->conversation().size(), 2);
    EXPECT_EQ(panel->input()->toPlainText(), "Antibiótico");
    // The 500 carries no message of its own, so the general text for a server error is shown.
    EXPECT_EQ(panel->error(), "Erro no servidor. Tente novamente em instantes.");
    // Only spaces count as no question, so the number of requests stays at one.
    panel->input()->setPlainText(QStringLiteral("   "));
    panel->ask();
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/prescriptions/assistant").size(), 1u);
}

// A ready prompt is asked without taking the words being typed in the field, and a failure does not write over them.
TEST_F(PrescriptionComposerPiecesTest, AReadyPromptLeavesTheTypedQuestionInTheField)
{
    auto* panel = show(new PrescriptionAssistantPanel({ QStringLiteral("1"), &controller, {}, {}, false }));
    // The prompts are waited for as well as the kept turn, because the first of them is read two
    // lines below.
    ASSERT_TRUE(waitUntil([panel] { return panel->conversation().size() == 2 && !panel->prompts().isEmpty(); }));
    service().replace("POST", "/v1/patients/{id}/prescriptions/assistant", FakeAnswer::json(QJsonObject {}, 500));
    const QString prompt = panel->prompts().first();
    QAbstractButton* chip = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (chip = button(panel, prompt)) != nullptr && chip->isVisible(); }));
    panel->input()->setPlainText(QStringLiteral("Receita para enxaqueca"));
    chip->click();
    // Read straight after the click, before an answer can come: asking the prompt has not cleared
    // the field.
    EXPECT_EQ(panel->input()->toPlainText(), "Receita para enxaqueca");
    ASSERT_TRUE(waitUntil([panel] { return !panel->isBusy(); }));
    EXPECT_EQ(panel->conversation().size(), 2);
    EXPECT_EQ(panel->input()->toPlainText(), "Receita para enxaqueca");
    EXPECT_FALSE(panel->error().isEmpty());

    // With nothing typed, the failed prompt comes back into the field to be asked again.
    panel->input()->clear();
    // The chip is looked up again, and must be enabled, before it is pressed a second time.
    ASSERT_TRUE(waitUntil([&] { return (chip = button(panel, prompt)) != nullptr && chip->isEnabled(); }));
    chip->click();
    ASSERT_TRUE(waitUntil([panel] { return !panel->isBusy(); }));
    EXPECT_EQ(panel->input()->toPlainText(), prompt);
    const auto sent = service().requestsTo("POST", "/v1/patients/1/prescriptions/assistant");
    ASSERT_EQ(sent.size(), 2u);
    // The first request asked the prompt, although other words stood in the field at the time.
    EXPECT_EQ(sent.front().json().toObject().value("messages").toArray().last().toObject().value("content"), prompt);
}

// The report form of the panel: the present text comes from one function and the answer leaves
// through the other, with no medications involved.
TEST_F(PrescriptionComposerPiecesTest, AReportAssistantInsertsItsText)
{
    QString inserted;
    auto* panel = show(new PrescriptionAssistantPanel({ QStringLiteral("1"), nullptr,
        [&inserted](const QString& text) { inserted = text; }, [] { return QStringLiteral("Laudo atual"); }, false }));
    EXPECT_EQ(panel->kind(), AssistantKind::report);
    panel->ask(QStringLiteral("Um laudo"));
    // The question and its answer.
    ASSERT_TRUE(waitUntil([panel] { return panel->conversation().size() == 2; }));
    const QJsonObject body
        = service().requestsTo("POST", "/v1/patients/1/prescriptions/assistant").front().json().toObject();
    EXPECT_EQ(body.value("current_text"), "Laudo atual");
    // `toArray()` also gives an empty array for a missing key, so this holds whether `current` is
    // sent empty or left out.
    EXPECT_TRUE(body.value("current").toArray().isEmpty());
    EXPECT_EQ(button(panel, "Inserir no laudo")->property("variant").toString(), u"tonal");
    ASSERT_TRUE(click(panel, "Inserir no laudo"));
    EXPECT_TRUE(inserted.startsWith(u"Paciente em acompanhamento"));
    // The button's new label marks the text as already inserted.
    EXPECT_NE(button(panel, "No laudo"), nullptr);
}

// An https address opens as often as asked. One with another scheme is refused with a notice and
// does not reach the desktop service.
TEST_F(PrescriptionComposerPiecesTest, TheMemedViewOpensOnlyTheServicesAddresses)
{
    // The empty second argument means that no one waits to hear that the prescription is done, so
    // the done button stays disabled.
    auto* view = show(new MemedPrescriptionView(QStringLiteral("https://memed.oravela.dev/prescricao/nova"), {}));
    EXPECT_FALSE(view->doneButton()->isEnabled()) << "nothing to tell without a host";
    const auto* icon = view->findChild<QLabel*>(QStringLiteral("memedBrowserIcon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->property("icon").toString(), u"public") << "a browser (globe) mark above the text";
    EXPECT_EQ(view->openButton()->text(), u"Abrir no navegador");
    grabToPng(view, QStringLiteral("memed_prescription_view"));
    view->openButton()->click();
    // Pressed twice on purpose: opening once must not use up the button.
    view->openButton()->click();
    EXPECT_EQ(desktop.opened.size(), 2);

    bool done = false;
    auto* unsafe = show(new MemedPrescriptionView(QStringLiteral("javascript:alert(1)"), [&done] { done = true; }));
    unsafe->openButton()->click();
    // Still the two openings of the first view, so the script address added none.
    EXPECT_EQ(desktop.opened.size(), 2);
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Não foi possível abrir este endereço no navegador."); }));
    // The done button does not depend on the address having opened.
    unsafe->doneButton()->click();
    EXPECT_TRUE(done);
}

} // namespace
