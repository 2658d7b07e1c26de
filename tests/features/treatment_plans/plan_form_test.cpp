// The plan editor as a user works it against the development service: a plan made from a template through
// the five steps, a payment split that fails after the plan was stored, a draft left on this computer while
// the service's copy changed, an update that keeps sessions, the editor shown as the appointment form's
// dialog, and the steps themselves (a line from the catalogue and from stock, a placement with its
// recurrence, an approval's payment split).

#include "core/api/financial_register/financial_register_api.h"
#include "core/api/patient/patient_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/session_identity.h"
#include "core/routing/app_router.h"
#include "core/storage/editor_draft.h"
#include "core/storage/preferences.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/patients/patient_picker_field.h"
#include "features/recording/recording_controller.h"
#include "features/stock/composition_editor.h"
#include "features/stock/stock_picker.h"
#include "features/treatment_plans/models/plan_editor.h"
#include "features/treatment_plans/models/plan_protocol.h"
#include "features/treatment_plans/screens/treatment_plan_form_screen.h"
#include "features/treatment_plans/treatment_plan_form.h"
#include "features/treatment_plans/widgets/locked_plan_items_notice.h"
#include "features/treatment_plans/widgets/plan_composition_step.h"
#include "features/treatment_plans/widgets/plan_line_card.h"
#include "features/treatment_plans/widgets/plan_protocol_dialogs.h"
#include "features/treatment_plans/widgets/plan_protocol_step.h"
#include "features/treatment_plans/widgets/plan_reason_dialog.h"
#include "features/treatment_plans/widgets/treatment_plan_payments_dialog.h"

#include "../recording/recording_bench.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "patient_picker_driver.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Base fixture that keeps one editor open at a time. Tests drive it through its widgets, then
// compare three outside records: the notices shown, the requests the development service received,
// and the drafts left in the preferences. Dialogs are mostly not operated but answered in advance
// through answers().
class PlanFormScreenTest : public ScreenTest
{
protected:
    // The clock is overridden ahead of the base set-up, so whatever that set-up builds from
    // appClockProvider already gets the manual clock. Without it the autosave and the pause before
    // a patient search could not be triggered by clock.advance(). The window size is fixed here
    // because several tests depend on which layout a width gives; those needing another size
    // resize again before opening.
    void SetUp() override
    {
        scope().overrideWithValue(appClockProvider, static_cast<AppClock&>(clock));
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    void TearDown() override
    {
        // The editor goes before the base fixture is torn down, because closing it can still write
        // its draft to the preferences. Deleting a null pointer does nothing, so a test that
        // opened no editor, or has already deleted it, also ends well.
        delete screen;
        ScreenTest::TearDown();
    }

    // Returns an editor that is ready to be worked, after two separate waits: first for the form
    // itself, then for the procedures. The checks are EXPECT because gtest's fatal assertions need
    // a void function; a wait that times out is therefore reported while the test carries on with
    // what is there.
    TreatmentPlanFormScreen* open(TreatmentPlanFormInputs inputs)
    {
        screen = show(new TreatmentPlanFormScreen(std::move(inputs)));
        // The pointer is tested before it is used, so an editor destroyed during the wait ends as
        // a failed expectation rather than a crash.
        EXPECT_TRUE(waitUntil([this] { return screen && !screen->isLoading(); }));
        // The catalogues arrive after a new plan shows.
        EXPECT_TRUE(waitUntil([this] { return !screen->editor().catalogues().procedures.isEmpty(); }));
        return screen;
    }

    TreatmentPlanFormScreen* openNew() { return open({ .patientId = "1" }); }
    // The order matters: queued events can still create, hide or relabel widgets, and the layouts
    // are settled on what those events leave behind. Measuring or searching before this may see
    // the state from before the last click.
    void settle()
    {
        QCoreApplication::processEvents();
        settleLayouts();
    }
    // Finds a widget after the pending redraws have run, which is why tests use it right after a
    // click or a change of step. Plain findNamed is enough where nothing is pending. A null result
    // is possible, so tests check it where a missing widget would otherwise be dereferenced.
    template <typename T> T* part(QWidget* root, const char* name)
    {
        settle();
        return findNamed<T>(root, QString::fromLatin1(name));
    }

    // Looked up on each call, so it follows whichever editor is open. On steps 0 to 3 this button
    // moves on; on step 4 it saves, with the label "Criar plano" for a new plan and "Salvar
    // alterações" for a stored one.
    QPushButton* mainButton() const { return findNamed<QPushButton>(screen, "planFormMain"); }
    // Clicks without waiting and without checking that a step was gained: a step with a problem
    // keeps the editor where it is, and the remaining clicks run into the same check. Callers
    // therefore compare step() afterwards. From step 0, forward(4) ends on step 4; one more click
    // would save.
    void forward(int steps)
    {
        for (int n = 0; n < steps; ++n)
            mainButton()->click();
    }
    // Body of the latest matching request, or an empty object when none was sent. An absent key
    // then looks the same as an absent request, so a test that expects a key to be missing should
    // also expect some other value to be present.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }
    // Reads the preferences directly rather than asking the editor, so it shows what would survive
    // the editor being closed.
    std::optional<QString> storedDraft(const QString& key) const { return readProvider(preferencesProvider).text(key); }
    // What the user sees once the redraws queued by the last change have run.
    void snap(QWidget* target, const char* name)
    {
        QCoreApplication::processEvents();
        settleLayouts();
        grabToPng(target, name);
    }
    bool badgeShown(const QString& label) const
    {
        // findChildren also returns badges that are hidden, so a matching label counts only while
        // its badge is visible.
        const QList<AppBadge*> badges = screen->findChildren<AppBadge*>();
        return std::any_of(badges.begin(), badges.end(),
            [&label](const AppBadge* b) { return b->isVisible() && b->label() == label; });
    }
    // One Pix payment with a fixed due date, the amount in cents: 450000 is R$ 4.500,00. The same
    // value serves as the dialog's answer and as the expected request body, so comparing the two
    // shows that the payment reached the service unchanged.
    static QJsonArray onePixPayment(qint64 cents)
    {
        return QJsonArray { QJsonObject {
            { "method", "pix" }, { "amount_cents", cents }, { "due_date", "2026-12-21" } } };
    }

    ManualClock clock;
    // A QPointer becomes null when the widget is destroyed by whatever route, be it a test's own
    // delete or another widget being shown in its place. That keeps the delete in TearDown from
    // running on a widget that is already gone, and lets a test assert that the editor still
    // exists.
    QPointer<TreatmentPlanFormScreen> screen;
};

class PlanFormRecordingTest : public PlanFormScreenTest
{
protected:
    // The bench's microphone and chime; the clock stays the editor's own.
    void SetUp() override
    {
        // Like the clock, these overrides are put in before the inherited set-up runs. Each
        // factory built here is a new object, but they share the bench's one microphone, which is
        // how the take prepared below reaches the recording that the test starts.
        scope().overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(bench.microphone); });
        scope().overrideWithValue<RecordingChime>(recordingChimeProvider, bench.chime);
        bench.microphone.nextTake = RecordingBench::take('A');
        PlanFormScreenTest::SetUp();
    }

    RecordingBench bench;
};

} // namespace

// The navigation row keeps clear of the floating recording pill from the moment a recording starts.
TEST_F(PlanFormRecordingTest, TheButtonsMakeRoomForARecordingThatStartsWhileTheEditorIsOpen)
{
    openNew();
    settle();
    // Free space between the main button's right edge and the editor's right edge. mapTo turns the
    // button's corner into the editor's coordinates, whatever containers lie between: in an editor
    // 1000 wide, a button at x 800 and 100 wide leaves 100. It settles first because starting a
    // recording moves the row.
    const auto clearance = [this] {
        settle();
        return screen->width() - (mainButton()->mapTo(screen, QPoint()).x() + mainButton()->width());
    };
    // The distance before any recording. The two bounds below show that the usual 76 is kept and
    // that the wider 328 is not there yet; otherwise the later comparison would prove nothing.
    const int plain = clearance();
    EXPECT_GE(plain, 76);
    EXPECT_LT(plain, 328);
    waitForTask(readProvider(recordingProvider).start({}, QStringLiteral("1"), QStringLiteral("Ana Souza")));
    ASSERT_TRUE(readProvider(recordingProvider).isActive());
    // Exactly 328 − 76 = 252 pixels are added, whatever other margins are part of the measured
    // distance. An equality rather than a minimum also catches the two clearances being added
    // together.
    EXPECT_EQ(clearance(), plain - 76 + 328);
    snap(&window(), "plan_form_beside_recording");
}

