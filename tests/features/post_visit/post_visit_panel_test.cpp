/*
 * Drives the panel shown after a consultation against a fake service: signing, sending, editing
 * and deleting prescriptions, approving a quote, sending a contract, and following a record still
 * being prepared. A test first lays down the service's answers and the replies of modal dialogs,
 * then presses buttons by their visible text and waits for a notice, a card or a request. The
 * recorded requests then tell what was really sent and how often. Replies, faults and the
 * hand-moved clock must be in place before the press that uses them. Two tests at the end build
 * button rows without the panel.
 */
#include "core/api/error_texts.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "features/documents/local_a1_sign_dialog.h"
#include "features/medical_records/medical_record_signals.h"
#include "features/patient_documents/channel_send_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"
#include "features/post_visit/post_visit_hosts.h"
#include "features/post_visit/post_visit_panel.h"
#include "features/post_visit/post_visit_ready_hint.h"
#include "features/post_visit/widgets/post_visit_action_rows.h"
#include "features/post_visit/widgets/post_visit_panel_view.h"
#include "features/treatment_plans/treatment_plan_approval.h"

#include "../recording/recording_bench.h"
#include "answered.h"
#include "cut_texts.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Opens the panel on a seeded consultation and finds its cards again after each redraw. Card
// pointers are short-lived here: an answer makes the panel draw a new view, so tests look a card
// up just before they use it.
class PostVisitPanelTest : public ScreenTest
{
protected:
    // The bench goes into the scope first, so that whatever the base's setup and the session read
    // from the scope already finds the bench's clock.
    void SetUp() override
    {
        bench.install(scope());
        ScreenTest::SetUp();
        session();
        resizeWindow(1024, 700);
    }
    // A test can end with a dialog still open, for instance after a failed assertion. It is closed
    // by force, and a few turns of the event loop let what the closing has queued run before the
    // base takes the rest down.
    void TearDown() override
    {
        if (auto* dialog = visibleDialog<AppDialog>())
            dialog->forceReject();
        for (int i = 0; i < 3; ++i)
            detail::processEventsOrSleep();
        ScreenTest::TearDown();
    }

    // Waits for both the record and some drawn text, since the record can be there a turn before
    // its view. A panel that never gets that far is reported and still returned, because ASSERT
    // cannot be used in a function that returns a value. The callback counts how often the panel
    // asked to be left.
    PostVisitPanel* open(const QString& sessionId, const QString& patientId = QStringLiteral("1"))
    {
        auto* panel = static_cast<PostVisitPanel*>(show(createPostVisitPanel(
            patientId, sessionId, [this] { ++left; }, nullptr)));
        EXPECT_TRUE(waitUntil([panel] { return panel->record().has_value() && !shownTexts(panel).isEmpty(); }));
        return panel;
    }
    // The panel draws itself again after each answer; the views it left wait hidden for their deletion.
    static QWidget* visibleNamed(QWidget* root, const QString& name)
    {
        // isVisible is true only when the parents are shown too, so cards inside a view that was
        // hidden whole are passed over as well.
        for (auto* candidate : root->findChildren<QWidget*>(name))
            if (candidate->isVisible())
                return candidate;
        return nullptr;
    }
    // Waits for the card: after an answer the panel's new view shows on a later turn.
    static bool clickOnCard(QWidget* panel, const QString& name, const QString& text)
    {
        // The predicate stores the card at each try, so the click goes to the card that was seen
        // with the button and not to one from an earlier view. False means the button never came.
        QWidget* card = nullptr;
        if (!waitUntil([&] { return button(card = visibleNamed(panel, name), text) != nullptr; }))
            return false;
        return click(card, text);
    }
    // Finds a card by the prescription it carries, since all of them share one object name. Gives
    // nullptr while the panel has no visible card for that id, which tests use to wait for a card
    // to come or go.
    QWidget* prescriptionCard(QWidget* panel, const QString& id)
    {
        for (auto* card : panel->findChildren<QWidget*>("postVisitCard"))
            if (card->property("prescriptionId").toString() == id && card->isVisible())
                return card;
        return nullptr;
    }
    // The start of the paths for patient 2's prescriptions; tests append the id and the action, as
    // in "5962/send".
    const QString prescriptions = QStringLiteral("/v1/patients/2/prescriptions/");

    RecordingBench bench;
    int left = 0;
};

} // namespace

TEST_F(PostVisitPanelTest, SignsEveryPrescriptionAndSendsThem)
{
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return shows(panel, "Receitas"); }));
    settleLayouts();
    grabToPng(panel, "post_visit_ready_1024");
    // A card ends with its one row of buttons: the narrow row it does not show takes no room.
    QWidget* card = prescriptionCard(panel, "5961");
    ASSERT_TRUE(card);
    QAbstractButton* sign = button(card, "Assinar e enviar");
    ASSERT_TRUE(sign && sign->isVisible());
    // Maps the button's lower edge into the card's coordinates and measures what is left beneath
    // it. A card 200 high whose button ends at 180 leaves 20, within the 24 allowed; a hidden
    // second row still taking up room would exceed it.
    EXPECT_LE(card->height() - sign->mapTo(card, QPoint(0, sign->height())).y(), 24);
    // Replies are queued under the key of the dialog they are for and have to be there before the
    // press: the flow asks for the signature first and the channel after it. One signature reply
    // serves both prescriptions.
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    answers().answerNext(ChannelSendDialog::dialogKey,
        QVariant::fromValue(ConfigureSendResult {
            .email = QStringLiteral("maria@exemplo.com"), .message = QStringLiteral("Suas receitas") }));
    // One press runs the whole chain: sign each prescription, ask where to send, send each one,
    // and tell it in a single notice.
    ASSERT_TRUE(click(panel, "Assinar todas as receitas e enviar"));
    const bool sentBoth = waitUntil([&] { return notices().contains("Receitas assinadas e enviadas."); });
    ASSERT_TRUE(sentBoth) << notices().join(" | ").toStdString();
    EXPECT_EQ(service().requestsTo("POST", prescriptions + "5961/sign-local").size(), 1u);
    EXPECT_EQ(service().requestsTo("POST", prescriptions + "5962/sign-local").size(), 1u);
    const auto sent = service().requestsTo("POST", prescriptions + "5962/send");
    ASSERT_EQ(sent.size(), 1u);
    // The reply carried an e-mail address but named no channel; the request's channel follows from
    // the address that was filled in.
    EXPECT_EQ(sent.front().json().toObject().value("channel").toString(), "email");
    // The notice can come before the panel has read its record again, so the check for the missing
    // button also waits for the panel to be idle.
    ASSERT_TRUE(
        waitUntil([&] { return button(panel, "Assinar todas as receitas e enviar") == nullptr && !panel->isBusy(); }));
    // A signed one is not offered for signing again (the history it would open is not in the program).
    ASSERT_TRUE(waitUntil([&] { return prescriptionCard(panel, "5961") != nullptr; }));
    EXPECT_EQ(button(prescriptionCard(panel, "5961"), "Assinar e enviar"), nullptr);
}

