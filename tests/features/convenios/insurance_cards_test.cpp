// The patient's insurance cards and the appointment's payer field against the development service: adding a
// card, editing one of a deactivated insurer, a number the profile may not see, the first active card chosen
// for a payer, and cards of a patient left behind that never reach the field.

#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_select_field.h"
#include "features/convenios/appointment_payer_field.h"
#include "features/convenios/widgets/insurance_card_form_dialog.h"
#include "features/convenios/widgets/patient_insurance_cards_section.h"

#include "lost_save_retry.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Drives the patient's card list, its form dialog and the appointment's payer field as real
// widgets, then compares the state they publish with the requests the service recorded. The
// fixture opens a loaded section, finds a card by id and opens the form; the tests press, type and
// wait from there. Answers arrive later than the action that asked for them, so a test waits for a
// state, a notice or a closed dialog before it reads a request. Faults and replaced answers are
// set before the action they are meant to meet.
class InsuranceCardsTest : public ScreenTest
{
protected:
    // The callback counts into the fixture, which lets a test tell how often the section reported
    // a change. The wait is an EXPECT, so a section that fails to load is still returned; callers
    // read its value at once and rely on the load having finished.
    PatientInsuranceCardsSection* openCards(const QString& patientId)
    {
        session();
        auto* section = show(new PatientInsuranceCardsSection(patientId, [this] { ++changes; }));
        EXPECT_TRUE(waitUntil([section] { return section->state().status() == LoadStatus::ready; }));
        return section;
    }

    // Needs a loaded list, as the value is dereferenced without a check. An unknown id gives an
    // empty object, and openForm would still take that as a card to edit, because an empty object
    // fills the optional.
    static QJsonObject card(PatientInsuranceCardsSection* section, const QString& id)
    {
        for (const QJsonObject& record : *section->state().value()) {
            if (record.value(u"id").toString() == id)
                return record;
        }
        return {};
    }

    // std::nullopt opens the form for a new card, a record opens it for that card. The insurers
    // come in an answer of their own, so a visible dialog is not enough to choose from. The result
    // is null when no dialog showed, hence the ASSERT in the callers.
    InsuranceCardFormDialog* openForm(PatientInsuranceCardsSection* section, const std::optional<QJsonObject>& shown)
    {
        section->openForm(shown);
        InsuranceCardFormDialog* dialog = nullptr;
        // Each poll assigns the dialog again, so the pointer returned is the one last seen, and
        // insurers() is asked only when it is not null.
        EXPECT_TRUE(
            waitUntil([&] { return (dialog = visibleDialog<InsuranceCardFormDialog>()) && dialog->insurers(); }));
        return dialog;
    }

    // Starts at zero in each test, since GoogleTest builds a new fixture object for every one.
    int changes = 0;
};

} // namespace