TEST_F(PlanFormScreenTest, APlanFromATemplateGoesThroughTheFiveStepsAndIsSavedWithItsPayments)
{
    open({ .patientId = "1", .fromTemplateId = "6601" });
    EXPECT_EQ(findNamed<QLineEdit>(screen, "planTitle")->text(), "Protocolo Botox");
    EXPECT_EQ(screen->compositionStep()->cards().size(), 2);
    // The patient's name comes with its own answer, which may arrive after the editor has stopped
    // loading, so the subtitle is waited for.
    ASSERT_TRUE(waitUntil([this] {
        return screen->findChild<PageHeader*>()->subtitle() == QStringLiteral("Paciente: Maria Aparecida da Silva");
    }));
    snap(&window(), "plan_form_information");

    // Every 3 s the draft is kept under the patient and the template.
    clock.advance(TreatmentPlanFormScreen::autosaveInterval);
    // The key is kept in a variable because the editor's own key changes once the plan has an id.
    // Asking the editor after the save would look for the draft under another name and miss one
    // left under this key.
    const QString draftKey = screen->draftStorageKey();
    EXPECT_TRUE(draftKey.endsWith(u"treatment_plan_new_1_modelo_6601"));
    ASSERT_TRUE(storedDraft(draftKey).has_value());

    forward(1);
    EXPECT_EQ(screen->step(), 1);
    snap(&window(), "plan_form_composition");
    forward(1);
    EXPECT_EQ(screen->step(), 2);
    EXPECT_TRUE(waitUntil([this] { return badgeShown(QStringLiteral("Toxina botulínica (terço superior) 3/3")); }));
    snap(&window(), "plan_form_protocol");
    forward(1);
    ASSERT_EQ(screen->step(), 3) << notices().join(" | ").toStdString();
    // The final value starts at the suggested value: three toxin sessions and the toxin area.
    EXPECT_EQ(findNamed<QLineEdit>(screen, "plan-final-value")->text(), QStringLiteral("R$\u00A04.500,00"));
    EXPECT_EQ(findNamed<QLineEdit>(screen, "plan-fee")->text(), QStringLiteral("R$\u00A0300,00"));
    snap(&window(), "plan_form_pricing");
    forward(1);
    ASSERT_EQ(screen->step(), 4);

    // The template brings its payment (a card in three instalments); it is changed to one Pix.
    EXPECT_EQ(screen->editor().state().payments.size(), 1);
    // The answer is queued before the click, since the dialog takes it when it opens. hasPending
    // turning false shows that the dialog was really asked for, and the badge that follows shows
    // that its answer reached the editor's state. 450000 cents equals the final value of R$
    // 4.500,00, hence "Completo".
    answers().answerNext(TreatmentPlanPaymentsDialog::dialogKey, QVariant(onePixPayment(450000)));
    ASSERT_TRUE(click(screen, QStringLiteral("Editar")));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(TreatmentPlanPaymentsDialog::dialogKey); }));
    ASSERT_TRUE(waitUntil([this] { return badgeShown(QStringLiteral("Completo")); }));
    const auto accounts = service().requestsTo("GET", "/v1/financial/bank-accounts");
    // A fatal check, because back() on an empty list is undefined behaviour.
    ASSERT_FALSE(accounts.empty());
    EXPECT_EQ(accounts.back().queryValue("active_only"), "true");
    snap(&window(), "plan_form_payment");

    EXPECT_EQ(mainButton()->text(), "Criar plano");
    mainButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Plano de tratamento criado")); }));
    const QJsonObject created = lastBody("POST", "/v1/treatment-plans");
    // The editor was opened with the text "1", while the body carries the number 1.
    EXPECT_EQ(created.value("patient_id"), 1) << "as the service keys its patients";
    EXPECT_EQ(created.value("title"), "Protocolo Botox");
    // Amounts travel in cents: the fee shown as R$ 300,00 is sent as 30000.
    EXPECT_EQ(created.value("fee_total_cents").toInteger(), 30000);
    EXPECT_EQ(created.value("validity_months").toInt(), 6);
    EXPECT_EQ(created.value("items").toArray().size(), 2);
    EXPECT_EQ(created.value("protocol").toObject().value("entries").toArray().size(), 4);
    const auto syncs = service().requests();
    // The new plan's id is chosen by the service and is not known here, so the payment request is
    // found by its method and the end of its path.
    const auto payment = std::find_if(syncs.begin(), syncs.end(),
        [](const RecordedRequest& r) { return r.method == "PUT" && r.path.endsWith(u"/payments"); });
    ASSERT_NE(payment, syncs.end());
    EXPECT_EQ(payment->json().toObject().value("payments").toArray(), onePixPayment(450000));
    // The work is stored: no draft is left, under either key.
    EXPECT_FALSE(storedDraft(draftKey).has_value());
    // A search over the stored keys rather than one lookup: a draft could remain under the new
    // plan's key or under the "edit" key that a plan gets once it has an id.
    EXPECT_TRUE(readProvider(preferencesProvider).keys().filter(u"treatment_plan_").isEmpty());
    EXPECT_EQ(readProvider(appRouterProvider).current().location(), "/pacientes/1/prontuario?tab=tratamento");
}

// While the plan is on its way the main button keeps its label and turns its check into a progress circle;
// a draft's save leaves it as it is.
TEST_F(PlanFormScreenTest, TheMainButtonTurnsWhileItsPlanIsSaved)
{
    open({ .patientId = "1", .fromTemplateId = "6601" });
    // The delay of three seconds keeps the save under way long enough for the button to be
    // observed in the middle of it. The answer names plan 77, so the payments that follow go to
    // that plan's address, which is given an answer of its own below.
    service().replace("POST", "/v1/treatment-plans",
        FakeAnswer::json(QJsonObject { { "plan", QJsonObject { { "id", 77 } } } }, 201)
            .after(std::chrono::milliseconds(3000)));
    service().replace(
        "PUT", "/v1/treatment-plans/77/payments", FakeAnswer::json(QJsonObject { { "plan", QJsonObject() } }));
    auto* turning = mainButton()->findChild<BusyButtonIcon*>();
    ASSERT_NE(turning, nullptr);
    ASSERT_TRUE(click(screen, QStringLiteral("Salvar rascunho")));
    ASSERT_TRUE(waitUntil([this] { return screen->isSaving(); }));
    EXPECT_FALSE(turning->isBusy()) << "a draft's save is not the main button's";
    ASSERT_TRUE(waitUntil([this] { return !screen->isSaving(); }));

    // A fresh editor, because the first one has already stored its plan as a draft. The icon is
    // looked up again further down for the same reason: the earlier pointer belongs to the
    // previous editor's button.
    open({ .patientId = "1", .fromTemplateId = "6601" });
    forward(4);
    ASSERT_EQ(screen->step(), 4) << notices().join(" | ").toStdString();
    turning = mainButton()->findChild<BusyButtonIcon*>();
    mainButton()->click();
    ASSERT_TRUE(waitUntil([this] { return screen->isSaving(); }));
    EXPECT_TRUE(turning->isBusy());
    EXPECT_EQ(mainButton()->text(), "Criar plano");
    // Disabled while the request is out, so a second click cannot start a second save.
    EXPECT_FALSE(mainButton()->isEnabled());
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Plano de tratamento criado")); }));
}

TEST_F(PlanFormScreenTest, StepsAreCheckedOnTheWayForwardAndStopAtTheFirstProblem)
{
    open({ .patientId = "1" });
    auto* pill = findNamed<QPushButton>(screen, "planStepPill");
    ASSERT_TRUE(pill);
    forward(1);
    EXPECT_EQ(screen->step(), 0);
    EXPECT_TRUE(notices().contains(QStringLiteral("Informe o nome do plano")));
    type(findNamed<QLineEdit>(screen, "planTitle"), QStringLiteral("Plano de Verão"));
    // A jump ahead runs the checks of the steps it passes. The name is now filled in, so step 0
    // lets it through, and the empty composition stops it on step 1 instead of the requested 4.
    screen->requestStep(4);
    EXPECT_EQ(screen->step(), 1);
    EXPECT_TRUE(notices().contains(QStringLiteral("Adicione pelo menos um item à composição")));
    ASSERT_TRUE(click(screen, QStringLiteral("Adicionar item")));
    // The same jump now finds a line, but one that refers to no service yet. The complaint moves
    // from the composition as a whole to the line, which it counts from 1.
    screen->requestStep(4);
    EXPECT_TRUE(notices().contains(QStringLiteral("Selecione a referência do item 1")));
    // Saving as a draft skips the steps but not the patient and the name.
    ASSERT_TRUE(click(screen, QStringLiteral("Salvar rascunho")));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Rascunho salvo. Ele fica na lista do paciente até você concluir."));
    }));
    // The status is checked first, which also proves that a body was sent. The check below would
    // otherwise hold for an empty object too.
    EXPECT_EQ(lastBody("POST", "/v1/treatment-plans").value("status"), "draft");
    // The line without a reference is left out of the draft's body instead of being sent half
    // filled.
    EXPECT_FALSE(lastBody("POST", "/v1/treatment-plans").contains("items"));
}