// A send refused part of the way keeps the form open with the service's words; pressing again sends only what
// the service did not take, and the form closes with the panel's notice.
TEST_F(PostVisitPanelTest, ARefusedSendKeepsTheFormAndTheRetrySendsOnlyWhatWasLeft)
{
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return shows(panel, "Receitas"); }));
    // Only the second prescription is refused. The first goes through with the service's usual
    // answer, which leaves the send half done.
    service().replace("POST", prescriptions + "5962/send",
        FakeAnswer::json(QJsonObject { { "message", "Servidor de e-mail indisponível." } }, 422));
    // Only the signature is answered from the queue. The send dialog has no reply waiting, so it
    // opens for real and can be filled in by hand.
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(panel, "Assinar todas as receitas e enviar"));
    ChannelSendDialog* found = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (found = visibleDialog<ChannelSendDialog>()) != nullptr; }));
    // The dialog may be deleted once it closes, and the QPointer then turns null instead of
    // dangling. The later checks therefore accept either a missing or a hidden dialog.
    const QPointer<ChannelSendDialog> dialog(found);
    QTest::mouseClick(dialog->emailCard(), Qt::LeftButton);
    retype(dialog->emailField(), QStringLiteral("jose@exemplo.com"));

    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Servidor de e-mail indisponível."); }))
        << notices().join(" | ").toStdString();
    // Everything typed survives the refusal, so the user can press again without filling the form
    // in anew.
    ASSERT_TRUE(dialog && dialog->isVisible());
    EXPECT_EQ(dialog->emailField()->text(), "jose@exemplo.com");
    EXPECT_FALSE(notices().contains("Receitas assinadas e enviadas."));

    // From here the service takes the prescription it had refused, and the same open form is
    // pressed a second time.
    service().replace("POST", prescriptions + "5962/send", FakeAnswer::empty(204));
    QTest::mouseClick(dialog->sendButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !dialog || !dialog->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Receitas assinadas e enviadas."); }));
    EXPECT_EQ(service().requestsTo("POST", prescriptions + "5961/send").size(), 1u) << "not sent twice";
    // Two requests for the refused prescription, one for the other: the form remembers what was
    // already taken. The second attempt still carries the address typed before the first.
    const auto sent = service().requestsTo("POST", prescriptions + "5962/send");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent.back().json().toObject().value("email"), "jose@exemplo.com");
}