TEST_F(InsuranceCardsTest, TheCardsShowTheirStateAndANewOneIsSaved)
{
    // Three stages in one test: the list as loaded, the form refused while empty, the form
    // accepted once filled.
    PatientInsuranceCardsSection* section = openCards(QStringLiteral("1"));
    EXPECT_EQ(section->state().value()->size(), 5);
    EXPECT_TRUE(card(section, QStringLiteral("cc3")).value(u"is_expired").toBool());
    QStringList badges;
    for (const AppBadge* badge : section->findChildren<AppBadge*>())
        badges.append(badge->label());
    // Five cards and two badges in all, so at least three cards carry none. The list comparison
    // also fixes the order of the badges.
    EXPECT_EQ(badges, (QStringList { "Inativa", "Vencida" }));
    // The text looked for stops before the date, so the check does not depend on how the card's
    // validity is written.
    EXPECT_TRUE(shows(section, QStringLiteral("Carteirinha 1234 5678 9012 3456 · Plano Prata · Validade ")));
    grabToPng(&window(), "insurance_cards");

    InsuranceCardFormDialog* dialog = openForm(section, std::nullopt);
    ASSERT_TRUE(dialog);
    QStringList offered;
    for (const AppSelectOption& option : dialog->insurerField()->options())
        offered.append(option.label);
    EXPECT_FALSE(offered.contains(QStringLiteral("Plano Dental Bem Estar"))) << "an inactive insurer takes no new card";
    EXPECT_FALSE(dialog->findChild<QWidget*>(QStringLiteral("insuranceCardActive"))) << "a new card is active";
    // Pressed with no insurer chosen: the form itself has to stop this and put the reason on the
    // field.
    click(dialog, QStringLiteral("Salvar"));
    EXPECT_EQ(dialog->insurerField()->frame()->errorText(), u"Escolha o convênio");
    ASSERT_TRUE(chooseOption(dialog->insurerField(), QStringLiteral("Odonto Vida")));
    auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("insuranceCardNumber"));
    EXPECT_EQ(fieldFrameOf(number)->helperText(), u"Formato: 0000 0000 0000 0000");
    type(number, QStringLiteral("4321 8765 0000 1111"));
    grabDialogToPng(dialog, "insurance_card_form");
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<InsuranceCardFormDialog>(); }));
    // front() is the first POST recorded, so a request let through by the empty form would turn up
    // here and fail the comparison.
    const QJsonObject sent = service().requestsTo("POST", "/v1/patients/1/insurance-cards").front().json().toObject();
    // The whole body is compared. Fields left blank travel as null instead of being left out, the
    // insurer's id is the number 401 and not a text, and the card is sent as active although the
    // form shows no switch for it.
    EXPECT_EQ(sent,
        (QJsonObject { { "health_insurer_id", 401 }, { "card_number", "4321 8765 0000 1111" },
            { "plan_name", QJsonValue::Null }, { "valid_until", QJsonValue::Null }, { "is_active", true } }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Carteirinha salva")); }));
    // Five cards were loaded, so six means the list holds the new one. The counter is read right
    // after without a wait, which requires the callback to have run by then.
    ASSERT_TRUE(waitUntil([section] { return section->state().value()->size() == 6; }));
    EXPECT_EQ(changes, 1) << "the patient page reloads";
}

// A card whose answer was lost may be stored: saved again it goes under its first key; left with "Cancelar" the
// cards and the patient page are read again and nothing is told as saved.
TEST_F(InsuranceCardsTest, ACardLeftAfterALostAnswerIsReadAgainWithoutASavedNotice)
{
    PatientInsuranceCardsSection* section = openCards(QStringLiteral("1"));
    const QString route = QStringLiteral("/v1/patients/1/insurance-cards");
    // Set for two requests because "Salvar" is pressed twice: neither save gets its answer, though
    // the service does the work.
    service().injectFault("POST", route, { FakeFault::Kind::dropAfterWork }, 2);
    InsuranceCardFormDialog* dialog = openForm(section, std::nullopt);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chooseOption(dialog->insurerField(), QStringLiteral("Odonto Vida")));
    type(dialog->findChild<QLineEdit*>(QStringLiteral("insuranceCardNumber")), QStringLiteral("4321 8765 0000 1111"));
    // The shared key is what makes the second save harmless: under two keys the list would end
    // with seven cards instead of six.
    ASSERT_TRUE(savedTwiceUnderOneKey(service(), dialog, QStringLiteral("Salvar"), "POST", route));
    ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
    // The status is tested first, so the value is dereferenced only when the list is ready.
    ASSERT_TRUE(waitUntil([section] {
        return section->state().status() == LoadStatus::ready && section->state().value()->size() == 6;
    })) << "the cards read again hold the new one once";
    EXPECT_EQ(changes, 1) << "the patient page reloads";
    EXPECT_FALSE(notices().contains(QStringLiteral("Carteirinha salva")));
}

// A removal whose answer was lost may have removed the card: told as unconfirmed, and the list read again
// shows whether it is still there.
TEST_F(InsuranceCardsTest, ARemovalWhoseAnswerIsLostIsToldAsUnconfirmedAndTheListIsReadAgain)
{
    PatientInsuranceCardsSection* section = openCards(QStringLiteral("1"));
    // Opening the section has already read the list, so only a count above this one proves a new
    // read.
    const std::size_t reads = service().requestsTo("GET", "/v1/patients/1/insurance-cards").size();
    service().injectFault("DELETE", "/v1/patients/{id}/insurance-cards/{card}", { FakeFault::Kind::dropAfterWork });
    // Queued before deleteCard, which asks for confirmation and takes this answer as a yes.
    answers().answerNext(confirmDialogKey, true);
    section->deleteCard(card(section, QStringLiteral("cc3")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // The service did remove the card, so a notice saying it could not be removed would be untrue.
    EXPECT_TRUE(notices().filter(QStringLiteral("Não foi possível excluir")).isEmpty());
    // The count rises when the request is recorded, which can be before its answer is in. Asking
    // for the ready status as well keeps the size below from being read off an unfinished load.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/patients/1/insurance-cards").size() > reads
            && section->state().status() == LoadStatus::ready;
    }));
    EXPECT_EQ(section->state().value()->size(), 4) << "the card the service removed is gone from the list";
    EXPECT_EQ(changes, 1) << "the patient page reloads";
}