TEST_F(PlanFormScreenTest, AFailedPaymentSplitKeepsTheEditorOnTheSavedPlanAndItsDraft)
{
    int syncs = 0;
    // The path holds a placeholder because the plan has no id until the test has saved it. The
    // counter makes the first payment request fail with 422 and the later ones succeed, so the
    // same editor can be seen failing and then recovering.
    service().replace("PUT", "/v1/treatment-plans/{id}/payments", [&syncs](const RecordedRequest&) {
        return ++syncs == 1 ? FakeAnswer::json(QJsonObject { { "message", "Conta bancária inativa." } }, 422)
                            : FakeAnswer::json(QJsonObject { { "plan", QJsonObject { { "id", 1 } } } });
    });
    open({ .patientId = "1", .fromTemplateId = "6601" });
    forward(4);
    ASSERT_EQ(screen->step(), 4);
    answers().answerNext(TreatmentPlanPaymentsDialog::dialogKey, QVariant(onePixPayment(100000)));
    ASSERT_TRUE(click(screen, QStringLiteral("Editar")));
    // The amount is part of the condition because the template already brings one payment: waiting
    // for the size alone would be satisfied before the dialog's answer has arrived.
    ASSERT_TRUE(waitUntil([this] {
        const JsonList& payments = screen->editor().state().payments;
        return payments.size() == 1 && payments.front().value(u"amount_cents").toInteger() == 100000;
    }));
    mainButton()->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Plano salvo, mas o pagamento falhou: Conta bancária inativa."));
    }));
    EXPECT_FALSE(notices().contains(QStringLiteral("Plano de tratamento criado")));
    // The pointer would be null had the editor been left. Staying open and no longer saving are
    // both needed for the user to try again.
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->isSaving());
    // The id comes from the answer to the create, which succeeded before the payments failed. From
    // here on the editor treats the plan as stored: its draft key, its button's label and its next
    // request all follow from this id.
    const std::optional<QString> planId = screen->editor().planId();
    ASSERT_TRUE(planId.has_value());
    // The plan's draft stays, now as the saved plan's own.
    EXPECT_TRUE(screen->draftStorageKey().endsWith(u"treatment_plan_edit_" + *planId));
    EXPECT_TRUE(storedDraft(screen->draftStorageKey()).has_value());
    EXPECT_EQ(mainButton()->text(), "Salvar alterações");
    // The protocol is stored with the plan: its schedule is offered as saved.
    screen->requestStep(2);
    ASSERT_EQ(screen->step(), 2);
    auto* hint = part<QLabel>(screen, "plan-schedule-pdf-hint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(
        hint->text(), QStringLiteral("Sai o que está salvo no plano. Mudou alguma semana? Salve antes de baixar."));
    // Back to the last step, because on an earlier one the main button would move forward instead
    // of saving.
    screen->requestStep(4);
    ASSERT_EQ(screen->step(), 4);

    // Trying again changes the plan that exists: no second one.
    mainButton()->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Plano de tratamento atualizado")); }));
    // Counted over both attempts: one create from the first, and one update of the same plan from
    // the second.
    EXPECT_EQ(service().requestsTo("POST", "/v1/treatment-plans").size(), 1u);
    EXPECT_EQ(service().requestsTo("PUT", "/v1/treatment-plans/" + *planId).size(), 1u);
    EXPECT_TRUE(readProvider(preferencesProvider).keys().filter(u"treatment_plan_").isEmpty());
}

// A new plan whose answer was lost is sent again under its key, so the service holds one plan; what was
// changed in between follows as an update of that plan rather than being lost under the first answer.
TEST_F(PlanFormScreenTest, ANewPlanWhoseAnswerWasLostIsCreatedOnceWithTheLatestChanges)
{
    // The two passes share everything up to the lost answer and differ only in whether the title
    // is changed before the second click.
    for (const bool changed : { false, true }) {
        SCOPED_TRACE(changed ? "changed before the retry" : "sent again as it was");
        // Requests and notices pile up over the passes. The requests are cleared and the notices
        // are read from a remembered position, so the second pass cannot be satisfied by what the
        // first one left.
        service().clearRequests();
        const int since = newestNotice();
        open({ .patientId = "1", .fromTemplateId = "6601" });
        forward(4);
        ASSERT_EQ(screen->step(), 4);
        // The service does its work and the answer is then dropped. From the editor's side the
        // outcome is unknown, which is why it reports an unconfirmed save rather than a failure.
        service().injectFault("POST", "/v1/treatment-plans", { FakeFault::Kind::dropAfterWork });
        mainButton()->click();
        ASSERT_TRUE(waitUntil([this, since] { return noticesSince(since).contains(ErrorTexts::unconfirmedSave); }))
            << noticesSince(since).join(" | ").toStdString();
        // The main button is disabled during a save, so the second click has to wait for the first
        // save to end.
        ASSERT_TRUE(waitUntil([this] { return !screen->isSaving(); }));
        EXPECT_FALSE(screen->editor().planId().has_value());
        if (changed) {
            // The title is on step 0 and the main button saves on step 4, so the test goes back
            // for the change and returns before it clicks.
            screen->requestStep(0);
            retype(findNamed<QLineEdit>(screen, "planTitle"), QStringLiteral("Protocolo Botox revisto"));
            screen->requestStep(4);
            ASSERT_EQ(screen->step(), 4);
        }
        mainButton()->click();
        ASSERT_TRUE(waitUntil(
            [this, since] { return noticesSince(since).contains(QStringLiteral("Plano de tratamento criado")); }));
        const auto creates = service().requestsTo("POST", "/v1/treatment-plans");
        const QList<QByteArray> keys = idempotencyKeys(creates);
        // Two creates were sent, the lost one and its repetition. Equal keys let the service
        // recognise the second as the first and answer with the plan it already holds.
        ASSERT_EQ(keys.size(), 2);
        EXPECT_EQ(keys.at(0), keys.at(1)) << "one plan at the service";
        const std::optional<QString> planId = screen->editor().planId();
        ASSERT_TRUE(planId.has_value());
        const auto updates = service().requestsTo("PUT", "/v1/treatment-plans/" + *planId);
        // The repeated create is answered with the plan as first stored, under its old title. The
        // new title therefore needs an update after it, while an unchanged plan needs none.
        if (changed) {
            ASSERT_EQ(updates.size(), 1u);
            EXPECT_EQ(updates.back().json().toObject().value("title"), "Protocolo Botox revisto");
        } else {
            EXPECT_TRUE(updates.empty());
        }
        // Closes this pass's editor before the next one opens. The pointer becomes null with it,
        // so the clean-up at the end of the test does not delete it twice.
        delete screen;
    }
}

// An update whose answer was lost goes again under its key only as it was: changed since, it is another write,
// which the service stores instead of answering with the first one's result.
TEST_F(PlanFormScreenTest, AnUpdateChangedAfterALostAnswerIsSentAsANewOne)
{
    open({ .planId = "1" });
    const QString path = QStringLiteral("/v1/treatment-plans/1");
    // Three saves, each losing its answer: a title, the same title again, and another title. The
    // first two should share a key and the third should have its own, which is what the
    // comparisons after the loop check by position.
    for (const QString& title : { QStringLiteral("Revisto"), QStringLiteral("Revisto"), QStringLiteral("Revisto 2") }) {
        retype(findNamed<QLineEdit>(screen, "planTitle"), title);
        service().injectFault("PUT", path, { FakeFault::Kind::dropAfterWork });
        // Plan 1 is approved, so a save that changes it asks for a reason. One answer is queued
        // per pass because each save asks again.
        answers().answerNext(planJustificationDialogKey, QVariant(QStringLiteral("Pedido da paciente")));
        // The count from before the save makes the wait refer to this pass's request. isSaving()
        // alone could still be false from before the save began.
        const size_t before = service().requestsTo("PUT", path).size();
        screen->save();
        ASSERT_TRUE(
            waitUntil([&] { return service().requestsTo("PUT", path).size() > before && !screen->isSaving(); }));
    }
    const auto updates = service().requestsTo("PUT", path);
    const QList<QByteArray> keys = idempotencyKeys(updates);
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(0), keys.at(1)) << "the same save sent again";
    EXPECT_NE(keys.at(1), keys.at(2)) << "another title is another save";
    EXPECT_EQ(updates.back().json().toObject().value("title"), "Revisto 2");
}

TEST_F(PlanFormScreenTest, ACreateAnswerWithoutIdIsAFailureAndNothingElseIsSent)
{
    service().replace("POST", "/v1/treatment-plans", FakeAnswer::json(QJsonObject { { "message", "ok" } }, 201));
    open({ .patientId = "1", .fromTemplateId = "6601" });
    forward(4);
    // A draft is written before the save is tried, so the last check can show that the failure did
    // not remove it.
    clock.advance(TreatmentPlanFormScreen::autosaveInterval);
    mainButton()->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("Erro ao salvar plano: o serviço não devolveu o plano criado"));
    }));
    EXPECT_FALSE(screen->editor().planId().has_value());
    const auto sent = service().requests();
    // The address of the payment request is built from the plan's id. With no id in the answer, no
    // PUT of any kind may go out.
    EXPECT_TRUE(std::none_of(sent.begin(), sent.end(), [](const RecordedRequest& r) { return r.method == "PUT"; }));
    EXPECT_TRUE(storedDraft(screen->draftStorageKey()).has_value());
}