// Signing stops at the first refusal; what was signed before is still sent.
TEST_F(PostVisitPanelTest, SigningStopsAtTheFirstFailure)
{
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    // The refusal carries only a code, no message. The panel turns that code into a full sentence
    // that tells the user where else to sign.
    service().replace("POST", prescriptions + "5962/sign-local",
        FakeAnswer::json(QJsonObject { { "code", "no_certificate_available" } }, 422));
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    // An empty reply dismisses the send dialog. The first prescription is signed by then, so the
    // dialog is still asked, but nothing goes out.
    answers().answerNext(ChannelSendDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(panel, "Assinar todas as receitas e enviar"));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains(
            "Você não tem certificado A1 cadastrado. Assine pelo BirdID ou VIDaaS em Documentos › "
            "Prescrição › Histórico.");
    }));
    // The label has gone from "todas as receitas" to a single prescription: one of the two is
    // signed, and the button now speaks of the one that is left.
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy() && button(panel, "Assinar a receita e enviar"); }));
    EXPECT_EQ(service().requestsTo("POST", prescriptions + "5961/sign-local").size(), 1u);
    EXPECT_TRUE(service().requestsTo("POST", prescriptions + "5961/send").empty());
    // A signature whose answer was lost may have been made: it is told as unknown, not as refused.
    service().replace("POST", prescriptions + "5962/sign-local", FakeAnswer::dropped());
    answers().answerNext(LocalA1SignDialog::dialogKey, true);
    ASSERT_TRUE(click(panel, "Assinar a receita e enviar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
}

// A removal takes the card away after the reload; one whose answer was lost may have been done, so it is told
// as unknown and the record is read again rather than offering a second removal the service would refuse.
TEST_F(PostVisitPanelTest, ADeletedPrescriptionLeavesAndALostAnswerReadsTheRecordAgain)
{
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    // The service does the deletion and then drops its answer. The fault is spent on the first
    // removal; the second one below is answered normally.
    service().injectFault(
        "DELETE", QStringLiteral("/v1/patients/{id}/prescriptions/{id}"), { FakeFault::Kind::dropAfterWork });
    // The order matters: 5961 meets the lost answer and 5962 the normal one, and each has its own
    // notice.
    const struct
    {
        const char* id;
        QString notice;
    } cases[] = { { "5961", ErrorTexts::unconfirmedSave }, { "5962", QStringLiteral("Receita excluída.") } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QWidget* card = nullptr;
        // The card is looked up inside the wait, because the removal before it made the panel draw
        // new cards.
        ASSERT_TRUE(waitUntil([&] { return (card = prescriptionCard(panel, c.id)) && button(card, "Excluir"); }));
        answers().answerNext(confirmDialogKey, true);
        ASSERT_TRUE(click(card, "Excluir"));
        ASSERT_TRUE(waitUntil([&] { return notices().contains(c.notice); })) << notices().join(" | ").toStdString();
        // The card goes in both cases. After the lost answer it is the new read of the record that
        // shows the prescription is no longer there.
        EXPECT_TRUE(waitUntil([&] { return prescriptionCard(panel, c.id) == nullptr && !panel->isBusy(); }));
        EXPECT_EQ(service().requestsTo("DELETE", prescriptions + c.id).size(), 1u);
    }
    // Neither removal may be told as failed, the unconfirmed one included: the service did carry
    // it out.
    EXPECT_TRUE(notices().filter(QStringLiteral("Não consegui excluir")).isEmpty());
}

// Takes one open dialog through four saves: refused with the service's words, refused without any,
// stopped by the form itself, and accepted. The changed dose has to survive them all and arrive in
// the last request.
TEST_F(PostVisitPanelTest, ARefusedEditKeepsTheDialogWithWhatWasTyped)
{
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return prescriptionCard(panel, "5961"); }));
    // The refusal is laid down before the dialog opens, so the first save already meets it.
    service().replace("PUT", prescriptions + "5961",
        FakeAnswer::json(QJsonObject { { "message", "Receita bloqueada para edição." } }, 422));
    ASSERT_TRUE(click(prescriptionCard(panel, "5961"), "Abrir e editar"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = findNamed<AppDialog>(&window(), "postVisitPrescriptionEdit")) && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->width(), 720) << "its own width on a wide window, not grown with it";
    settleLayouts();
    // An empty list means that no text under the dialog is cut at this width.
    EXPECT_EQ(cutTextsUnder(dialog), QStringList());
    grabToPng(dialog, "post_visit_prescription_edit");
    auto* dose = dialog->findChildren<QLineEdit*>("prescription_dosage").first();
    retype(dose, "1 g");
    ASSERT_TRUE(click(dialog, "Salvar a receita"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Receita bloqueada para edição."); }));
    EXPECT_TRUE(dialog->isVisible());
    // The field is found anew rather than through the earlier pointer, so the check also holds if
    // the refusal made the dialog build its rows again.
    EXPECT_EQ(dialog->findChildren<QLineEdit*>("prescription_dosage").first()->text(), "1 g");
    // A refusal without words of its own reads as the fixed sentence.
    service().replace("PUT", prescriptions + "5961", FakeAnswer::json(QJsonObject(), 422));
    ASSERT_TRUE(click(dialog, "Salvar a receita"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Não consegui salvar a receita."); }));
    EXPECT_TRUE(dialog->isVisible());
    // A row without medicine is refused under its field.
    ASSERT_TRUE(click(dialog, "Adicionar medicamento"));
    // The service would accept a save from here on, so a dialog that stays open shows that the
    // form itself stopped the empty row and did not leave it to the service.
    service().replace(
        "PUT", prescriptions + "5961", FakeAnswer::json(QJsonObject { { "prescription", QJsonObject() } }));
    ASSERT_TRUE(click(dialog, "Salvar a receita"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    // Each row has its own remove button. The loop keeps overwriting its result, so it ends on the
    // last visible one, which belongs to the row added just before.
    const auto removes = dialog->findChildren<QAbstractButton*>();
    QAbstractButton* last = nullptr;
    for (QAbstractButton* candidate : removes)
        if (candidate->text() == u"Tirar da receita" && candidate->isVisible())
            last = candidate;
    ASSERT_NE(last, nullptr);
    QTest::mouseClick(last, Qt::LeftButton);
    // Only visible buttons are counted, since a removed row can wait hidden for its deletion. The
    // prescription had two rows and one was added, so two must remain.
    ASSERT_TRUE(waitUntil([&] {
        int rows = 0;
        for (QAbstractButton* candidate : dialog->findChildren<QAbstractButton*>())
            rows += candidate->text() == u"Tirar da receita" && candidate->isVisible() ? 1 : 0;
        return rows == 2;
    }));
    ASSERT_TRUE(click(dialog, "Salvar a receita"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Receita salva."); }));
    // The refused saves were recorded too, so the accepted one is the last. It holds the two
    // original medicines and no trace of the row that was added and taken out.
    const auto saves = service().requestsTo("PUT", prescriptions + "5961");
    const QJsonArray medications = saves.back().json().toObject().value("medications").toArray();
    ASSERT_EQ(medications.size(), 2);
    // The row goes back whole: why and where it came from stay beside the changed dose.
    EXPECT_EQ(medications[0].toObject(),
        (QJsonObject { { "name", "Dipirona" }, { "dosage", "1 g" }, { "quantity", "1 caixa" }, { "route", "oral" },
            { "frequency", "de 6 em 6 horas se dor" }, { "notes", "Tomar com água." },
            { "why", "Citado na consulta para a dor." }, { "origin", "consulta" } }));
}

// Tab walks the edit as it reads: each row's fields, "Adicionar medicamento", then the dialog's buttons; also
// for a row added or once one was taken out.
TEST_F(PostVisitPanelTest, TabWalksTheEditedRowsBeforeTheButtons)
{
    // Checks the order of the Tab stops three times on the same dialog: as opened, with a row
    // added, and with the first row removed. New or deleted rows are where a tab chain set up just
    // once would go wrong.
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return prescriptionCard(panel, "5961"); }));
    ASSERT_TRUE(click(prescriptionCard(panel, "5961"), "Abrir e editar"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = findNamed<AppDialog>(&window(), "postVisitPrescriptionEdit")) && dialog->isVisible();
    }));
    // Compares positions rather than the whole list, so other fields may lie in between. It
    // returns an AssertionResult so that a failure can name the widget that was out of place.
    const auto inReadingOrder = [dialog]() -> ::testing::AssertionResult {
        QList<QWidget*> order;
        // Only visible fields belong to the order, since a removed row may still be a child of the
        // dialog while it waits for its deletion.
        for (QLineEdit* name : dialog->findChildren<QLineEdit*>("prescription_name"))
            if (name->isVisible())
                order.append(name);
        order << button(dialog, "Adicionar medicamento") << button(dialog, "Cancelar");
        const QList<QWidget*> stops = tabStopsFromStart(dialog);
        // Each position must be higher than the one before. Starting at -1 lets the first widget
        // sit at 0, and a widget that is missing or no Tab stop also gets -1 and so fails: 0, 4, 9
        // passes, while 0, -1 or 4, 2 does not.
        qsizetype last = -1;
        for (QWidget* widget : order) {
            const qsizetype at = widget ? stops.indexOf(widget) : -1;
            if (at <= last)
                return ::testing::AssertionFailure()
                    << "out of order at " << (widget ? describe(widget) : "?").toStdString();
            last = at;
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(inReadingOrder());
    ASSERT_TRUE(click(dialog, "Adicionar medicamento"));
    // The prescription opens with two medicines, so three visible name fields mean that the new
    // row has been laid out.
    ASSERT_TRUE(waitUntil([&] {
        const QList<QLineEdit*> names = dialog->findChildren<QLineEdit*>("prescription_name");
        return std::count_if(names.begin(), names.end(), [](QLineEdit* name) { return name->isVisible(); }) == 3;
    }));
    EXPECT_TRUE(inReadingOrder()) << "with a row added";
    // "Tirar da receita" from the keyboard: the focus goes on to the row now in its place.
    QAbstractButton* removeFirst = button(dialog, "Tirar da receita");
    ASSERT_NE(removeFirst, nullptr);
    // Pressed with the keyboard because the button is deleted along with its row. Unless the focus
    // is handed on, a keyboard user would lose their place in the dialog.
    pressFromKeyboard(removeFirst);
    ASSERT_TRUE(waitUntil([&] {
        return dialog->focusWidget() && dialog->focusWidget()->objectName() == u"prescription_name"
            && dialog->focusWidget()->isVisible();
    }));
    EXPECT_TRUE(inReadingOrder()) << "with a row taken out";
    dialog->reject();
}

// Left after an edit whose answer was lost, the prescription may be changed: the panel reads the post-visit
// again, without telling it saved.
TEST_F(PostVisitPanelTest, AnEditLeftAfterALostAnswerHasThePostVisitReadAgain)
{
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return prescriptionCard(panel, "5961"); }));
    // The edit is stored but its answer is dropped, so the dialog cannot know whether it was
    // saved.
    service().injectFault("PUT", prescriptions + "5961", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(prescriptionCard(panel, "5961"), "Abrir e editar"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = findNamed<AppDialog>(&window(), "postVisitPrescriptionEdit")) && dialog->isVisible();
    }));
    retype(dialog->findChildren<QLineEdit*>("prescription_dosage").first(), "1 g");
    ASSERT_TRUE(click(dialog, "Salvar a receita"));
    // The notice is looked for on the dialog itself, which stays open and in front of the panel.
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    // Waits for the save to finish and give the button back; a press while it is still disabled
    // would do nothing.
    ASSERT_TRUE(waitUntil([&] { return button(dialog, "Cancelar") && button(dialog, "Cancelar")->isEnabled(); }));
    const QString postVisit = QStringLiteral("/v1/patients/2/transcription-sessions/5920/post-visit");
    // Counted just before leaving, so that the growth below can only come from closing the dialog.
    const size_t reads = service().requestsTo("GET", postVisit).size();
    ASSERT_TRUE(click(dialog, "Cancelar"));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", postVisit).size() > reads; }));
    EXPECT_FALSE(notices().contains("Receita salva."));
}