TEST_F(InsuranceCardsTest, ACardOfADeactivatedInsurerKeepsItAndAHiddenNumberStaysStored)
{
    // Two cards are opened and saved untouched. What the form cannot offer or show, an inactive
    // insurer or a withheld number, has to survive such a save.
    PatientInsuranceCardsSection* section = openCards(QStringLiteral("1"));
    InsuranceCardFormDialog* dialog = openForm(section, card(section, QStringLiteral("cc4")));
    ASSERT_TRUE(dialog);
    // The select holds the id as the text "403", while the request below must carry the number
    // 403. QJsonValue tells the two apart, so the form has to send the id in its original type.
    EXPECT_EQ(dialog->insurerField()->value().toString(), u"403");
    EXPECT_EQ(dialog->insurerField()->options().last().label, u"Plano Dental Bem Estar")
        << "the card's insurer name, though no longer offered";
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<InsuranceCardFormDialog>(); }));
    EXPECT_EQ(service()
                  .requestsTo("PUT", "/v1/patients/1/insurance-cards/cc4")
                  .front()
                  .json()
                  .toObject()
                  .value(u"health_insurer_id"),
        QJsonValue(403))
        << "the insurer's id as the service gave it";

    // The first dialog was waited out above, so the one found now belongs to this card.
    dialog = openForm(section, card(section, QStringLiteral("cc5")));
    ASSERT_TRUE(dialog);
    auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("insuranceCardNumber"));
    // An empty field could also mean a card without a number; the helper text checked next is what
    // tells the user the difference.
    EXPECT_TRUE(number->text().isEmpty());
    EXPECT_EQ(
        fieldFrameOf(number)->helperText(), u"Número oculto para o seu perfil. Em branco, fica o que está gravado.");
    click(dialog, QStringLiteral("Salvar"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<InsuranceCardFormDialog>(); }));
    // The key has to be missing, not null: null is a value in these requests, as the plan name of
    // a new card shows.
    EXPECT_FALSE(service()
                     .requestsTo("PUT", "/v1/patients/1/insurance-cards/cc5")
                     .front()
                     .json()
                     .toObject()
                     .contains(u"card_number"));
}

TEST_F(InsuranceCardsTest, SalvarStaysLockedWhileItsSaveIsOnItsWay)
{
    PatientInsuranceCardsSection* section = openCards(QStringLiteral("1"));
    // The save gets no answer for the rest of the test, so the lock can be checked without racing
    // against a reply.
    service().replace("PUT", "/v1/patients/1/insurance-cards/cc1", FakeAnswer::hanging());
    // Pressed before the insurers arrive: their arrival must not unlock the button of the save in flight.
    section->openForm(card(section, QStringLiteral("cc1")));
    // The fixture's openForm is not used here because it waits for the insurers, and the press has
    // to come before them.
    auto* dialog = visibleDialog<InsuranceCardFormDialog>();
    ASSERT_TRUE(dialog);
    // Makes sure the test covers its case: with the insurers already in, their arrival could not
    // coincide with the save.
    ASSERT_FALSE(dialog->insurers());
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("insuranceCardSave"));
    save->click();
    ASSERT_TRUE(waitUntil([dialog] { return dialog->insurers().has_value(); }));
    // The insurers and the save travel separately, so both are waited for before the button is
    // looked at.
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("PUT", "/v1/patients/1/insurance-cards/cc1").empty(); }));
    EXPECT_FALSE(save->isEnabled());
    EXPECT_FALSE(dialog->fields()->isEnabled()) << "what is typed now would not be saved";
    // QAbstractButton::click() does nothing on a disabled button, so a second request here would
    // mean the lock was open.
    save->click();
    EXPECT_EQ(service().requestsTo("PUT", "/v1/patients/1/insurance-cards/cc1").size(), 1u);
}

TEST_F(InsuranceCardsTest, WithoutTheRightToUpdatePatientsTheCardsOnlyShow)
{
    PatientInsuranceCardsSection* section = openCards(QStringLiteral("1"));
    // The user changes after the section has loaded, so the section has to follow the change and
    // not just the rights it was built with.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "patients.read" } } });
    EXPECT_FALSE(section->findChild<QWidget*>(QStringLiteral("insuranceCardAdd"))->isVisible());
    // Called directly, past the hidden button: openForm has to refuse by itself.
    section->openForm(std::nullopt);
    EXPECT_FALSE(visibleDialog<InsuranceCardFormDialog>());
}