TEST_F(PlanFormScreenTest, ADraftOfAPlanTheServiceChangedSinceAsksWhichOneToKeep)
{
    // A draft of plan 1 begun on a copy older than the one the service holds now.
    const QString key = EditorDraft::storageKey(
        userAndClinicKey(readProvider(authProvider).user()), QStringLiteral("treatment_plan_edit_1"));
    // The old record_updated_at is what makes the draft differ from the service's copy and so
    // brings up the question. Title and step are given values that the stored plan does not open
    // with, so a restored draft can be told from a fresh load by both.
    const QJsonObject draft { { "title", "Título do rascunho" }, { "record_updated_at", "2020-01-01T00:00:00Z" },
        { "items", QJsonArray() }, { "step", 1 } };
    const QString text = QString::fromUtf8(
        QJsonDocument(QJsonObject { { "saved_at", 1 }, { "payload", draft } }).toJson(QJsonDocument::Compact));
    for (const bool keepDraft : { false, true }) {
        SCOPED_TRACE(keepDraft);
        // The editor before (which keeps its own draft on closing) is gone first.
        show(new QWidget);
        // Written anew in each pass, and after the previous editor has gone, so both passes start
        // from the same old draft whatever the pass before did with the key.
        ASSERT_TRUE(readProvider(preferencesProvider).setValue(key, text));
        answers().answerNext(confirmDialogKey, QVariant(keepDraft));
        open({ .planId = "1" });
        // Nothing pending means that the editor took the answer, and so asked. Without this the
        // pass that drops the draft would also succeed if the draft had never been noticed.
        EXPECT_FALSE(answers().hasPending(confirmDialogKey)) << "the question was asked";
        EXPECT_EQ(findNamed<QLineEdit>(screen, "planTitle")->text(),
            keepDraft ? QStringLiteral("Título do rascunho") : QStringLiteral("Reabilitação e clareamento"));
        EXPECT_EQ(screen->step(), keepDraft ? 1 : 0);
    }
}

TEST_F(PlanFormScreenTest, AnApprovedPlanAsksWhyAndAnUpdateThatKeptSessionsSaysSo)
{
    open({ .planId = "1" });
    EXPECT_TRUE(screen->editor().state().approved);
    retype(findNamed<QLineEdit>(screen, "planTitle"), QStringLiteral("Reabilitação e clareamento (revisto)"));
    forward(4);
    ASSERT_EQ(screen->step(), 4);
    // Giving up the reason abandons the save without a word.
    answers().answerNext(planJustificationDialogKey, std::nullopt);
    mainButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(planJustificationDialogKey); }));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/treatment-plans/1").empty());

    // The replaced answer reports one locked item, which turns the usual notice of success into a
    // dialog. Both dialogs are answered in advance, the reason first, since it is asked before the
    // update and the other after its answer.
    service().replace("PUT", "/v1/treatment-plans/1",
        FakeAnswer::json(QJsonObject { { "plan", QJsonObject { { "id", 1 } } }, { "locked_items", 1 } }));
    answers().answerNext(planJustificationDialogKey, QVariant(QStringLiteral("Paciente pediu mais uma sessão")));
    answers().answerNext(lockedPlanItemsDialogKey, QVariant(true));
    mainButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(lockedPlanItemsDialogKey); }));
    // The payments go out as a separate request, which may follow later than the dialog being
    // answered, so it has a wait of its own.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/treatment-plans/1/payments").empty(); }));
    // The plan gets its reason and the one change: its items and pricing stay as stored.
    EXPECT_EQ(lastBody("PUT", "/v1/treatment-plans/1"),
        (QJsonObject { { "justification", "Paciente pediu mais uma sessão" },
            { "title", "Reabilitação e clareamento (revisto)" } }));
    // The reason is asked for once and sent with both writes.
    EXPECT_EQ(
        lastBody("PUT", "/v1/treatment-plans/1/payments").value("justification"), "Paciente pediu mais uma sessão");
    EXPECT_FALSE(notices().contains(QStringLiteral("Plano de tratamento atualizado")));
    // Checks the wording for a single session, where the Portuguese noun and verbs are in the
    // singular.
    EXPECT_EQ(lockedPlanItemsText(1),
        QStringLiteral(
            "Plano atualizado, mas 1 sessão continuou no plano porque já foi usada ou tem agendamento ativo. "
            "Para tirar do plano uma sessão ainda não realizada, cancele o agendamento dela e edite de "
            "novo."));
}

TEST_F(PlanFormScreenTest, AnApprovedPlanSavedUntouchedAsksNothingAndWritesNothing)
{
    AppRouter& router = readProvider(appRouterProvider);
    // With nothing to save there is no request to wait for, so the change of address is the sign
    // that the click has been dealt with. The checks for absent dialogs and requests mean
    // something only after it.
    const QString before = router.current().location();
    open({ .planId = "1" });
    forward(4);
    ASSERT_EQ(screen->step(), 4);
    mainButton()->click();
    // A reason alone would add a history entry for a plan that did not change.
    ASSERT_TRUE(waitUntil([&] { return router.current().location() != before; })) << "the editor did not leave";
    EXPECT_EQ(visibleDialog<AppDialog>(), nullptr);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/treatment-plans/1").empty());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/treatment-plans/1/payments").empty());
    EXPECT_TRUE(readProvider(preferencesProvider).keys().filter(u"treatment_plan_").isEmpty()) << "no draft is left";
}

// Opened from the financial page, a saved plan is shown among its patient's plans rather than leaving the
// user where the editor was opened.
TEST_F(PlanFormScreenTest, AnEditedPlanOnceSavedIsShownAmongItsPatientsPlans)
{
    AppRouter& router = readProvider(appRouterProvider);
    // go and push build a history with a page beneath the editor. canPop() confirms it, so that
    // leaving by simply going back would be possible and the test can tell it from what the editor
    // does instead.
    router.go(QStringLiteral("/financeiro"));
    router.push(QStringLiteral("/planos/1/editar?template=false&open=pagamento"));
    ASSERT_TRUE(router.canPop());
    // openPayment opens the payment dialog without a click, so its answer has to be queued before
    // the editor is created. The empty answer closes it with nothing changed.
    answers().answerNext(TreatmentPlanPaymentsDialog::dialogKey, std::nullopt);
    open({ .planId = "1", .openPayment = true });
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(TreatmentPlanPaymentsDialog::dialogKey); }));
    retype(findNamed<QLineEdit>(screen, "planTitle"), QStringLiteral("Reabilitação e clareamento (revisto)"));
    answers().answerNext(planJustificationDialogKey, QVariant(QStringLiteral("Paciente pediu outro nome")));
    screen->save();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Plano de tratamento atualizado")); }));
    EXPECT_EQ(router.current().location(), "/pacientes/1/prontuario?tab=tratamento");
    // The history was replaced rather than extended: neither the editor nor the financial page is
    // left to go back to.
    EXPECT_FALSE(router.canPop());
}

TEST_F(PlanFormScreenTest, AsTheAppointmentFormsDialogItAnswersTheSavedPlanAndCannotBeLeftWhileSaving)
{
    service().replace("POST", "/v1/treatment-plans",
        FakeAnswer::json(QJsonObject { { "plan", QJsonObject { { "id", 77 } } } }, 201)
            .after(std::chrono::milliseconds(3000)));
    service().replace(
        "PUT", "/v1/treatment-plans/77/payments", FakeAnswer::json(QJsonObject { { "plan", QJsonObject() } }));
    // Two levels of optional keep two facts apart: the outer one says whether the dialog has
    // ended, the inner one whether it ended with a plan's id. A dialog that is left without saving
    // can then be told from one that is still open.
    std::optional<std::optional<QString>> answer;
    QWidget* host = show(new QWidget);
    whileAlive(host, showTreatmentPlanFormDialog(host, QStringLiteral("2")),
        [&answer](std::optional<QString> id) { answer = id; });
    TreatmentPlanFormScreen* editor = nullptr;
    // The dialog and the editor inside it are looked up again on each try, because both appear
    // some time after the call and the editor then still has to load.
    ASSERT_TRUE(waitUntil([&] {
        editor
            = visibleDialog<AppDialog>() ? visibleDialog<AppDialog>()->findChild<TreatmentPlanFormScreen*>() : nullptr;
        return editor && !editor->isLoading();
    }));
    auto* dialog = visibleDialog<AppDialog>();
    ASSERT_TRUE(waitUntil([&] { return editor->editor().state().chosenPatient.has_value(); }));
    snap(dialog, "plan_form_dialog");
    type(editor->findChild<QLineEdit*>("planTitle"), QStringLiteral("Avulso"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar rascunho")));
    ASSERT_TRUE(waitUntil([&] { return editor->isSaving(); }));
    // Closing is refused while the create is out. Had the dialog closed here, its caller would
    // have been answered without the id of a plan that the service was about to store.
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays while the plan is saved";
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, "77");
}

// A user who may not see sale values meets a locked page, and leaves it by the back arrow.
TEST_F(PlanFormScreenTest, WithoutSaleValuesThePageIsLockedAndOffersTheWayBack)
{
    // The user keeps the right to read the agenda and the patients but loses the one for sale
    // values, so the lock comes from that permission alone.
    changeUser({ { "permissions", QJsonArray { "agenda.read", "patients.read" } } });
    // Shown directly instead of through open(), whose waits are meant for an editor that can be
    // worked; here the locked notice is what has to appear.
    screen = show(new TreatmentPlanFormScreen({ .patientId = "1" }));
    EmptyState* locked = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        locked = screen->findChild<EmptyState*>();
        return locked && locked->isVisible();
    }));
    EXPECT_EQ(locked->title(), "Sem permissão para valores de venda");
    EXPECT_EQ(locked->iconName(), "lock");
    auto* leave = screen->findChild<AppIconButton*>("planFormLeave");
    ASSERT_NE(leave, nullptr);
    EXPECT_EQ(leave->iconName(), "arrow_back");
    EXPECT_EQ(leave->toolTip(), "Voltar para planos");
    snap(screen, "plan_form_without_sale_values");
}