// The rows are locked while the edit travels: nothing typed or taken out meanwhile is closed away unsent.
TEST_F(PostVisitPanelTest, TheRowsOfAnEditAreLockedWhileItIsSaved)
{
    using namespace std::chrono_literals;
    PostVisitPanel* panel = open(QStringLiteral("5920"), QStringLiteral("2"));
    ASSERT_TRUE(waitUntil([&] { return prescriptionCard(panel, "5961"); }));
    service().replace(
        "PUT", prescriptions + "5961", FakeAnswer::json(QJsonObject { { "prescription", QJsonObject() } }));
    // Holding the answer back for three seconds gives the test time to try the fields while the
    // save is under way.
    service().injectFault("PUT", prescriptions + "5961", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(click(prescriptionCard(panel, "5961"), "Abrir e editar"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (dialog = findNamed<AppDialog>(&window(), "postVisitPrescriptionEdit")) && dialog->isVisible();
    }));
    QLineEdit* dose = dialog->findChildren<QLineEdit*>("prescription_dosage").first();
    retype(dose, "1 g");
    ASSERT_TRUE(click(dialog, "Salvar a receita"));
    // Once the request is recorded its content is fixed, so whatever was typed from here on could
    // not be part of it.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("PUT", prescriptions + "5961").empty(); }));
    // The keys go to the field all the same; its text staying "1 g" is what proves the lock.
    type(dose, " ao dia");
    EXPECT_EQ(dose->text().toStdString(), "1 g") << "the dose is locked while it travels";
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == u"Tirar da receita") {
            EXPECT_FALSE(button->isEnabled());
        }
    }
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Receita salva."); }));
    const QJsonArray medications
        = service().requestsTo("PUT", prescriptions + "5961").back().json().toObject().value("medications").toArray();
    // What the service received matches what the field still shows, so the user's view and the
    // stored dose agree after the dialog closes.
    EXPECT_EQ(medications[0].toObject().value("dosage").toString().toStdString(), "1 g");
}