TEST_F(InsuranceCardsTest, ThePayerTakesThePatientsFirstActiveCard)
{
    session();
    auto* field = show(new AppointmentPayerField(QStringLiteral("1"), std::nullopt, std::nullopt));
    // Connected before the lists arrive, so that a report made while loading would be counted too.
    QSignalSpy reported(field, &AppointmentPayerField::changed);
    // Insurers and cards load separately, and choosing a payer needs both: one to offer the name,
    // the other to find the card.
    ASSERT_TRUE(waitUntil([field] { return field->insurers() && field->cards(); }));
    EXPECT_TRUE(reported.isEmpty()) << "nothing to report for Particular";
    EXPECT_FALSE(field->cardSelect()->isVisible());
    ASSERT_TRUE(chooseOption(field->payerSelect(), QStringLiteral("Odonto Vida")));
    // One choice gives one signal that carries payer and card together, not a signal for each.
    ASSERT_EQ(reported.size(), 1);
    EXPECT_EQ(reported.last().at(0).value<std::optional<QString>>(), u"401");
    EXPECT_EQ(reported.last().at(1).value<std::optional<QString>>(), u"cc1") << "cc2 of the same insurer is inactive";
    EXPECT_EQ(field->payerSelect()->frame()->helperText(),
        u"O convênio paga: o paciente não é cobrado por este atendimento.");
    EXPECT_TRUE(field->cardSelect()->isVisible());
    // right(7) takes as many letters as "inativa" has. The inactive card stays in the options
    // although it was passed over as the first choice.
    EXPECT_EQ(field->cardSelect()->options().at(1).label.right(7), u"inativa");
    grabToPng(&window(), "appointment_payer_field");

    // The card goes with its payer: cc1 belongs to insurer 401, so it may not remain once another
    // payer is chosen.
    ASSERT_TRUE(chooseOption(field->payerSelect(), QStringLiteral("Cartão Sorria Mais")));
    EXPECT_FALSE(reported.last().at(1).value<std::optional<QString>>()) << "the patient has no card of it";
    EXPECT_EQ(field->payerSelect()->frame()->helperText(), u"Cartão de desconto: o paciente paga o preço do cartão.");
    EXPECT_TRUE(field->findChild<QLabel*>(QStringLiteral("appointmentNoInsuranceCard"))->isVisible());
    // "Particular" is reported as the absence of an insurer, so both arguments are empty.
    ASSERT_TRUE(chooseOption(field->payerSelect(), QStringLiteral("Particular")));
    EXPECT_FALSE(reported.last().at(0).value<std::optional<QString>>());
    EXPECT_FALSE(reported.last().at(1).value<std::optional<QString>>());
}

TEST_F(InsuranceCardsTest, TheCardsOfAPatientLeftBehindNeverReachTheField)
{
    session();
    // The first patient's cards answer late.
    service().replace("GET", "/v1/patients/1/insurance-cards",
        FakeAnswer::json(
            QJsonObject { { "cards", QJsonArray { QJsonObject { { "id", "old" }, { "health_insurer_id", "401" } } } } })
            .after(400ms));
    // cc6 is not among the first patient's cards. Judging it by that patient's list would drop it
    // and send a report, which is what the spy watches for.
    auto* field = show(new AppointmentPayerField(QStringLiteral("1"), QStringLiteral("401"), QStringLiteral("cc6")));
    QSignalSpy reported(field, &AppointmentPayerField::changed);
    // Switched at once, while the first patient's read still has its 400 ms to go.
    field->setPatientId(QStringLiteral("8"));
    ASSERT_TRUE(waitUntil([field] { return field->cards().has_value(); }));
    EXPECT_TRUE(reported.isEmpty()) << "cc6 is the second patient's card of the insurer";
    // A predicate that is never true turns the wait into 900 ms of running events, well past the
    // 400 ms of the late answer. Its false result is expected and ignored.
    waitUntil([] { return false; }, 900ms);
    ASSERT_TRUE(field->cards());
    ASSERT_EQ(field->cards()->size(), 1);
    // The late answer also holds exactly one card, "old", so the size alone would not show which
    // patient's list is kept.
    EXPECT_EQ(field->cards()->first().value(u"id").toString(), u"cc6");
    EXPECT_TRUE(reported.isEmpty()) << "the late answer is dropped";

    field->setPatientId(std::nullopt);
    EXPECT_FALSE(field->cards()) << "no patient, no card field";
    EXPECT_FALSE(field->cardSelect()->isVisible());
}

TEST_F(InsuranceCardsTest, AnInsurerOfTheAppointmentStaysWhenTheListFails)
{
    session();
    service().replace("GET", "/v1/health-insurers", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    auto* field = show(new AppointmentPayerField(QStringLiteral("1"), QStringLiteral("402"), QStringLiteral("cc3")));
    // A failed read still leaves insurers() with a value, so the field does not stay in its
    // loading state.
    ASSERT_TRUE(waitUntil([field] { return field->insurers().has_value(); }));
    EXPECT_TRUE(field->isVisible());
    // Without the list there is no name for 402. The option stays under a general label, so the
    // appointment keeps its insurer.
    EXPECT_EQ(field->payerSelect()->options().last().label, u"Convênio")
        << "a failed read says nothing of deactivation";

    // Same patient and same failed list; only the payer and the card differ, so the visibility
    // follows from them.
    auto* empty = show(new AppointmentPayerField(QStringLiteral("1"), std::nullopt, std::nullopt));
    ASSERT_TRUE(waitUntil([empty] { return empty->insurers().has_value(); }));
    EXPECT_FALSE(empty->isVisible()) << "no insurers and Particular: no field at all";
}