TEST_F(PlanFormScreenTest, FitsASmallWindow)
{
    resizeWindow(1024, 700);
    open({ .patientId = "5", .fromTemplateId = "6602" });
    snap(&window(), "plan_form_small_information");
    // The unit is chosen inside the duration's own box, at its end, and typed digits stay clear of it.
    auto* duration = part<QLineEdit>(screen, "planDuration");
    auto* unit = part<AppSelectField>(screen, "planDurationUnit");
    ASSERT_TRUE(duration && unit);
    // The unit is a child of the line edit, so its geometry is in the line edit's coordinates and
    // can be compared with rect() directly.
    EXPECT_EQ(unit->parentWidget(), duration);
    EXPECT_TRUE(duration->rect().contains(unit->geometry()));
    EXPECT_GT(unit->x(), duration->width() / 2);
    // The right text margin is at least as wide as the unit, so typed digits end before they run
    // beneath it.
    EXPECT_GE(duration->textMargins().right(), unit->width());
    forward(1);
    snap(&window(), "plan_form_small_composition");
    EXPECT_TRUE(mainButton()->isVisible());
    EXPECT_LE(mainButton()->mapTo(&window(), QPoint(mainButton()->width(), mainButton()->height())).x(), 1024);

    // A new line is brought into view: the page slides to its end.
    ASSERT_TRUE(click(screen, QStringLiteral("Adicionar item")));
    QScrollBar* bar = part<QScrollArea>(screen, "planFormBody")->verticalScrollBar();
    // The slide takes time, so its end is waited for. A maximum above zero is required because a
    // page with nothing to scroll has value and maximum both at 0 and would count as scrolled.
    EXPECT_TRUE(waitUntil([bar] { return bar->maximum() > 0 && bar->value() == bar->maximum(); }))
        << bar->value() << " of " << bar->maximum();
}

// The patient of the address arrives late: the one the user picked meanwhile stays the plan's.
TEST_F(PlanFormScreenTest, APatientPickedWhileTheFirstIsOnItsWayStays)
{
    // Held back for 600 ms so that the user's choice can come first. open() does not wait for this
    // patient, which is what leaves the time in between.
    service().replace("GET", "/v1/patients/1",
        FakeAnswer::json(
            QJsonObject { { "patient", QJsonObject { { "id", 1 }, { "full_name", "Maria Aparecida da Silva" } } } })
            .after(std::chrono::milliseconds(600)));
    open({ .patientId = "1" });
    auto* picker = part<PatientPickerField>(screen, "planPatient");
    ASSERT_NE(picker, nullptr);
    // The search waits for the typing to pause.
    ASSERT_TRUE(choosePatientInPicker(
        picker, QStringLiteral("Ana Beatriz"), [this] { clock.advance(std::chrono::milliseconds(1000)); }));
    ASSERT_TRUE(waitUntil([this] { return screen->editor().state().patientId == u"3"; }));
    // The request for the first patient must really have gone out; otherwise no late answer could
    // arrive and the test would pass without testing anything.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/patients/1").empty(); }));
    // A later question answered later still: once it is back, the first patient's answer has landed.
    service().replace("GET", "/v1/patients/4",
        FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "id", 4 } } } })
            .after(std::chrono::milliseconds(700)));
    // Set on success and on failure alike, since the probe serves only to measure time. It is
    // asked after the first request and takes 700 ms against 600, so when it is back the first
    // patient's answer is due too, and the picked patient must still stand.
    bool probed = false;
    whileAlive(
        screen, readProvider(patientApiProvider).getPatient(QStringLiteral("4")),
        [&probed](QJsonObject) { probed = true; }, [&probed](std::exception_ptr) { probed = true; });
    ASSERT_TRUE(waitUntil([&probed] { return probed; }));
    EXPECT_EQ(screen->editor().state().patientId, u"3");
    EXPECT_EQ(screen->findChild<PageHeader*>()->subtitle(), QStringLiteral("Paciente: Ana Beatriz Souza"));
}

// Tab goes through every field of the first two steps and on to the buttons: the duration's unit, inside the
// number's box, lets it go on to the description.
TEST_F(PlanFormScreenTest, TabReachesEveryFieldOfTheFirstSteps)
{
    open({ .patientId = "1", .fromTemplateId = "6601" });
    // Puts the focus on a field and collects the widgets that Tab then stops at. Each step of the
    // editor needs its own walk, because the fields of hidden steps take no focus.
    const auto reachedFrom = [this](QWidget* start) {
        start->setFocus(Qt::TabFocusReason);
        QList<QWidget*> reached;
        for (QWidget* stop : tabStops(&window()))
            reached.append(stop);
        return reached;
    };
    QList<QWidget*> reached = reachedFrom(findNamed<QLineEdit>(screen, "planTitle"));
    // The drop-down inside the unit's select is looked for rather than the select itself, as it is
    // the part that the walk with Tab stops at.
    for (QWidget* wanted : QList<QWidget*> { findNamed<QLineEdit>(screen, "planDuration"),
             findNamed<AppSelectField>(screen, "planDurationUnit")->dropDown(),
             findNamed<QWidget>(screen, "planDescription"), mainButton() })
        EXPECT_TRUE(reached.contains(wanted)) << describe(wanted).toStdString();

    forward(1);
    settle();
    reached = reachedFrom(findNamed<QLineEdit>(screen, "planItemQuantity"));
    for (const char* name : { "planItemUnitPrice", "planItemDuration", "planItemDuplicate", "planAddItem" })
        EXPECT_TRUE(reached.contains(findNamed<QWidget>(screen, QString::fromLatin1(name)))) << name;
    EXPECT_TRUE(reached.contains(mainButton()));
}

// A double click on a line's composition reads it once and opens one editor.
TEST_F(PlanFormScreenTest, ADoubleClickOnALinesCompositionOpensOneEditor)
{
    open({ .patientId = "1", .fromTemplateId = "6601" });
    forward(1);
    settle();
    QPushButton* composition = nullptr;
    // Each line has its own button, named with a common beginning and a changing end, so the
    // search goes by prefix. Hidden ones are passed over, and the last visible one is used.
    for (QPushButton* button : screen->findChildren<QPushButton*>()) {
        if (button->isVisible() && button->objectName().startsWith(u"plan-item-composition-"))
            composition = button;
    }
    ASSERT_NE(composition, nullptr);
    // One answer for what should be one dialog. A second editor would find no answer waiting and
    // stay on the screen, which the last check would notice.
    answers().answerNext(compositionEditorDialogKey, std::nullopt);
    composition->click();
    composition->click();
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(compositionEditorDialogKey); }));
    // Gives a second editor the chance to appear before its absence is checked.
    QCoreApplication::processEvents();
    int reads = 0;
    // Counts the reads of the composition by the end of their path. Both clicks came before the
    // first read could be answered, so a count of 1 shows that the second was ignored while the
    // first was under way.
    for (const RecordedRequest& request : service().requests())
        reads += request.method == "GET" && request.path.endsWith(u"/supplies") ? 1 : 0;
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(visibleDialog<AppDialog>(), nullptr) << "no second editor waits";
}