// Approving is a chain: confirm, read the attendances that could be linked, let the host pick
// among them, then approve with the picked ids. A break at the reading step must stop it there.
TEST_F(PostVisitPanelTest, ApprovingAQuoteNeedsTheAttendancesItWouldAbsorb)
{
    // Each approval adds 1 plus 10 for every attendance it was given, so the single number tells
    // both how often it ran and with how many: one call with one id makes 11, two calls with none
    // make 2.
    int approvals = 0;
    {
        // Without the plans' dialogs in the program the quote offers no "Aprovar".
        PostVisitPanel* bare = open(QStringLiteral("5906"));
        EXPECT_EQ(button(visibleNamed(bare, "postVisitPlanCard"), "Aprovar"), nullptr);
    }
    // The hosts are shared through the scope, and the panel opened further down finds them filled
    // in. The one opened above did not, which is why it offered no approval.
    PostVisitHosts& hosts = scope().read(postVisitHostsProvider);
    // Picks every attendance offered without showing a dialog, so the ids passed on are exactly
    // those the service listed.
    hosts.linkAttendances = [](QWidget*, JsonList attendances) -> QCoro::Task<std::optional<QStringList>> {
        QStringList ids;
        for (const QJsonObject& attendance : attendances)
            ids.append(attendance.value("id").toString());
        co_return ids;
    };
    hosts.approveFillingPayments = [&approvals](QWidget*, QString, QStringList ids) -> QCoro::Task<bool> {
        approvals += 1 + int(ids.size()) * 10;
        co_return true;
    };
    const QString linkable = QStringLiteral("/v1/treatment-plans/pv-plan-5906/linkable-appointments");
    service().on("GET", linkable, FakeAnswer::json(QJsonObject { { "message", "Falhou." } }, 500));
    PostVisitPanel* panel = open(QStringLiteral("5906"));
    EXPECT_TRUE(shows(panel, "Com base no seu modelo \"Fisioterapia lombar\""));
    EXPECT_TRUE(shows(panel, QStringLiteral("Total: R$\u00a01.400,00")));
    EXPECT_TRUE(shows(panel, QStringLiteral("Orientação de exercícios · 2x")));
    QAbstractButton* approve = button(visibleNamed(panel, "postVisitPlanCard"), "Aprovar");
    ASSERT_TRUE(approve);
    EXPECT_EQ(approve->property("variant").toString(), u"tonal");
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickOnCard(panel, "postVisitPlanCard", "Aprovar"));
    // Waits for the request as well as the notice, so that a notice from another source cannot
    // pass for this failure.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", linkable).empty() && !notices().isEmpty(); }));
    // The failure is told once the list's answer was taken: an approval would have left with it.
    for (int i = 0; i < 3; ++i)
        detail::processEventsOrSleep();
    EXPECT_EQ(approvals, 0) << "a failed list of attendances approves nothing";
    // The same open panel is used again: a failed attempt has to leave the button working.
    service().replace(
        "GET", linkable, FakeAnswer::json(QJsonObject { { "data", QJsonArray { QJsonObject { { "id", "95" } } } } }));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickOnCard(panel, "postVisitPlanCard", "Aprovar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Orçamento aprovado: agora é um plano."); }));
    // One approval carrying the one listed attendance: 1 + 1 × 10.
    EXPECT_EQ(approvals, 11);
}

// A second press while the attendances of the first are still read starts nothing: the plan is approved once.
TEST_F(PostVisitPanelTest, ASecondApprovePressWhileTheAttendancesAreReadApprovesOnce)
{
    using namespace std::chrono_literals;
    // A plain count is enough here, since no attendance is offered and only the number of
    // approvals matters.
    int approvals = 0;
    PostVisitHosts& hosts = scope().read(postVisitHostsProvider);
    // An empty list is still an answer, and the approval goes on with no attendance linked.
    hosts.linkAttendances
        = [](QWidget*, JsonList) -> QCoro::Task<std::optional<QStringList>> { co_return QStringList {}; };
    hosts.approveFillingPayments = [&approvals](QWidget*, QString, QStringList) -> QCoro::Task<bool> {
        ++approvals;
        co_return true;
    };
    const QString linkable = QStringLiteral("/v1/treatment-plans/pv-plan-5906/linkable-appointments");
    service().on("GET", linkable, FakeAnswer::json(QJsonObject { { "data", QJsonArray {} } }));
    // The slow answer keeps the first press waiting at its second step while the button is pressed
    // again.
    service().injectFault("GET", linkable, { FakeFault::Kind::late, 3000ms });
    PostVisitPanel* panel = open(QStringLiteral("5906"));
    // Two replies are queued on purpose. A second confirmation would find one and go on
    // unhindered, so the reply left over at the end proves that it was never asked.
    answers().answerNext(confirmDialogKey, true);
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(clickOnCard(panel, "postVisitPlanCard", "Aprovar"));
    // The second press has to come while the list is being read, so the test waits until that
    // request is on its way.
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("GET", linkable).empty(); }));
    ASSERT_TRUE(clickOnCard(panel, "postVisitPlanCard", "Aprovar"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Orçamento aprovado: agora é um plano."); }));
    // A second read started by the extra press could still be unanswered at this point; it is
    // waited for before anything is counted.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", linkable));
    EXPECT_EQ(service().requestsTo("GET", linkable).size(), 1u);
    EXPECT_EQ(approvals, 1);
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asked nothing";
}

TEST_F(PostVisitPanelTest, AnApprovalWhoseAnswerIsLostIsToldAsUnconfirmedAndRetriedUnderItsKey)
{
    PostVisitHosts& hosts = scope().read(postVisitHostsProvider);
    hosts.linkAttendances
        = [](QWidget*, JsonList) -> QCoro::Task<std::optional<QStringList>> { co_return QStringList {}; };
    // The program's real approval is used here, not a lambda, because the key it sends with the
    // request is what this test is about.
    hosts.approveFillingPayments = approvePlanFillingPayments;
    service().on("GET", QStringLiteral("/v1/treatment-plans/pv-plan-5906/linkable-appointments"),
        FakeAnswer::json(QJsonObject { { "data", QJsonArray {} } }));
    const QString approvePath = QStringLiteral("/v1/treatment-plans/pv-plan-5906/approve");
    // The service keeps the approval but loses the first answer. The shared counter tells how many
    // approvals were really carried out, whatever the number of requests.
    const std::shared_ptr<int> approvals
        = storeLosingAnswers(service(), "POST", approvePath, [](const RecordedRequest&, int) {
              return QJsonObject { { "plan", QJsonObject { { "id", "pv-plan-5906" }, { "status", "approved" } } } };
          });
    PostVisitPanel* panel = open(QStringLiteral("5906"));
    // Each press needs its own confirmation, so the reply is queued together with the click.
    const auto approve = [&] {
        answers().answerNext(confirmDialogKey, true);
        return clickOnCard(panel, "postVisitPlanCard", "Aprovar");
    };
    ASSERT_TRUE(approve());
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(notices().filter(QStringLiteral("Não consegui aprovar")).isEmpty());

    // Approved again, it goes under its first key: the service answers the first approval instead of booking
    // the instalments a second time.
    ASSERT_TRUE(waitUntil([&] { return !panel->isBusy(); }));
    ASSERT_TRUE(approve());
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Orçamento aprovado: agora é um plano."); }))
        << notices().join(" | ").toStdString();
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", approvePath));
    ASSERT_EQ(keys.size(), 2);
    // Two requests without a key would compare equal as well, so the first key is checked for
    // content before the two are compared.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.at(1), keys.front()) << "the retry drew a new key";
    // Two requests were sent and one approval was carried out.
    EXPECT_EQ(*approvals, 1);
}

// The patient is loaded when the button is pressed, not with the panel, which is why that load can
// be made to fail after the panel has opened. The same card is then used for a send that works.
TEST_F(PostVisitPanelTest, TheContractGoesForSignatureAndAFailedPatientLoadSaysSo)
{
    PostVisitPanel* panel = open(QStringLiteral("5906"));
    service().replace("GET", "/v1/patients/1", FakeAnswer::json(QJsonObject { { "message", "Fora do ar." } }, 503));
    QWidget* contract = visibleNamed(panel, "postVisitContractCard");
    ASSERT_NE(contract, nullptr);
    QAbstractButton* send = button(contract, "Enviar para assinatura");
    ASSERT_TRUE(send);
    EXPECT_EQ(send->property("variant").toString(), u"tonal");
    // QIcon has no comparison of its own, so both icons are drawn at 16 pixels and their images
    // compared. This checks the tint as well as the shape.
    EXPECT_EQ(send->icon().pixmap(16).toImage(),
        themedIcon(u"send", currentAccent().onSecondaryContainer).pixmap(16).toImage());
    ASSERT_TRUE(click(contract, "Enviar para assinatura"));
    ASSERT_TRUE(waitUntil([&] { return notices().size() == 1; }));
    EXPECT_TRUE(notices().first().startsWith("Não consegui carregar o paciente"));
    service().clearFaults();
    // The patient now loads, with a WhatsApp number that is only a blank and a phone number beside
    // it.
    service().replace("GET", "/v1/patients/1",
        FakeAnswer::json(QJsonObject { { "patient",
            QJsonObject {
                { "id", 1 }, { "full_name", "Maria" }, { "whatsapp", " " }, { "phone", "11 3333-4444" } } } }));
    // A double click while the patient is still on its way sends once.
    using namespace std::chrono_literals;
    // Two replies are queued so that a second send, had one been started, would not stop for want
    // of an answer and go unnoticed.
    answers().answerNext(ConfigureSendDialog::dialogKey, QVariant::fromValue(ConfigureSendResult {}));
    answers().answerNext(ConfigureSendDialog::dialogKey, QVariant::fromValue(ConfigureSendResult {}));
    service().injectFault("GET", "/v1/patients/1", { FakeFault::Kind::late, 300ms });
    // The card is looked up again, since the failed attempt may have made the panel draw a new
    // one.
    QAbstractButton* again = button(visibleNamed(panel, "postVisitContractCard"), "Enviar para assinatura");
    ASSERT_TRUE(again);
    // Both clicks fall inside the 300 ms in which the patient is still loading, before any dialog
    // could cover the button.
    QTest::mouseClick(again, Qt::LeftButton);
    QTest::mouseClick(again, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Contrato enviado para assinatura."); }));
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", QStringLiteral("/v1/patients/1"))) << "the late load came";
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1").size(), 2u) << "one failed load, one for this send";
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/contracts/5403/send").size(), 1u);
    // After the send the card is drawn again with a single badge, so the new state replaces the
    // old one instead of standing beside it.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* card = visibleNamed(panel, "postVisitContractCard");
        return card && card->findChildren<AppBadge*>().size() == 1
            && card->findChild<AppBadge*>()->label() == u"Enviado para assinatura";
    }));
}

// A contract whose send lost its answer may be on its way: left, the dialog hands back to a card read again.
TEST_F(PostVisitPanelTest, AContractSendLeftAfterALostAnswerReadsTheCardAgain)
{
    const QString sendPath = QStringLiteral("/v1/patients/1/contracts/5403/send");
    const QString recordPath = QStringLiteral("/v1/patients/1/transcription-sessions/5906/post-visit");
    // The sends are kept by the service while their answers are lost, so the dialog stays open
    // with a send it cannot confirm.
    storeLosingAnswers(
        service(), "POST", sendPath, [](const RecordedRequest&, int) { return QJsonObject {}; }, 2);
    service().replace("GET", "/v1/patients/1",
        FakeAnswer::json(QJsonObject {
            { "patient", QJsonObject { { "id", 1 }, { "full_name", "Maria" }, { "phone", "11 3333-4444" } } } }));
    // No reply is queued for the send dialog, so it opens for real and the helper below can press
    // its button.
    PostVisitPanel* panel = open(QStringLiteral("5906"));
    ASSERT_TRUE(clickOnCard(panel, "postVisitContractCard", "Enviar para assinatura"));
    AppDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
    // Presses send twice and checks that both requests went under one key, so the second cannot
    // put another contract on its way.
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, "Enviar para assinatura", "POST", sendPath));
    // Only reads made after this point count, so the one below must come from leaving the dialog.
    const std::size_t reads = service().requestsTo("GET", recordPath).size();
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", recordPath).size() > reads; }))
        << "the card was not read again";
    EXPECT_FALSE(notices().contains("Contrato enviado para assinatura."));
}