// A phone-wide window keeps the navigation short (no "Cancelar", an arrow for going back, "Rascunho") and puts a
// line's fields on two lines.
TEST_F(PlanFormScreenTest, APhoneWideWindowShortensTheNavigationAndTheLines)
{
    resizeWindow(560, 700);
    open({ .patientId = "1", .fromTemplateId = "6601" });
    auto* cancel = part<QPushButton>(screen, "planFormCancel");
    auto* back = findNamed<QPushButton>(screen, "planFormBack");
    auto* draft = findNamed<QPushButton>(screen, "planSaveDraft");
    ASSERT_TRUE(cancel && back && draft);
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_EQ(draft->text(), "Rascunho");
    forward(1);
    ASSERT_EQ(screen->step(), 1);
    EXPECT_TRUE(back->isVisible());
    // The button shows just its arrow here, so the word moves to the tooltip.
    EXPECT_TRUE(back->text().isEmpty());
    EXPECT_EQ(back->toolTip(), "Voltar");
    snap(&window(), "plan_form_phone_navigation");
    EXPECT_LE(mainButton()->mapTo(&window(), QPoint(mainButton()->width(), 0)).x(), 560);
    // A line's quantity row takes two lines here, and one again once the window is wider, even where the card
    // itself stays narrow.
    const auto priceBelowQuantity = [this] {
        // True when the top of the price lies below the bottom edge of the quantity. Both are
        // mapped to the window, since the two fields need not share a parent. A price merely a few
        // pixels lower on the same line does not count.
        auto* quantity = part<QLineEdit>(screen, "planItemQuantity");
        auto* price = findNamed<QLineEdit>(screen, "planItemUnitPrice");
        return quantity && price
            && price->mapTo(&window(), QPoint()).y() > quantity->mapTo(&window(), QPoint()).y() + quantity->height();
    };
    EXPECT_TRUE(priceBelowQuantity());
    resizeWindow(700, 700);
    EXPECT_TRUE(waitUntil([&] { return !priceBelowQuantity(); }));

    // The same three buttons, found at the narrow width, get their long form back: the editor
    // adapts them in place, so an open editor can be resized either way.
    resizeWindow(1024, 700);
    settle();
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(back->text(), "Voltar");
    EXPECT_EQ(draft->text(), "Salvar rascunho");
}

TEST_F(PlanFormScreenTest, ALineTakesItsServicesPriceAndMinutesAndStockUnitsAreWhole)
{
    openNew();
    type(part<QLineEdit>(screen, "planTitle"), QStringLiteral("Harmonização"));
    screen->requestStep(1);
    ASSERT_TRUE(click(screen, QStringLiteral("Adicionar item")));
    auto* procedure = part<AppSelectField>(screen, "planItemProcedure");
    ASSERT_TRUE(procedure);
    // The option's label carries the price, so the choice also fixes what the line is expected to
    // take over: R$ 1.400,00.
    ASSERT_TRUE(chooseOption(procedure, QStringLiteral("Toxina botulínica (terço superior) (R$\u00A01.400,00)")));
    settle();
    EXPECT_EQ(part<QLineEdit>(screen, "planItemUnitPrice")->text(), QStringLiteral("R$\u00A01.400,00"));
    EXPECT_EQ(part<QLineEdit>(screen, "planItemDuration")->text(), "40");
    // Filed under a subcategory: both filters follow it.
    const PlanCompositionItem& line = screen->editor().state().items.first();
    EXPECT_EQ(line.serviceCategoryId, "4");
    EXPECT_EQ(line.serviceSubcategoryId, "6501");

    const QList<QPushButton*> stockLinks = screen->findChildren<QPushButton*>(QStringLiteral("plan-add-stock-items"));
    ASSERT_FALSE(stockLinks.isEmpty());
    for (const QPushButton* link : stockLinks)
        EXPECT_FALSE(link->icon().isNull()) << "the stock link wears the inventory icon";
    // The picked 2500 ends as a quantity of 3 on the line, and a notice tells the user that it was
    // rounded up to whole units.
    answers().answerNext(stockPickerDialogKey, QVariant::fromValue(StockPickList { { "si15", 2500 } }));
    ASSERT_TRUE(click(screen, QStringLiteral("Do estoque")));
    ASSERT_TRUE(waitUntil([this] { return screen->editor().state().items.size() == 2; }));
    EXPECT_TRUE(notices().contains(
        QStringLiteral("Quantidade arredondada para cima, em unidades inteiras: Toxina botulínica 100U.")));
    const PlanCompositionItem& stock = screen->editor().state().items.last();
    EXPECT_EQ(stock.mode, planStockMode);
    EXPECT_EQ(stock.quantityText, "3");
    EXPECT_EQ(stock.unitPriceText, QStringLiteral("R$\u00A09,00"));
    settle();
    // The product's stock category is one of the choices, so the card shows it rather than an empty box.
    const AppSelectField* stockCategory = part<AppSelectField>(screen, "planItemStockCategory");
    ASSERT_TRUE(stockCategory);
    EXPECT_EQ(stockCategory->value(), QStringLiteral("Injetáveis"));
    EXPECT_TRUE(std::any_of(stockCategory->options().begin(), stockCategory->options().end(),
        [](const AppSelectOption& option) { return option.label == u"Injetáveis"; }));
    // Three units drawn on their card are no single delivery.
    EXPECT_EQ(screen->editor().state().items.last().frequency, "weekly");
    // One session of the service and three units from stock count as 4, and 1.400,00 + 3 × 9,00
    // gives R$ 1.427,00.
    EXPECT_EQ(part<QLabel>(screen, "planCompositionTotal")->text(),
        QStringLiteral("Total: <b>4 sessões • R$\u00A01.427,00</b>"));
    // Its own markup, drawn as bold rather than shown as tags.
    EXPECT_TRUE(rendersMarkup(part<QLabel>(screen, "planCompositionTotal")));
    grabToPng(&window(), "plan_steps_composition");
    // A line of several sessions is never "Único".
    auto* quantity = screen->compositionStep()->cards().first()->findChild<QLineEdit*>("planItemQuantity");
    retype(quantity, QStringLiteral("3"));
    EXPECT_EQ(screen->editor().state().items.first().frequency, "weekly");
    EXPECT_TRUE(shows(screen, QStringLiteral("Separar em 3 sessões"))
        || button(screen, QStringLiteral("Separar em 3 sessões")));
}

TEST_F(PlanFormScreenTest, PlacingASessionOffersItsRecurrenceToTheEndOfThePlan)
{
    openNew();
    type(part<QLineEdit>(screen, "planTitle"), QStringLiteral("Limpezas"));
    type(part<QLineEdit>(screen, "planDuration"), QStringLiteral("2"));
    screen->requestStep(1);
    ASSERT_TRUE(click(screen, QStringLiteral("Adicionar item")));
    ASSERT_TRUE(chooseOption(
        part<AppSelectField>(screen, "planItemProcedure"), QStringLiteral("Limpeza (profilaxia) (R$\u00A0250,00)")));
    // Four sessions: one is placed by hand and three are left for the recurrence to offer.
    retype(part<QLineEdit>(screen, "planItemQuantity"), QStringLiteral("4"));
    screen->requestStep(2);
    ASSERT_EQ(screen->step(), 2);
    settle();
    QAbstractButton* addToFirstWeek = nullptr;
    // Month and week are read from the row's properties, so the search depends neither on the
    // order of the rows nor on their labels.
    for (QWidget* row : screen->protocolStep()->findChildren<QWidget*>(QStringLiteral("planWeekRow"))) {
        if (row->isVisible() && row->property("month").toInt() == 1 && row->property("week").toInt() == 1)
            addToFirstWeek = row->findChild<QAbstractButton*>("planAddToWeek");
    }
    ASSERT_TRUE(addToFirstWeek);
    addToFirstWeek->click();
    PlanProtocolAddDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PlanProtocolAddDialog>()) != nullptr; }));
    grabToPng(dialog, "plan_steps_protocol_add");
    // The offer to repeat comes as soon as the entry is placed, so the answer is queued before the
    // option is clicked.
    answers().answerNext(confirmDialogKey, QVariant(true));
    auto* option = dialog->findChild<QPushButton*>("planProtocolOption");
    ASSERT_TRUE(option);
    option->click();
    ASSERT_TRUE(waitUntil([this] { return screen->editor().state().entries.size() == 4; }));
    EXPECT_TRUE(waitUntil([this] {
        return notices().contains(
            QStringLiteral("Limpeza (profilaxia): 3 repetições posicionadas, uma a cada 1 semana."));
    }));
    // The repetitions start in the week after the one chosen and keep the line's weekly spacing:
    // week 1 by hand, then 2, 3 and 4. Absolute weeks count on across the months, so the
    // comparison needs no months.
    QList<int> weeks;
    for (const PlanProtocolEntry& entry : screen->editor().state().entries)
        weeks.append(entry.absoluteWeek());
    EXPECT_EQ(weeks, (QList<int> { 1, 2, 3, 4 }));
    settle();
    const QList<QPushButton*> options = dialog->findChildren<QPushButton*>("planProtocolOption");
    // An option may stay in the list once its sessions are used up, but not one that can still be
    // clicked.
    EXPECT_TRUE(std::none_of(options.begin(), options.end(), [](const QPushButton* o) {
        return o->isVisible() && o->isEnabled();
    })) << "the line is complete";
    ASSERT_TRUE(click(dialog, QStringLiteral("Concluir")));
    settle();
    grabToPng(&window(), "plan_steps_protocol");
    // Each month's name stands in the middle of its band, whether or not the band holds the copy button.
    for (QFrame* band : screen->findChildren<QFrame*>(QStringLiteral("planMonthBand"))) {
        const QList<QLabel*> names = band->findChildren<QLabel*>();
        ASSERT_FALSE(names.isEmpty());
        EXPECT_NEAR(names.first()->geometry().center().x(), band->rect().center().x(), 2)
            << names.first()->text().toStdString();
    }
    // The check that guards the step finds nothing to object to once the four sessions are placed.
    EXPECT_FALSE(planProtocolValidationError(screen->editor().state(), screen->editor().catalogues()).has_value());
}