TEST_F(PostVisitPanelTest, PreparingIsFollowedUntilItIsReady)
{
    // This consultation starts with a preparation that failed, which is why the panel offers to
    // try again.
    PostVisitPanel* panel = open(QStringLiteral("5902"));
    EXPECT_TRUE(shows(panel, "Não deu para preparar o pós-consulta"));
    ASSERT_TRUE(click(panel, "Tentar de novo"));
    ASSERT_TRUE(waitUntil([&] { return shows(panel, "Preparando o pós-consulta…"); }));
    EXPECT_TRUE(notices().contains("Preparando o pós-consulta. Pode fechar: o sino avisa quando ficar pronto."));
    // Two polls of five seconds take the record from preparing to ready. The clock is moved by
    // hand, so it is moved only when a timer waits or the preparing text is gone; moving it
    // earlier would pass the poll by.
    for (int poll = 0; poll < 2; ++poll) {
        // The read before was taken: a record still preparing has armed the next poll.
        ASSERT_TRUE(
            waitUntil([&] { return bench.clock.pendingTimers() > 0 || !shows(panel, "Preparando o pós-consulta…"); }));
        bench.clock.advance(std::chrono::seconds(5));
    }
    ASSERT_TRUE(
        waitUntil([&] { return shows(panel, "Nesta consulta a IA não encontrou receita nem tratamento combinado."); }));
    // No timer is left once the record is ready: the polling ends by itself.
    EXPECT_EQ(bench.clock.pendingTimers(), 0);
}

// A prepare whose answer was lost may have started the AI: it is told as unknown, the record is read again,
// and pressing again goes under the first key, so the service runs it once.
TEST_F(PostVisitPanelTest, APrepareWhoseAnswerIsLostIsToldAsUnknownAndRetriedUnderItsKey)
{
    // Reading the record and asking for its preparation share this path and differ only in the
    // method, so the counts below name the method each time.
    const QString path = QStringLiteral("/v1/patients/1/transcription-sessions/5902/post-visit");
    const std::shared_ptr<int> runs
        = storeLosingAnswers(service(), "POST", path, [](const RecordedRequest&, int) { return QJsonObject {}; });
    PostVisitPanel* panel = open(QStringLiteral("5902"));
    const std::size_t reads = service().requestsTo("GET", path).size();
    ASSERT_TRUE(click(panel, "Tentar de novo"));
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(notices().filter(QStringLiteral("Não consegui preparar")).isEmpty());
    // The new read shows whether the lost request did start the preparation, which the panel
    // cannot know otherwise.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", path).size() > reads; }))
        << "the record was not read again";
    // The new read builds the button again, so the test waits for one that is both visible and
    // enabled.
    QWidget* retry = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        retry = visibleNamed(panel, QStringLiteral("post-visit-prepare"));
        return retry && retry->isEnabled();
    }));
    // The click helper looks for a text below the widget it is given, so it gets the button's
    // parent.
    ASSERT_TRUE(click(retry->parentWidget(), "Tentar de novo"));
    ASSERT_TRUE(waitUntil([&] {
        return notices().contains("Preparando o pós-consulta. Pode fechar: o sino avisa quando ficar pronto.");
    }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys.at(1), keys.front()) << "the retry drew a new key";
    // Both presses reached the service, but the shared key made the second an echo of the first.
    EXPECT_EQ(*runs, 1);
}

// A poll that fails keeps the record on screen, says why above it, and polls no more until the next load.
TEST_F(PostVisitPanelTest, AFailedPollKeepsTheRecordAndSaysWhy)
{
    // The first load finds the record being prepared and the later ones fail, so the failure falls
    // on a poll and not on the opening.
    int loads = 0;
    service().replace(
        "GET", "/v1/patients/{id}/transcription-sessions/{session}/post-visit", [&loads](const RecordedRequest&) {
            if (++loads > 1)
                return FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 500);
            return FakeAnswer::json(QJsonObject { { "output", QJsonObject { { "status", "running" } } } });
        });
    PostVisitPanel* panel = open(QStringLiteral("5902"));
    ASSERT_TRUE(shows(panel, "Preparando o pós-consulta…"));
    // Five seconds on the bench's clock fire the one waiting poll.
    bench.clock.advance(std::chrono::seconds(5));
    ASSERT_TRUE(waitUntil([&] { return shows(panel, "Serviço fora do ar"); }));
    EXPECT_TRUE(shows(panel, "Preparando o pós-consulta…"));
    // A failed poll arms no further timer, so the two loads counted below are the opening and that
    // single poll.
    EXPECT_EQ(bench.clock.pendingTimers(), 0);
    EXPECT_EQ(loads, 2);
    grabToPng(&window(), "post_visit_failed_poll_1024");
}

// Follows the hint that tells of a post-visit waiting: its text, where its button leads, and how
// it reads again when treatment plans change somewhere else.
TEST_F(PostVisitPanelTest, TheReadyHintLeadsToThePostVisit)
{
    QWidget* hint = show(createPostVisitReadyHint(QStringLiteral("1"), nullptr));
    ASSERT_TRUE(waitUntil([&] { return shows(hint, "orçamento para aprovar, contrato para enviar."); }));
    ASSERT_TRUE(click(hint, "Conferir"));
    // The address names the patient, the recordings tab, the consultation and its post-visit page,
    // so the user lands on what the hint spoke of.
    EXPECT_EQ(readProvider(appRouterProvider).current().location(),
        "/pacientes/1/prontuario?tab=gravacoes&gravacao=5906&aba=pos-consulta");
    // Plans approved elsewhere read it again.
    const size_t reads = service().requestsTo("GET", "/v1/patients/1/post-visits").size();
    readProvider(treatmentPlansChangedProvider).increment();
    // Exactly one more read per change; comparing for equality would also catch a hint that reads
    // twice.
    EXPECT_TRUE(
        waitUntil([&] { return service().requestsTo("GET", "/v1/patients/1/post-visits").size() == reads + 1; }));
    // Two changes in a row: the first read, answered last with what waited before, does not bring it back.
    using namespace std::chrono_literals;
    // The first of the two reads is answered 300 ms late and still lists a quote; the second
    // answers at once with nothing. The answers therefore arrive in the reverse order of the
    // questions.
    int calls = 0;
    service().replace("GET", "/v1/patients/1/post-visits", [&calls](const RecordedRequest&) {
        const QJsonArray waiting { QJsonObject { { "session_id", "5906" }, { "quote", true } } };
        if (++calls == 1)
            return FakeAnswer::json(QJsonObject { { "post_visits", waiting } }).after(300ms);
        return FakeAnswer::json(QJsonObject { { "post_visits", QJsonArray() } });
    });
    readProvider(treatmentPlansChangedProvider).increment();
    readProvider(treatmentPlansChangedProvider).increment();
    // The newer, empty answer has hidden the hint while the older one is still under way.
    ASSERT_TRUE(waitUntil([&] { return calls == 2 && hint->isHidden(); }));
    // Without this wait the test would end before the late answer could do harm, and the last
    // check would prove nothing.
    ASSERT_TRUE(waitUntilAllAnswered(service(), "GET", QStringLiteral("/v1/patients/1/post-visits")))
        << "the older answer came";
    EXPECT_TRUE(hint->isHidden()) << "the older answer came last and was left out";
}