// Declining the offer keeps only the entry placed, and that entry is still checked against the others.
TEST_F(PlanFormScreenTest, DecliningTheRecurrenceStillWarnsOfTheSpacing)
{
    openNew();
    type(part<QLineEdit>(screen, "planTitle"), QStringLiteral("Limpezas"));
    type(part<QLineEdit>(screen, "planDuration"), QStringLiteral("2"));
    screen->requestStep(1);
    ASSERT_TRUE(click(screen, QStringLiteral("Adicionar item")));
    ASSERT_TRUE(chooseOption(
        part<AppSelectField>(screen, "planItemProcedure"), QStringLiteral("Limpeza (profilaxia) (R$\u00A0250,00)")));
    retype(part<QLineEdit>(screen, "planItemQuantity"), QStringLiteral("3"));
    // A session every two weeks, so that two entries in neighbouring weeks are too close to each
    // other.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(screen, "planItemFrequency"), QStringLiteral("Quinzenal")));
    screen->requestStep(2);
    ASSERT_EQ(screen->step(), 2);
    // Places one session in a week of the first month and declines the repetition. Three sessions
    // leave one still unplaced after the second call, so the offer comes up in both. An ASSERT
    // inside returns from this lambda only, and the test goes on to the checks after it.
    const auto placeIn = [this](int week) {
        settle();
        QAbstractButton* add = nullptr;
        for (QWidget* row : screen->protocolStep()->findChildren<QWidget*>(QStringLiteral("planWeekRow"))) {
            if (row->isVisible() && row->property("month").toInt() == 1 && row->property("week").toInt() == week)
                add = row->findChild<QAbstractButton*>("planAddToWeek");
        }
        ASSERT_TRUE(add);
        add->click();
        PlanProtocolAddDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<PlanProtocolAddDialog>()) != nullptr; }));
        answers().answerNext(confirmDialogKey, QVariant(false));
        dialog->findChild<QPushButton*>("planProtocolOption")->click();
        ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
        ASSERT_TRUE(click(dialog, QStringLiteral("Concluir")));
    };
    placeIn(2);
    EXPECT_EQ(screen->editor().state().entries.size(), 1) << "declined: nothing repeated";
    EXPECT_TRUE(notices().filter(u"inferior à frequência").isEmpty()) << "no other entry yet";
    // The later week was filled first, so this entry is compared with one that comes after it.
    // Weeks 1 and 2 are one week apart where the line asks for two, which gives the numbers in the
    // warning.
    placeIn(1);
    EXPECT_EQ(screen->editor().state().entries.size(), 2);
    EXPECT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral("\"Limpeza (profilaxia)\": intervalo de 1 semana é inferior à "
                                                 "frequência quinzenal (a cada 2 semanas)."));
    }));
    settle();
    EXPECT_TRUE(shows(screen, QStringLiteral("Intervalos abaixo da frequência")));
}

TEST_F(PlanFormScreenTest, TheApprovalsPaymentSplitMustAddUpBeforeItIsSaved)
{
    QWidget* host = show(new QWidget);
    // The outer optional tells that the dialog has ended, the inner one whether it brought a split
    // or was given up.
    std::optional<std::optional<JsonList>> answer;
    whileAlive(host, showTreatmentPlanPaymentsDialog(host, { .planTotalCents = 100000, .approving = true }),
        [&answer](std::optional<JsonList> entries) { answer = entries; });
    TreatmentPlanPaymentsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TreatmentPlanPaymentsDialog>()) != nullptr; }));
    // One empty part starts at the plan's total.
    EXPECT_EQ(part<QLineEdit>(dialog, "planPaymentAmount")->text(), QStringLiteral("R$\u00A01.000,00"));
    type(part<QLineEdit>(dialog, "planPaymentInstallments"), QStringLiteral("4"));
    answers().answerNext(datePickerKey, QVariant(QDate(2027, 1, 31)));
    part<QPushButton>(dialog, "planPaymentDate")->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->parts().first().startDate == u"2027-01-31"; }));
    settle();
    // The dates shown follow from a monthly rhythm starting on 31 January 2027. February and April
    // have no 31st, so they fall back to the 28th and the 30th; a date on a Sunday then moves to
    // the Monday. So 31/01 becomes 01/02 and 28/02 becomes 01/03, while 31/03 and 30/04 stay.
    QStringList days;
    for (QPushButton* day : dialog->findChildren<QPushButton*>("planInstallmentDate")) {
        if (day->isVisible())
            days.append(day->text());
    }
    // 31 January and 28 February 2027 are Sundays.
    EXPECT_EQ(days, (QStringList { "01/02/2027", "01/03/2027", "31/03/2027", "30/04/2027" }));
    grabToPng(dialog, "plan_payments_dialog");

    // Digits are typed as cents, so 90000 reads R$ 900,00 and falls R$ 100,00 short of the plan.
    // The approval is refused, the dialog stays open, and the amount can be corrected in place.
    retype(part<QLineEdit>(dialog, "planPaymentAmount"), QStringLiteral("90000"));
    click(dialog, QStringLiteral("Salvar e aprovar"));
    EXPECT_TRUE(notices().contains(QStringLiteral(
        "Para aprovar, as partes precisam somar o valor do plano (R$\u00A01.000,00); estão em R$\u00A0900,00.")));
    EXPECT_TRUE(dialog->isVisible());
    retype(part<QLineEdit>(dialog, "planPaymentAmount"), QStringLiteral("100000"));
    click(dialog, QStringLiteral("Salvar e aprovar"));
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    // The one part comes back as its four instalments of 100000 / 4 = 25000 cents each. The second
    // is due on 1 March, which shows that the moved date is the one handed over, not the Sunday it
    // came from.
    ASSERT_EQ((*answer)->size(), 4);
    EXPECT_EQ((*answer)->at(1),
        (QJsonObject { { "method", "pix" }, { "amount_cents", 25000 }, { "due_date", "2027-03-01" } }));
}

// "Gerenciar contas" of a part's account select shows the clinic's bank accounts over the dialog and offers
// the accounts read again once they close, one added meanwhile among them.
TEST_F(PlanFormScreenTest, ManagingTheAccountsReadsThemAgain)
{
    QWidget* host = show(new QWidget);
    whileAlive(
        host, showTreatmentPlanPaymentsDialog(host, { .planTotalCents = 100000 }), [](std::optional<JsonList>) {});
    TreatmentPlanPaymentsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TreatmentPlanPaymentsDialog>()) != nullptr; }));
    auto* account = part<AppSelectField>(dialog, "planPaymentAccount");
    ASSERT_TRUE(account);
    // Both counts are taken before the new account exists, so the waits further down can succeed
    // only through a new read and a longer list.
    const qsizetype offered = account->options().size();
    const std::size_t reads = service().requestsTo("GET", "/v1/financial/bank-accounts").size();
    // An account added while the accounts were open.
    waitForTask(api().financialRegisters().createBankAccount(QJsonObject {
        { "name", "Conta nova" }, { "bank_name", "Banco Teste" }, { "active", true }, { "is_active", true } }));
    // The dialog that manages the accounts is answered in advance and so closes at once. The
    // account was created directly at the service, which stands in for the user adding it there.
    answers().answerNext(QStringLiteral("manage_dialog"), QVariant());
    account->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->text(), u"Gerenciar contas");
    EXPECT_TRUE(entry->isEnabled());
    entry->click();
    // Two waits, because the request being sent and the options being filled from its answer are
    // separate moments.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/financial/bank-accounts").size() > reads; }));
    // The dialog was given no accounts: what it offers now is what the service holds.
    ASSERT_TRUE(waitUntil([&] { return account->options().size() > offered; }));
    EXPECT_EQ(account->options().last().label, QStringLiteral("Conta nova"));
    dialog->reject();
}