TEST_F(PostVisitPanelTest, ThePrescriptionRowNarrowsBelow560)
{
    // The host only gives the row a shown parent. Nothing lays the row out, so its size is exactly
    // what the test sets.
    QWidget* host = show(new QWidget);
    auto* row = new PostVisitPrescriptionActions(
        false, false, { .edit = [] {}, .signAndSend = [] {}, .remove = [] {} }, host);
    row->show();
    // Looks at the tooltip as well as the text, so a button is still found when its label is cut
    // or not shown in the narrow form.
    const auto shown = [row](const QString& text) -> QAbstractButton* {
        for (QAbstractButton* candidate : row->findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && (candidate->text() == text || candidate->toolTip() == text))
                return candidate;
        }
        return nullptr;
    };
    // 560 is the first width that counts as wide and 559 the last that counts as narrow. The
    // events are run after each resize so that the new arrangement is in place before it is
    // checked.
    row->resize(560, 40);
    QCoreApplication::processEvents();
    EXPECT_FALSE(row->isNarrow());
    ASSERT_TRUE(shown(QStringLiteral("Assinar e enviar")));
    EXPECT_EQ(shown(QStringLiteral("Assinar e enviar"))->property("variant").toString(), u"tonal");
    // An outlined button is one without a variant; a property that was never set also reads as
    // empty text.
    EXPECT_EQ(shown(QStringLiteral("Abrir e editar"))->property("variant").toString(), QString()) << "outlined";
    EXPECT_EQ(shown(QStringLiteral("Excluir"))->property("variant").toString(), u"text");
    row->resize(559, 40);
    QCoreApplication::processEvents();
    EXPECT_TRUE(row->isNarrow());
    QAbstractButton* sign = shown(QStringLiteral("Assinar e enviar"));
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->property("variant").toString(), u"tonal");
    EXPECT_EQ(sign->text(), QStringLiteral("Assinar e enviar")) << "room enough: the whole label";
    // Very narrow: the sign button cuts its label and the other two stay inside the row.
    row->resize(240, 40);
    QCoreApplication::processEvents();
    // In the narrow form this button goes by the shorter "Editar". The sign button found at 559 is
    // checked again here through the same pointer.
    QAbstractButton* edit = shown(QStringLiteral("Editar"));
    ASSERT_TRUE(edit);
    EXPECT_TRUE(sign->text().endsWith(u"…")) << sign->text().toStdString();
    // Maps the button's right edge into the row: one that starts at 180 and is 50 wide ends at
    // 230, inside the 240 available.
    EXPECT_LE(edit->mapTo(row, QPoint(edit->width(), 0)).x(), row->width());
    grabToPng(row, "post_visit_prescription_row_240");
}

// A plan or contract card's row: the primary and an outlined open button from 560 px; narrower, one line where
// the primary gives way and cuts its label rather than pushing the open button (then text) out of the card.
TEST_F(PostVisitPanelTest, TheCardRowNarrowsBelow560AndItsPrimaryGivesWay)
{
    // As with the prescription row, the parent does no layout, so the widths set below are the
    // row's real ones.
    QWidget* host = show(new QWidget);
    auto* row = new PostVisitCardActions(
        PostVisitCardActions::Primary { QStringLiteral("Enviar para assinatura"), QStringLiteral("send"), true, [] {} },
        QStringLiteral("Abrir e editar"), [] {}, host);
    row->show();
    // The tooltip counts too, so a button whose label was shortened can still be found by its full
    // name.
    const auto shown = [row](const QString& text) -> QAbstractButton* {
        for (QAbstractButton* candidate : row->findChildren<QAbstractButton*>()) {
            if (candidate->isVisible() && (candidate->text() == text || candidate->toolTip() == text))
                return candidate;
        }
        return nullptr;
    };
    row->resize(560, 48);
    QCoreApplication::processEvents();
    ASSERT_TRUE(shown(QStringLiteral("Abrir e editar")));
    EXPECT_EQ(shown(QStringLiteral("Abrir e editar"))->property("variant").toString(), QString()) << "outlined";
    // One pixel below the limit the open button turns from outlined to plain text, while the
    // primary still has room for its whole label.
    row->resize(559, 48);
    QCoreApplication::processEvents();
    QAbstractButton* open = shown(QStringLiteral("Abrir e editar"));
    QAbstractButton* primary = shown(QStringLiteral("Enviar para assinatura"));
    ASSERT_TRUE(open && primary);
    EXPECT_EQ(open->property("variant").toString(), u"text");
    EXPECT_EQ(primary->text(), QStringLiteral("Enviar para assinatura")) << "room enough: the whole label";
    row->resize(220, 48);
    QCoreApplication::processEvents();
    // The primary is the one that gives up width: its label ends in an ellipsis, and the check
    // after it makes sure the open button's right edge stays within the 220 pixels.
    EXPECT_TRUE(primary->text().endsWith(u"…")) << primary->text().toStdString();
    EXPECT_LE(open->mapTo(row, QPoint(open->width(), 0)).x(), row->width());
    grabToPng(row, "post_visit_card_row_220");
}

} // namespace oravela::tests