// Typing never moves a field from under the pointer and never loses what was typed: at 1024×700 the part's
// row wraps, and the frequency coming with a second instalment, the longer day label and an instalment's own
// amount leave every field where it stood.
TEST_F(PlanFormScreenTest, TypingInThePaymentSplitMovesNoFieldAndLosesNothing)
{
    resizeWindow(1024, 700);
    QWidget* host = show(new QWidget);
    whileAlive(
        host, showTreatmentPlanPaymentsDialog(host, { .planTotalCents = 90000 }), [](std::optional<JsonList>) {});
    TreatmentPlanPaymentsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TreatmentPlanPaymentsDialog>()) != nullptr; }));
    settle();
    auto* amount = part<QLineEdit>(dialog, "planPaymentAmount");
    // Position and size within the dialog, so a field that moved to another row or changed its
    // width is noticed even if its place inside its own container is the same.
    const auto where = [dialog](const QWidget* field) { return QRect(field->mapTo(dialog, QPoint()), field->size()); };
    const QRect amountAt = where(amount);
    type(part<QLineEdit>(dialog, "planPaymentInstallments"), QStringLiteral("3"));
    answers().answerNext(datePickerKey, QVariant(QDate(2027, 1, 31)));
    part<QPushButton>(dialog, "planPaymentDate")->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->parts().first().startDate == u"2027-01-31"; }));
    settle();
    EXPECT_EQ(where(amount), amountAt) << "\"Valor\" stays under the pointer";
    // The click goes to where the field stood before the part was edited. mouseClick expects
    // coordinates inside the widget, so the field's corner is taken off the remembered centre.
    QTest::mouseClick(amount, Qt::LeftButton, {}, amountAt.center() - amountAt.topLeft());
    // The field already shows R$ 900,00 and the same amount is typed over it. The part must end at
    // 90000, not at a number that runs on from the digits that were there.
    type(amount, QStringLiteral("90000"));
    settle();
    EXPECT_EQ(dialog->parts().first().amountCents, 90000);

    QList<QLineEdit*> installments;
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>("planInstallmentAmount")) {
        if (edit->isVisible())
            installments.append(edit);
    }
    ASSERT_EQ(installments.size(), 3);
    // Held as a QPointer because rebuilding the list of instalments on a key press would destroy
    // the field being typed in. The pointer would then be null, and the check after the typing
    // would say so.
    const QPointer<QLineEdit> first = installments.first();
    const QRect firstAt = where(first);
    QPushButton* firstDay = dialog->findChildren<QPushButton*>("planInstallmentDate").first();
    const QRect dayAt = where(firstDay);
    first->setFocus();
    first->selectAll();
    type(first, QStringLiteral("50000"));
    settle();
    ASSERT_TRUE(first) << "the field typed in is the same one";
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(where(first), firstAt);
    EXPECT_EQ(where(firstDay), dayAt) << "the undo button takes a place kept for it";
    // The amount typed is kept under the instalment's position, counted from 0. A value cut short,
    // such as 5000, would mean that keys were lost while the rows were updated.
    EXPECT_EQ(dialog->parts().first().amountOverrides.value(0), 50000) << "every key typed counted";
    // The part keeps its total: with 50000 fixed on the first instalment, the other two have to
    // share the remaining 40000 for the sum to be R$ 900,00 again.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Soma das parcelas: R$\u00A0900,00")));
    grabToPng(dialog, "plan_payments_typed_1024");
}

// A concluded part folds into one line: a summary longer than its row ends in "…" and shows whole as its tooltip.
TEST_F(PlanFormScreenTest, AConcludedPartFoldsIntoOneLine)
{
    QWidget* host = show(new QWidget);
    whileAlive(host, showTreatmentPlanPaymentsDialog(host, { .planTotalCents = 90000, .approving = true }),
        [](std::optional<JsonList>) {});
    TreatmentPlanPaymentsDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TreatmentPlanPaymentsDialog>()) != nullptr; }));
    type(part<QLineEdit>(dialog, "planPaymentInstallments"), QStringLiteral("3"));
    answers().answerNext(datePickerKey, QVariant(QDate(2027, 3, 10)));
    part<QPushButton>(dialog, "planPaymentDate")->click();
    ASSERT_TRUE(waitUntil([&] { return dialog->parts().first().startDate == u"2027-03-10"; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Concluir parte")));
    settle();
    const QString full = QStringLiteral("PIX · 3x mensal · R$\u00A0900,00 · 10/03/2027 → 10/05/2027");
    auto* summary = dialog->findChild<ElidedLabel*>("planPaymentPartSummary");
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->text(), full);
    grabToPng(dialog, "plan_payment_part_folded");
    // The height of one line is the measure: a label that wrapped its text at a width of 120 would
    // need at least twice that.
    const int oneLine = summary->fontMetrics().height();
    EXPECT_LT(summary->heightForWidth(120), 2 * oneLine) << "a narrow row keeps the summary on one line";
    // Made too narrow on purpose, since the tooltip with the whole text is what replaces the part
    // that is cut off.
    summary->resize(120, summary->height());
    settle();
    EXPECT_EQ(summary->toolTip(), full);
    dialog->reject();
}

// The schedule PDF is what the service holds: with a week changed and not saved, the button only says so.
TEST_F(PlanFormScreenTest, TheScheduleDownloadWaitsForTheProtocolToBeSaved)
{
    open({ .planId = "1" });
    screen->requestStep(2);
    auto* hint = part<QLabel>(screen, "plan-schedule-pdf-hint");
    ASSERT_TRUE(hint);
    EXPECT_EQ(
        hint->text(), QStringLiteral("Sai o que está salvo no plano. Mudou alguma semana? Salve antes de baixar."));
    // Removing a session changes the protocol in the editor without saving it, so from here on the
    // service's schedule is out of date.
    part<QAbstractButton>(screen, "planEntryRemove")->click();
    // Looked up again after the removal, as the step may have been drawn anew and the earlier
    // label replaced.
    hint = part<QLabel>(screen, "plan-schedule-pdf-hint");
    EXPECT_EQ(hint->text(),
        QStringLiteral("Há mudanças no Protocolo que ainda não foram salvas. Salve o plano antes de baixar."));
    // Icons have no comparison of their own, so both are drawn at the same size and compared as
    // images.
    EXPECT_EQ(part<QPushButton>(screen, "plan-schedule-pdf")->icon().pixmap(18).toImage(),
        themedIcon(u"event_note", appColors().ink).pixmap(18).toImage())
        << "the schedule's calendar with notes";
    part<QPushButton>(screen, "plan-schedule-pdf")->click();
    EXPECT_TRUE(notices().contains(QStringLiteral("O cronograma sai do que está salvo, e estas semanas ainda não "
                                                  "foram salvas. Salve o plano e baixe de novo.")));
    // The button still answers the click, but with the explanation alone: no request for the file
    // may leave.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/treatment-plans/1/schedule-pdf").empty());
}

TEST_F(PlanFormScreenTest, TheScheduleDownloadStaysWhileEveryWeekIsHiddenByAShorterDuration)
{
    open({ .planId = "1" });
    // The unit is changed before the number, so the 2 typed next means two weeks.
    ASSERT_TRUE(chooseOption(part<AppSelectField>(screen, "planDurationUnit"), QStringLiteral("semanas")));
    retype(part<QLineEdit>(screen, "planDuration"), QStringLiteral("2"));
    screen->requestStep(2);
    ASSERT_EQ(screen->step(), 2);
    // Only the first week's session is left in sight; the others lie beyond the two weeks.
    part<QAbstractButton>(screen, "planEntryRemove")->click();
    settle();
    // isVisibleTo(screen) asks whether a button would show when the editor does, so the result
    // does not depend on the window itself being shown.
    const QList<QAbstractButton*> removes = screen->findChildren<QAbstractButton*>(QStringLiteral("planEntryRemove"));
    EXPECT_TRUE(std::none_of(
        removes.begin(), removes.end(), [this](QAbstractButton* button) { return button->isVisibleTo(screen); }));
    // Collecting the visible hints into a list checks two things in one comparison: that exactly
    // one is in sight and that it is the one about unsaved changes. The removal has to count as a
    // change even though no session remains visible.
    QStringList hints;
    for (QLabel* hint : screen->findChildren<QLabel*>(QStringLiteral("plan-schedule-pdf-hint"))) {
        if (hint->isVisibleTo(screen))
            hints.append(hint->text());
    }
    EXPECT_EQ(hints,
        QStringList {
            QStringLiteral("Há mudanças no Protocolo que ainda não foram salvas. Salve o plano antes de baixar.") });
}

// A description emptied in an edited plan is taken away at the service, not left as it was stored.
TEST_F(PlanFormScreenTest, AnEmptiedDescriptionIsTakenAwayFromTheStoredPlan)
{
    open({ .planId = "1" });
    auto* description = findNamed<QPlainTextEdit>(screen, "planDescription");
    ASSERT_TRUE(description);
    // The stored plan must start with a description, or emptying it would change nothing and the
    // save would have nothing to send.
    ASSERT_FALSE(description->toPlainText().isEmpty());
    // Emptied through key presses, as a user would do it, so the change reaches the editor by the
    // same way as typing.
    description->setFocus();
    QTest::keyClick(description, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(description, Qt::Key_Backspace);
    ASSERT_TRUE(description->toPlainText().isEmpty());
    answers().answerNext(planJustificationDialogKey, QVariant(QStringLiteral("Descrição não vale mais")));
    screen->save();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Plano de tratamento atualizado")); }))
        << notices().join(" | ").toStdString();
    // The body has to carry an explicit null. A key left out would read as undefined, for which
    // isNull() is false, so this also catches an update that forgot to mention the description.
    EXPECT_TRUE(lastBody("PUT", "/v1/treatment-plans/1").value("description").isNull());
    // The service's own record is read as well, because a correct request does not yet show that
    // the stored text is gone.
    const auto stored = devService().store().find(QStringLiteral("treatment_plans"), QStringLiteral("1"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->value(u"description").toString().isEmpty())
        << stored->value(u"description").toString().toStdString();
}
