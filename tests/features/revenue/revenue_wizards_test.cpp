// The revenue wizards as reception uses them against the development service: a standalone service sold from
// the financial page's "Novo", a follow-up plan filled from a template, what a refused approval, a reply
// without a budget, a late template and leaving with a draft do, and the appointment form's shortcuts.

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_picker_field.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/financial/financial_screens.h"
#include "features/financial/screens/financial_screen.h"
#include "features/patients/recent_patients_notifier.h"
#include "features/payments/models/register_payment_draft.h"
#include "features/payments/register_payment_dialog.h"
#include "features/revenue/revenue_creation_flow.h"
#include "features/revenue/widgets/plan_item_card.h"
#include "features/revenue/widgets/plan_origin_card.h"
#include "features/revenue/widgets/plan_pricing_page.h"
#include "features/revenue/widgets/plan_revenue_wizard_dialog.h"
#include "features/revenue/widgets/revenue_fields.h"
#include "features/revenue/widgets/revenue_leave_question.h"
#include "features/revenue/widgets/revenue_payment_step_card.h"
#include "features/revenue/widgets/standalone_revenue_wizard_dialog.h"

#include "answered.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>
#include <optional>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Answers are queued under this key in place of a click-through of the patient picker, so it has
// to be the very key under which the creation flow asks for the patient; under another key the
// queued patient would stay pending.
const QString revenuePickerKey = QStringLiteral("patient_search_picker");

// Expected amounts are typed here with an ordinary space, while the fields show a no-break space
// (U+00A0) after "R$". The two look the same in a failure message but compare unequal, so brl("R$
// 640,00") swaps the space before the comparison.
QString brl(const char* text)
{
    return QString::fromUtf8(text).replace(QStringLiteral("R$ "), QStringLiteral("R$\u00a0"));
}

// The tests reach a wizard in two ways: through the financial page with queued answers
// (startFromFinancialPage), or by calling runRevenueWizard over the bare window. Either way the
// wizard is then picked up from the visible dialogs, driven by clicks, and judged by the notices,
// the recorded requests and the outcome its task ends with.
class RevenueWizardsTest : public ScreenTest
{
protected:
    // The base set-up runs first, since the window and the session come from it. 1366x768 is also
    // the size that screenshots() goes back to, so clicks after a picture meet the same layout as
    // before it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // A failed wait is recorded but does not stop the test, and the result is null when no such
    // dialog ever showed, so callers assert the pointer before using it. A wizard whose lists
    // failed to load needs waitLoadFailure instead, as it may go on counting as loading.
    template <typename T> T* waitWizard()
    {
        T* wizard = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (wizard = visibleDialog<T>()) != nullptr && !wizard->isLoading(); }));
        if (wizard)
            settleLayouts();
        return wizard;
    }

    // The wizard of type T once it shows that its lists could not be loaded.
    template <typename T> std::pair<T*, ErrorState*> waitLoadFailure()
    {
        T* wizard = nullptr;
        ErrorState* failure = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            wizard = visibleDialog<T>();
            // The `template` keyword is needed because the type of `wizard` depends on T: without
            // it the compiler would read the `<` after findChild as a less-than sign.
            failure = wizard ? wizard->template findChild<ErrorState*>() : nullptr;
            return failure && failure->isVisible();
        }));
        // The failure is looked up only inside a wizard that was found, in the same poll, so a
        // non-null second member means the first is non-null too. Callers can therefore assert the
        // failure alone.
        return { wizard, failure };
    }

    // Gives the body of the latest matching request, so after a draft and a creation it is the
    // creation's. When nothing was sent it gives an empty object, and the caller's field checks
    // then fail with readable values instead of back() being called on an empty list.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // The approvals sent for the patient's budgets.
    std::vector<RecordedRequest> approvals(const QString& patientId)
    {
        std::vector<RecordedRequest> found;
        for (const RecordedRequest& request : service().requests()) {
            // A budget's id is given by the service, so the path is matched by its beginning. The
            // slash after the patient's id and the one after "budgets" keep the match exact: for
            // patient 3, "/v1/patients/3/budgets/2" counts and "/v1/patients/30/budgets/2" does
            // not.
            if (request.method == "PUT" && request.path.startsWith(u"/v1/patients/" + patientId + u"/budgets/"))
                found.push_back(request);
        }
        return found;
    }

    // The financial page's "Novo" → "Receita" for Ana Beatriz Souza (patient 3, or the one given), up to the
    // wizard of `kind`.
    FinancialScreen* startFromFinancialPage(const QString& kind,
        const QJsonObject& patient
        = QJsonObject { { "id", 3 }, { "full_name", "Ana Beatriz Souza" }, { "phone", "11988887777" } })
    {
        auto* screen = show(new FinancialScreen());
        // The page must have finished its first load before "Novo" is clicked, so that a later
        // reload can be told apart from the first one by waiting on the same flag.
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        // The answers are queued before the click that raises the questions. Two of them share
        // dialogKey and are taken in order: first "income" for what kind of entry to add, then
        // `kind` for which wizard to open. Swapped, the first question would receive a wizard's
        // name.
        answers().answerNext(AppChoiceDialog::dialogKey, QVariant(QStringLiteral("income")));
        answers().answerNext(revenuePickerKey, QVariant(patient));
        answers().answerNext(AppChoiceDialog::dialogKey, QVariant(kind));
        EXPECT_TRUE(click(screen, QStringLiteral("Novo")));
        // The wizard is not waited for here, because its class depends on `kind`: the caller
        // follows with waitWizard of the matching type. The page is returned for the test that
        // checks it loads again after a sale.
        return screen;
    }

    // Clicks "Próximo" `times` times and settles the layouts once at the end, so the steps in
    // between are passed without being looked at. In the standalone wizard next(wizard, 2) from
    // the service (step 0) lands on the payment (step 2), and twice more on the review (step 4).
    void next(RevenueWizardShell* wizard, int times = 1)
    {
        for (int step = 0; step < times; ++step)
            QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        settleLayouts();
    }

    // The standalone wizard for Ana (patient 3) with one service paid in cash, on its review; `outcome` gets
    // how it ended.
    StandaloneRevenueWizardDialog* cashServiceOnReview(RevenueOutcome& outcome)
    {
        // `outcome` is captured by reference and written when the wizard ends, long after this
        // helper has returned. It must be a variable of the calling test that outlives the wizard,
        // and until then it keeps the value the test gave it.
        whileAlive(&window(),
            runRevenueWizard(&window(), revenueKindStandalone, QStringLiteral("3"), QStringLiteral("Ana")),
            [&outcome](RevenueOutcome ended) { outcome = ended; });
        auto* wizard = waitWizard<StandaloneRevenueWizardDialog>();
        if (!wizard)
            return nullptr;
        EXPECT_TRUE(chooseOption(wizard->serviceField(), QStringLiteral("Consulta de avaliação")));
        // The pricing step is passed over untouched, since the service chosen already brings its
        // price. The method is then the one thing still to choose before the review accepts the
        // sale.
        next(wizard, 2);
        EXPECT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("Dinheiro")));
        next(wizard, 2);
        return wizard;
    }

    // Takes two pictures of the wizard, one at the usual window size and one at 1024x700 with the
    // suffix "_1024", and then restores the size. Without the restoring, the steps that follow
    // would run in the narrow layout.
    void screenshots(QWidget* wizard, const QString& name)
    {
        // Widgets added to a shown page appear on the next turn of the event loop.
        QTest::qWait(30);
        grabToPng(wizard, name);
        resizeWindow(1024, 700);
        settleLayouts();
        QTest::qWait(30);
        grabToPng(wizard, name + QStringLiteral("_1024"));
        resizeWindow(1366, 768);
        settleLayouts();
    }
};

} // namespace

// The kind of revenue is asked with two cards, a plan first, each with its own outlined mark; the card
// clicked answers its kind and closing answers none.
TEST_F(RevenueWizardsTest, TheKindOfRevenueIsChosenOnTwoCards)
{
    // A blank page is enough as background, because the question is asked over the window itself
    // and not from a particular screen.
    show(new QWidget());
    // A QCoro task starts running when it is created, so the dialog opens without anything
    // awaiting it yet. The optional lets the task be moved into waitForTask once the card is
    // clicked, and a second one be put in its place later.
    std::optional<QCoro::Task<std::optional<QString>>> choosing(showRevenueTypeChoice(&window()));
    AppChoiceDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Como deseja criar a receita?")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Escolha uma das opções abaixo para iniciar.")));
    const QList<AppChoiceCard*>& cards = dialog->cards();
    ASSERT_EQ(cards.size(), 2);
    // The texts are kept as UTF-8 literals and turned into QString at the comparison, which keeps
    // accents such as those in "Múltiplos serviços" intact. The title doubles as the trace that
    // names the failing card.
    struct Card
    {
        const char* title;
        const char* description;
        AppIconKind icon;
    };
    const Card expected[] { { "Plano de Acompanhamento", "Múltiplos serviços com composição",
                                AppIconKind::assignmentOutlined },
        { "Serviço Avulso", "Criar receita manualmente", AppIconKind::shoppingBagOutlined } };
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(expected[index].title);
        EXPECT_EQ(cards[index]->text(), QString::fromUtf8(expected[index].title));
        EXPECT_EQ(cards[index]->description(), QString::fromUtf8(expected[index].description));
        EXPECT_EQ(cards[index]->icon(), expected[index].icon);
    }
    grabToPng(dialog, QStringLiteral("revenue_kind_choice"));
    // `cards` refers to a list held by this dialog, so it must not be used once the dialog has
    // been answered. The second half of the test closes a new dialog without touching the list.
    cards[1]->click();
    EXPECT_EQ(waitForTask(std::move(*choosing)), std::optional<QString>(QStringLiteral("standalone")));

    // emplace destroys the task already awaited and asks the question a second time. Its closing
    // has to answer nullopt and not some default kind, because that is how the flow knows to stop.
    choosing.emplace(showRevenueTypeChoice(&window()));
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    dialog->reject();
    EXPECT_EQ(waitForTask(std::move(*choosing)), std::nullopt);
}

// Leaving the patient picker or the kind question ends the flow with nothing created and nothing more
// opened; a patient chosen is remembered even when the kind is then not chosen, and one without a name is
// sold to as "Paciente".
TEST_F(RevenueWizardsTest, TheFlowStopsWhereTheUserLeavesAndNamesAnUnnamedPatient)
{
    show(new QWidget());
    // There is no "full_name" here at all, which is what makes the wizard fall back to "Paciente".
    // The id 77 is what the list of recent patients is checked for.
    const QJsonObject nameless { { "id", 77 }, { "phone", "11977776666" } };
    // In `patient` and `kind` an empty optional stands for the user closing that question, which
    // is different from leaving no answer queued at all.
    struct Case
    {
        const char* what;
        std::optional<QVariant> patient;
        std::optional<QVariant> kind;
        bool wizardOpens;
    };
    const Case cases[] {
        { "picker closed", std::nullopt, QVariant(QStringLiteral("standalone")), false },
        { "kind not chosen", QVariant(nameless), std::nullopt, false },
        { "kind chosen", QVariant(nameless), QVariant(QStringLiteral("standalone")), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both answers are queued even for the case that ends at the picker. The kind's answer
        // left over there is the proof, checked further down, that the question was never put.
        answers().answerNext(revenuePickerKey, c.patient);
        answers().answerNext(AppChoiceDialog::dialogKey, c.kind);
        std::optional<RevenueOutcome> outcome;
        whileAlive(&window(), startRevenueCreationFlow(&window()), [&](RevenueOutcome value) { outcome = value; });
        if (c.wizardOpens) {
            auto* wizard = waitWizard<StandaloneRevenueWizardDialog>();
            ASSERT_TRUE(wizard);
            auto* patient = wizard->findChild<QLineEdit*>(QStringLiteral("revenuePatient"));
            ASSERT_TRUE(patient);
            EXPECT_EQ(patient->text(), QStringLiteral("Paciente"));
            // Nothing has been entered in this wizard, so it closes without asking what to do with
            // the work, and no answer to the leave question is queued.
            wizard->reject();
        }
        ASSERT_TRUE(waitUntil([&] { return outcome.has_value(); }));
        EXPECT_EQ(*outcome, RevenueOutcome::none);
        EXPECT_FALSE(visibleDialog<StandaloneRevenueWizardDialog>());
        // The two sides are compared as truth values. With the picker closed the right side is
        // true, so the kind's answer must still be waiting; with a patient chosen it is false, so
        // the answer must have been used, even when that answer was to close the question.
        EXPECT_EQ(answers().hasPending(AppChoiceDialog::dialogKey), !c.patient.has_value())
            << "without a patient the kind is never asked";
        if (c.patient) {
            EXPECT_EQ(readProvider(recentPatientsProvider).patients().first().value(u"id").toInt(), 77)
                << "the patient chosen is first among the recent ones";
        }
        // Empties the queue before the next case. Otherwise the "standalone" left over from the
        // closed picker would answer the following case's kind question ahead of its own answer,
        // and a wizard would open where none is expected.
        while (answers().take(AppChoiceDialog::dialogKey))
            ;
    }
}

// A catalogue that could not be loaded is said so with a retry, never offered as a clinic without services.
TEST_F(RevenueWizardsTest, AFailedLoadIsToldWithARetryInsteadOfEmptyLists)
{
    // A few times: the transport may ask a read again by itself.
    service().injectFault("GET", "/v1/settings/procedures", { FakeFault::Kind::dropAfterWork }, 3);
    // The faults are in place before this call because the wizard reads its lists as it opens. How
    // it ends is of no interest here, so the callback ignores the outcome.
    whileAlive(&window(),
        runRevenueWizard(&window(), revenueKindStandalone, QStringLiteral("3"), QStringLiteral("Ana")),
        [](RevenueOutcome) {});
    auto [wizard, failure] = waitLoadFailure<StandaloneRevenueWizardDialog>();
    ASSERT_TRUE(failure);
    EXPECT_FALSE(wizard->serviceField()->isVisible()) << "no empty list of services";
    EXPECT_TRUE(shows(wizard, QStringLiteral("Não foi possível carregar os dados da receita.")));
    EXPECT_TRUE(failure->retryButton()->isVisible());
    grabToPng(wizard, QStringLiteral("revenue_load_failure"));
    // The retry loads into the same wizard: the pointers taken above stay in use, and the error is
    // expected to hide while the field of services comes back in its place.
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !wizard->isLoading(); }));
    settleLayouts();
    EXPECT_FALSE(failure->isVisible());
    EXPECT_TRUE(wizard->serviceField()->isVisible());
    EXPECT_TRUE(chooseOption(wizard->serviceField(), QStringLiteral("Restauração em resina")))
        << "the services are offered once loaded";
    wizard->reject();
}

// The plan wizard too: a team list that could not be read is said so, and the retry offers the sellers.
TEST_F(RevenueWizardsTest, APlanWizardWhoseListsFailedToLoadOffersARetry)
{
    service().injectFault("GET", "/v1/access/members", { FakeFault::Kind::dropAfterWork }, 3);
    whileAlive(&window(), runRevenueWizard(&window(), revenueKindPlan, QStringLiteral("3"), QStringLiteral("Ana")),
        [](RevenueOutcome) {});
    // waitWizard would not do here: as asserted just below, the plan wizard still reports that it
    // is loading while the failure is shown, so a wait for the loading to end would run out.
    auto [wizard, failure] = waitLoadFailure<PlanRevenueWizardDialog>();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(wizard->isLoading());
    EXPECT_FALSE(wizard->sellerField()->isVisible()) << "no empty list of sellers";
    screenshots(wizard, QStringLiteral("revenue_plan_load_failure"));
    // Leaves the first step in both ways on offer, the button and then a chip further on, since a
    // change of step that redraws the page could lose the error and with it the only way to load
    // again.
    next(wizard);
    QTest::mouseClick(wizard->stepChips().at(4), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(failure->isVisible()) << "moving between steps keeps the failure and its retry";
    // Goes back to the first step before the retry, because the sellers' field that is checked
    // afterwards stands there.
    QTest::mouseClick(wizard->stepChips().at(0), Qt::LeftButton);
    QTest::mouseClick(failure->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !wizard->isLoading(); }));
    settleLayouts();
    EXPECT_FALSE(failure->isVisible());
    EXPECT_TRUE(chooseOption(wizard->sellerField(), QStringLiteral("Dr. Bruno Lima")));
    // A chosen seller counts as something entered, so reject() would raise the leave question.
    // forceReject closes without asking, and no answer has to be queued.
    wizard->forceReject();
}

// Follows one sale from the button to the stored budget with figures that can be traced: 2 units
// at R$ 320,00 make R$ 640,00, and 10% off leaves R$ 576,00. The creation must carry both amounts
// in cents, 64000 and 57600, and one approval must follow it.
TEST_F(RevenueWizardsTest, AStandaloneServiceIsSoldFromTheFinancialPageAndApproved)
{
    FinancialScreen* screen = startFromFinancialPage(QStringLiteral("standalone"));
    auto* wizard = waitWizard<StandaloneRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(readProvider(recentPatientsProvider).patients().first().value(u"id").toInt(), 3)
        << "the patient chosen is kept among the recent ones";
    EXPECT_FALSE(wizard->stepChips().at(1)->property("stepEnabled").toBool()) << "no service: no pricing chip";
    // Clicking the chip checks the behaviour behind the stepEnabled property, which by itself
    // could be no more than a matter of looks.
    QTest::mouseClick(wizard->stepChips().at(1), Qt::LeftButton);
    EXPECT_EQ(wizard->currentStep(), 0) << "a disabled step's chip does not open it";
    EXPECT_TRUE(wizard->stepChips().at(0)->graphicsEffect()) << "the current chip is raised";
    EXPECT_FALSE(wizard->stepChips().at(1)->graphicsEffect());
    ASSERT_TRUE(chooseOption(wizard->serviceField(), QStringLiteral("Restauração em resina")));
    // Changing the quantity has to price the service again: one unit is R$ 320,00, so the full
    // amount becomes R$ 640,00 without being typed.
    retype(wizard->quantityField(), QStringLiteral("2"));
    EXPECT_EQ(wizard->integralField()->text(), brl("R$ 640,00"));
    EXPECT_TRUE(wizard->stepChips().at(0)->property("stepDone").toBool());
    screenshots(wizard, QStringLiteral("revenue_standalone_service"));

    next(wizard);
    // The mode is chosen before the number is typed, so that "10" is read as a percentage: 64000
    // less 6400 is 57600 cents. The same digits in another mode would mean a different discount.
    ASSERT_TRUE(chooseOption(wizard->discountModeField(), QStringLiteral("% (Porcentagem)")));
    type(wizard->discountField()->edit(), QStringLiteral("10"));
    EXPECT_EQ(wizard->finalField()->text(), brl("R$ 576,00"));
    screenshots(wizard, QStringLiteral("revenue_standalone_pricing"));

    next(wizard);
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("PIX")));
    type(wizard->paymentStep()->installmentsField(), QStringLiteral("3"));
    settleLayouts();
    ASSERT_EQ(wizard->paymentStep()->scheduleDateFields().size(), 3);
    // Row 1 is the second of the three instalments. Its date is one month after 16/12/2026, the
    // day the other tests here work with, so the schedule is seen to cross the end of the year.
    EXPECT_EQ(wizard->paymentStep()->scheduleDateFields().at(1)->valueText(), QStringLiteral("16/01/2027"));
    screenshots(wizard, QStringLiteral("revenue_standalone_payment"));
    next(wizard, 2);
    EXPECT_EQ(wizard->currentStep(), 4);
    EXPECT_TRUE(wizard->submitButton()->isVisible());
    EXPECT_TRUE(wizard->submitButton()->isEnabled());
    screenshots(wizard, QStringLiteral("revenue_standalone_review"));

    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Receita criada com sucesso!")); }));
    EXPECT_FALSE(visibleDialog<StandaloneRevenueWizardDialog>());
    // The body is checked as well as the notice, since a success message says nothing about the
    // amounts sent. No name was typed, so the budget takes the service's, and PIX in three
    // instalments goes out as "recurring_pix" with three splits.
    const QJsonObject body = lastBody("POST", "/v1/patients/3/budgets");
    EXPECT_EQ(body.value(u"budget_name"), QJsonValue("Restauração em resina"));
    EXPECT_EQ(body.value(u"total_value_cents").toInteger(), 64000);
    EXPECT_EQ(body.value(u"final_value_cents").toInteger(), 57600);
    EXPECT_EQ(body.value(u"discount_percentage").toDouble(), 10.0);
    EXPECT_EQ(body.value(u"payment_type"), QJsonValue("recurring_pix"));
    EXPECT_EQ(body.value(u"payment_splits").toArray().size(), 3);
    const auto sent = approvals(QStringLiteral("3"));
    ASSERT_EQ(sent.size(), 1u);
    // The whole object is compared, so an approval carrying any further field would fail. The
    // parentheses around the braces are needed because the macro would otherwise split its
    // arguments at the comma inside them.
    EXPECT_EQ(sent.front().json().toObject(), (QJsonObject { { "status", "approved" } }));
    EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); })) << "the page reloads";
}

// Checks the choices where they end up and not in the request: the entry is read back from the
// service, then handed to the payment dialog. Either the wizard, the stored entry or the dialog
// dropping the method or the account would make it fail.
TEST_F(RevenueWizardsTest, TheRevenueStoredKeepsThePatientMethodAndAccountChosenInTheWizard)
{
    // Another patient than the usual one is passed, and the test relies on this one having no
    // entries beforehand: after the sale exactly one is expected for id 141.
    const QJsonObject caio { { "id", 141 }, { "full_name", "Caio Dias Correia" } };
    startFromFinancialPage(QStringLiteral("standalone"), caio);
    auto* wizard = waitWizard<StandaloneRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(chooseOption(wizard->serviceField(), QStringLiteral("Consulta de avaliação")));
    next(wizard, 2);
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("Dinheiro")));
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->accountField(), QStringLiteral("Itaú — conta corrente")));
    next(wizard, 2);
    EXPECT_TRUE(waitUntil([wizard] { return shows(wizard, QStringLiteral("Caio Dias Correia")); }));
    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Receita criada com sucesso!")); }));

    const JsonList stored = waitForTask(api().financial().getFinancialEntries({ .patientId = QStringLiteral("141") }));
    ASSERT_EQ(stored.size(), 1);
    const QJsonObject entry = stored.first();
    EXPECT_EQ(entry.value(u"patient_name"), QJsonValue("Caio Dias Correia"));
    // The entry keeps the method as "dinheiro", the value the payment dialog works with, while the
    // budget's payment_type for the same choice is "cash". The account picked by its label is
    // stored by its id, "ba1".
    EXPECT_EQ(entry.value(u"payment_method"), QJsonValue("dinheiro"));
    EXPECT_EQ(entry.value(u"bank_account_id"), QJsonValue("ba1"));

    // Receiving it offers the account the wizard chose: the destination is not asked for again.
    whileAlive(&window(), showRegisterPaymentDialog(&window(), entry), [](bool) {});
    RegisterPaymentDialog* payment = nullptr;
    // The dialog is visible before its list of accounts has arrived, so the draft is read only
    // once that list is filled. Read earlier, the destination could be checked against a draft
    // that is still being prepared.
    ASSERT_TRUE(waitUntil([&] {
        payment = visibleDialog<RegisterPaymentDialog>();
        return payment && !payment->draft().references.accounts.isEmpty();
    }));
    const RegisterPaymentDraft draft = payment->draft();
    ASSERT_EQ(draft.splits.size(), 1);
    EXPECT_EQ(draft.splits.first().split.method, QStringLiteral("dinheiro"));
    EXPECT_EQ(draft.splits.first().split.bankAccountId, std::optional<QString>(QStringLiteral("ba1")));
    // No problem reported means the payment could be registered as it stands, with neither the
    // method nor the account left for the user to fill in.
    EXPECT_EQ(registerPaymentProblem(draft, 0), std::nullopt);
    payment->forceReject();
}

// In these cases the budget was created but its approval is refused, impossible or unknown. They
// must end as createdUnapproved with a notice telling the user where to go on, and must never be
// announced as a plain success.
TEST_F(RevenueWizardsTest, ARefusedApprovalOrAReplyWithoutBudgetIsNotTakenForARevenue)
{
    const struct
    {
        const char* name;
        QByteArray method;
        QString path;
        // An empty answer stands for one that is lost: the service does the work and the
        // connection drops before the reply. Otherwise the reply given here replaces the service's
        // own for that method and path.
        std::optional<FakeAnswer> answer;
        QString notice;
    } cases[] = {
        { "approval refused", "PUT", QStringLiteral("/v1/patients/3/budgets/{budget}"),
            FakeAnswer::json(QJsonObject { { "message", "Orçamento sem itens aprovados." } }, 422),
            QStringLiteral("Receita criada, mas a aprovação falhou: Orçamento sem itens aprovados. — aprove pelo "
                           "cadastro do paciente.") },
        { "no budget id", "POST", QStringLiteral("/v1/patients/3/budgets"),
            FakeAnswer::json(QJsonObject { { "budget", QJsonObject() } }, 201),
            QStringLiteral("Receita criada, mas o serviço não informou qual orçamento aprovar — aprove pelo "
                           "cadastro do paciente.") },
        // The approval was done, its answer lost: nobody is sent to approve it again.
        { "approval answer lost", "PUT", QStringLiteral("/v1/patients/3/budgets/{budget}"), std::nullopt,
            QStringLiteral("Receita criada, mas não foi possível confirmar a aprovação: a resposta do servidor não "
                           "chegou inteira — confira pelo cadastro do paciente.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            service().replace(c.method, c.path, *c.answer);
        else
            service().injectFault(c.method, c.path, { FakeFault::Kind::dropAfterWork });
        // Starts at none, so the wait below can only be met by what the wizard itself reports when
        // it ends.
        RevenueOutcome outcome = RevenueOutcome::none;
        auto* wizard = cashServiceOnReview(outcome);
        ASSERT_TRUE(wizard);
        QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return outcome == RevenueOutcome::createdUnapproved; }));
        EXPECT_TRUE(notices().contains(c.notice)) << notices().join(u'|').toStdString();
        // A lost answer must not be worded as a failed approval with the reason appended. That
        // text would send the user to approve again something that may already be approved.
        EXPECT_FALSE(notices().join(u'|').contains(u"a aprovação falhou: Não foi possível confirmar"));
        // This is the announcement a caller makes once the wizard has ended. It is called here to
        // show that createdUnapproved adds no success message on top of the warning already given.
        tellRevenueOutcome(&window(), outcome);
        EXPECT_FALSE(notices().contains(QStringLiteral("Receita criada com sucesso!")));
        // Gives the path a working reply again for the next case. After the second case this is
        // essential: the create must return a budget with an id (here 1), or the third case would
        // never reach the approval whose answer it loses.
        if (c.answer)
            service().replace(
                c.method, c.path, FakeAnswer::json(QJsonObject { { "budget", QJsonObject { { "id", 1 } } } }));
    }
}

// "Criar Receita" clicked twice sends one create; when its answer is lost the wizard says it cannot tell,
// stays open, and the next click sends the create under its first key: one budget, approved once.
TEST_F(RevenueWizardsTest, ALostCreationIsToldUnknownAndItsRetryStoresOneRevenue)
{
    RevenueOutcome outcome = RevenueOutcome::none;
    auto* wizard = cashServiceOnReview(outcome);
    ASSERT_TRUE(wizard);
    // The fault is set once the wizard has reached its review, and hits the create alone.
    // dropAfterWork means the budget is stored although the wizard hears nothing, which is why
    // sending it again needs care.
    service().injectFault("POST", "/v1/patients/3/budgets", { FakeFault::Kind::dropAfterWork });
    // The second click and the Return key come before the first request has been answered, as from
    // an impatient user. The count below is taken after the notice, when a second create would
    // already have been recorded.
    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    QTest::keyClick(wizard->submitButton(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao criar receita")) << "a lost answer is no refusal";
    ASSERT_EQ(service().requestsTo("POST", "/v1/patients/3/budgets").size(), 1u);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_TRUE(approvals(QStringLiteral("3")).empty());
    // The wizard is still open, so its task has not ended and the outcome keeps its starting
    // value.
    EXPECT_EQ(outcome, RevenueOutcome::none);

    ASSERT_TRUE(waitUntil([wizard] { return wizard->submitButton()->isEnabled(); }));
    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return outcome == RevenueOutcome::created; }));
    const auto creates = service().requestsTo("POST", "/v1/patients/3/budgets");
    ASSERT_EQ(creates.size(), 2u);
    // The same key on both creates is what lets the service recognise the second as a repeat and
    // not store another budget. The first is also checked not to be empty, since two missing keys
    // would compare equal as well.
    const QList<QByteArray> keys = idempotencyKeys(creates);
    EXPECT_FALSE(keys.first().isEmpty());
    EXPECT_EQ(keys.first(), keys.last());
    // One approval in total: none went out after the lost answer, as the wizard had no budget id
    // to approve, and one followed the create that was answered.
    EXPECT_EQ(approvals(QStringLiteral("3")).size(), 1u);
}

// Left after its creation's answer was lost, the wizard may have stored the revenue: the caller reads again,
// and nobody is told it was created.
TEST_F(RevenueWizardsTest, AWizardLeftAfterALostCreationHasItsCallerReadAgain)
{
    RevenueOutcome outcome = RevenueOutcome::none;
    auto* wizard = cashServiceOnReview(outcome);
    ASSERT_TRUE(wizard);
    service().injectFault("POST", "/v1/patients/3/budgets", { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    // The notice may show before the save is over, so the test waits for isSaving to end and
    // presses Escape on a wizard that is free to close.
    ASSERT_TRUE(waitUntil([wizard] { return !wizard->isSaving(); }));
    answers().answerNext(revenueLeaveQuestionKey, QVariant(QStringLiteral("discard")));
    QTest::keyClick(wizard, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !visibleDialog<StandaloneRevenueWizardDialog>(); }));
    ASSERT_TRUE(waitUntil([&] { return outcome != RevenueOutcome::none; }));
    // unconfirmed is kept apart from none because the caller acts on the difference: none means
    // nothing to read again, while here a budget may exist although the user chose to discard the
    // work.
    EXPECT_EQ(outcome, RevenueOutcome::unconfirmed);
    EXPECT_TRUE(revenueStoredSomething(outcome)) << "the caller reads again";
    tellRevenueOutcome(&window(), outcome);
    EXPECT_FALSE(notices().contains(QStringLiteral("Receita criada com sucesso!")));
}

// A refusal, unlike a lost answer, is certain: the service's own message is shown after "Erro ao
// criar receita:", nothing is approved, and the user can correct and send again because the form
// was not cleared.
TEST_F(RevenueWizardsTest, AFailedCreationKeepsTheWizardOpenWithEverythingTyped)
{
    bool ended = false;
    whileAlive(&window(),
        runRevenueWizard(&window(), revenueKindStandalone, QStringLiteral("3"), QStringLiteral("Ana")),
        [&ended](RevenueOutcome) { ended = true; });
    auto* wizard = waitWizard<StandaloneRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(chooseOption(wizard->serviceField(), QStringLiteral("Consulta de avaliação")));
    // A name typed by hand, different from the service's, makes the later check on the form
    // meaningful: a form that had been reset and filled from the service would not hold it.
    type(wizard->nameField(), QStringLiteral("Avaliação inicial"));
    next(wizard, 2);
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("Dinheiro")));
    next(wizard, 2);
    service().replace("POST", "/v1/patients/3/budgets",
        FakeAnswer::json(QJsonObject { { "message", "Paciente sem cadastro completo." } }, 422));
    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [&] { return notices().contains(QStringLiteral("Erro ao criar receita: Paciente sem cadastro completo.")); }));
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_FALSE(wizard->isSaving());
    EXPECT_EQ(wizard->form().name, QStringLiteral("Avaliação inicial"));
    EXPECT_TRUE(approvals(QStringLiteral("3")).empty());
    wizard->forceReject();
    // `ended` is a local captured by reference, so the test waits for the callback to run before
    // it returns and the variable goes away.
    EXPECT_TRUE(waitUntil([&ended] { return ended; }));
}

// Goes through three wizards in turn: one with prices alone, one with a name but no service, and a
// plan that has a seller. Only the last leaves something stored, and even that is a draft, which
// must not be approved or announced as a revenue.
TEST_F(RevenueWizardsTest, LeavingAsksAndADraftIsNeverTakenForARevenue)
{
    // Starts at created, a value none of these endings may give, so finding none afterwards proves
    // that the callback wrote it.
    RevenueOutcome outcome = RevenueOutcome::created;
    bool ended = false;
    whileAlive(&window(),
        runRevenueWizard(&window(), revenueKindStandalone, QStringLiteral("3"), QStringLiteral("Ana")),
        [&](RevenueOutcome value) {
            outcome = value;
            ended = true;
        });
    auto* wizard = waitWizard<StandaloneRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    next(wizard);
    type(wizard->integralField(), QStringLiteral("10000"));
    // No answer is queued on purpose: with only a price entered, Escape must close the wizard
    // without raising the leave question.
    QTest::keyClick(wizard, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return ended; })) << "prices alone are nothing to keep";
    EXPECT_EQ(outcome, RevenueOutcome::none);

    ended = false;
    whileAlive(&window(),
        runRevenueWizard(&window(), revenueKindStandalone, QStringLiteral("3"), QStringLiteral("Ana")),
        [&](RevenueOutcome value) {
            outcome = value;
            ended = true;
        });
    wizard = waitWizard<StandaloneRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    // A name is enough for the wizard to ask before leaving, but not to store a draft. Choosing
    // "draft" here closes it without a request being sent.
    type(wizard->nameField(), QStringLiteral("Retoque"));
    answers().answerNext(revenueLeaveQuestionKey, QVariant(QStringLiteral("draft")));
    QTest::keyClick(wizard, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return ended; }));
    EXPECT_EQ(outcome, RevenueOutcome::none) << "without a service a draft is not stored";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/3/budgets").empty());

    ended = false;
    whileAlive(&window(), runRevenueWizard(&window(), revenueKindPlan, QStringLiteral("3"), QStringLiteral("Ana")),
        [&](RevenueOutcome value) {
            outcome = value;
            ended = true;
        });
    auto* plan = waitWizard<PlanRevenueWizardDialog>();
    ASSERT_TRUE(plan);
    ASSERT_TRUE(chooseOption(plan->sellerField(), QStringLiteral("Dr. Bruno Lima")));
    // The plan is left by reject() first and by the title's close button later, where the wizards
    // above used Escape, so that the three ways out are seen to go through the same question.
    answers().answerNext(revenueLeaveQuestionKey, QVariant(QStringLiteral("stay")));
    plan->reject();
    settleLayouts();
    EXPECT_TRUE(plan->isVisible()) << "\"Continuar editando\" keeps the wizard as it was";
    // The queued "stay" has been used, which proves the question was really asked; a wizard that
    // merely ignored reject() would also still be visible.
    EXPECT_FALSE(answers().hasPending(revenueLeaveQuestionKey));
    answers().answerNext(revenueLeaveQuestionKey, QVariant(QStringLiteral("draft")));
    QTest::mouseClick(plan->findChild<AppDialogTitle*>()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return ended; })) << notices().join(u'|').toStdString();
    EXPECT_EQ(outcome, RevenueOutcome::draftSaved);
    EXPECT_TRUE(notices().contains(QStringLiteral("Rascunho salvo com sucesso!")));
    // The draft fills in what the user has not given: "(Rascunho) " before the default title, and
    // "cash" as the payment type, without payment splits. The seller chosen by name goes out as
    // sold_by 2.
    const QJsonObject draft = lastBody("POST", "/v1/patients/3/budgets");
    EXPECT_EQ(draft.value(u"budget_name"), QJsonValue("(Rascunho) Plano sem título"));
    EXPECT_EQ(draft.value(u"payment_type"), QJsonValue("cash"));
    EXPECT_EQ(draft.value(u"sold_by").toInt(), 2);
    EXPECT_FALSE(draft.contains(u"payment_splits"));
    EXPECT_TRUE(approvals(QStringLiteral("3")).empty()) << "never approved";
    tellRevenueOutcome(&window(), outcome);
    EXPECT_FALSE(notices().contains(QStringLiteral("Receita criada com sucesso!")));
}

// Shows what a template fills in and that it survives up to the request: title, items and locked
// prices, the amount of 450000 cents, and credit card in 3 instalments, which is sent as
// "card_installments" with a count of 3.
TEST_F(RevenueWizardsTest, APlanFromATemplateReachesThePaymentAndIsCreated)
{
    startFromFinancialPage(QStringLiteral("plan"));
    auto* wizard = waitWizard<PlanRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    next(wizard);
    EXPECT_EQ(wizard->currentStep(), 1) << "\"Próximo\" moves on even without a title";
    // The chip stays disabled although the button has opened the step: the button lets the user
    // look ahead, while the chip tells whether the step before is complete.
    EXPECT_FALSE(wizard->stepChips().at(1)->property("stepEnabled").toBool());
    QTest::mouseClick(wizard->backButton(), Qt::LeftButton);
    QTest::mouseClick(wizard->importCard(), Qt::LeftButton);
    ASSERT_TRUE(wizard->templateField()->isVisible());

    // The first template's answer comes late: the second choice is the one that fills the wizard.
    service().replace("GET", "/v1/treatment-plans/6603",
        FakeAnswer::json(QJsonObject { { "plan", QJsonObject { { "title", "Atrasado" }, { "items", QJsonArray() } } } })
            .after(std::chrono::milliseconds(600)));
    // Two templates are chosen one right after the other. The first one's reply is held back 600
    // ms and so arrives after the second has filled the form, the order in which an outdated reply
    // could overwrite the newer choice.
    ASSERT_TRUE(chooseOption(wizard->templateField(), QStringLiteral("Manutenção ortodôntica")));
    ASSERT_TRUE(chooseOption(wizard->templateField(), QStringLiteral("Protocolo Botox")));
    ASSERT_TRUE(waitUntil([&] { return wizard->form().title == u"Protocolo Botox"; }));
    // Without this wait the next check would pass merely because the late reply had not come yet.
    // The title is compared again only once that request has been answered.
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/treatment-plans/6603")))
        << "the late answer came";
    EXPECT_EQ(wizard->form().title, QStringLiteral("Protocolo Botox")) << "the late answer changes nothing";
    ASSERT_EQ(wizard->form().items.size(), 2);
    EXPECT_EQ(wizard->form().itemLabel(1), QStringLiteral("Toxina"));
    EXPECT_EQ(wizard->form().finalCents(), 450000);
    screenshots(wizard, QStringLiteral("revenue_plan_origin"));

    next(wizard);
    ASSERT_EQ(wizard->itemCards().size(), 2);
    EXPECT_FALSE(wizard->itemCards().first()->unitValueField()->isEnabled()) << "a template's price is locked";
    screenshots(wizard, QStringLiteral("revenue_plan_composition"));
    next(wizard);
    EXPECT_EQ(wizard->pricingPage()->grossLabel()->text(), brl("R$ 4.500,00"));
    EXPECT_EQ(wizard->pricingPage()->taxField()->text(), QStringLiteral("6"));
    screenshots(wizard, QStringLiteral("revenue_plan_pricing"));
    next(wizard);
    // The method and the count were not touched in this wizard; they came with the template.
    EXPECT_EQ(wizard->paymentStep()->methodField()->value(), QVariant(QStringLiteral("credit_card")));
    EXPECT_EQ(wizard->paymentStep()->installmentsField()->text(), QStringLiteral("3"));
    screenshots(wizard, QStringLiteral("revenue_plan_payment"));
    next(wizard, 2);
    EXPECT_TRUE(wizard->submitButton()->isEnabled());
    screenshots(wizard, QStringLiteral("revenue_plan_review"));

    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Receita criada com sucesso!")); }));
    const QJsonObject body = lastBody("POST", "/v1/patients/3/budgets");
    EXPECT_EQ(body.value(u"budget_name"), QJsonValue("Protocolo Botox"));
    EXPECT_EQ(body.value(u"total_value_cents").toInteger(), 450000);
    EXPECT_EQ(body.value(u"payment_type"), QJsonValue("card_installments"));
    EXPECT_EQ(body.value(u"installments_count").toInt(), 3);
    const QJsonArray items = body.value(u"items").toArray();
    ASSERT_EQ(items.size(), 2);
    // The two items go out differently: the first keeps the catalogue's procedure, 109, and the
    // second, "Toxina", is sent with the type "other".
    EXPECT_EQ(items.at(0).toObject().value(u"procedure_id"), QJsonValue(109));
    EXPECT_EQ(items.at(1).toObject().value(u"item_type"), QJsonValue("other"));
    EXPECT_EQ(approvals(QStringLiteral("3")).size(), 1u);
}

// A draft whose answer was lost may be stored; "Criar Receita" then is another write, so the service does not
// hand the draft back to be approved as the revenue.
TEST_F(RevenueWizardsTest, ACreationAfterALostDraftIsNotTakenForThatDraft)
{
    RevenueOutcome outcome = RevenueOutcome::none;
    auto* wizard = cashServiceOnReview(outcome);
    ASSERT_TRUE(wizard);
    // Each write stored gets its count as id, so the draft becomes budget 1 and the revenue budget
    // 2. The path approved then shows which of the two the wizard took for the sale.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", "/v1/patients/3/budgets", [](const RecordedRequest&, int count) {
              return QJsonObject { { "budget", QJsonObject { { "id", count } } } };
          });
    // The ids above are made up by this test, so the approval gets a fixed reply as well instead
    // of depending on a budget the service knows.
    service().replace("PUT", QStringLiteral("/v1/patients/3/budgets/{budget}"), FakeAnswer::json(QJsonObject()));
    answers().answerNext(revenueLeaveQuestionKey, QVariant(QStringLiteral("draft")));
    QTest::keyClick(wizard, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(u'|').toStdString();
    EXPECT_TRUE(wizard->isVisible());
    ASSERT_TRUE(waitUntil([wizard] { return wizard->submitButton()->isEnabled(); }));
    QTest::mouseClick(wizard->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return outcome == RevenueOutcome::created; }));
    const auto creates = service().requestsTo("POST", "/v1/patients/3/budgets");
    ASSERT_EQ(creates.size(), 2u);
    // The opposite of a retry, where the key must stay the same. Reusing the draft's key would let
    // the service answer with the stored draft, and budget 1 would be approved as if it were the
    // revenue.
    EXPECT_NE(idempotencyKeys(creates).first(), idempotencyKeys(creates).last());
    EXPECT_FALSE(creates.back().json().toObject().value(u"budget_name").toString().startsWith(u"(Rascunho)"));
    const auto sent = approvals(QStringLiteral("3"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().path, QStringLiteral("/v1/patients/3/budgets/2")) << "the revenue, not the draft";
    EXPECT_EQ(*stored, 2);
}

// A count typed under PIX and left behind by choosing cash is neither reviewed nor sent; back on PIX it is both.
TEST_F(RevenueWizardsTest, TheReviewShowsInstalmentsOnlyWhereTheMethodTakesThem)
{
    RevenueOutcome outcome = RevenueOutcome::none;
    auto* wizard = cashServiceOnReview(outcome);
    ASSERT_TRUE(wizard);
    // Looks a value up by its row's label among the visible rows. A row that is not shown gives
    // nullopt, which keeps "not reviewed" apart from a row with an empty value.
    const auto reviewed = [wizard](const QString& label) -> std::optional<QString> {
        for (const QWidget* row : wizard->findChildren<QWidget*>(QStringLiteral("revenueReviewRow"))) {
            if (row->isVisible() && row->property("reviewLabel").toString() == label)
                return row->findChild<QLabel*>(QStringLiteral("revenueReviewValue"))->text();
        }
        return std::nullopt;
    };
    QTest::mouseClick(wizard->stepChips().at(2), Qt::LeftButton);
    // The count of 3 is typed while PIX asks for it and stays in the form when cash is chosen.
    // What is tested is that such a leftover is ignored by both the review and the request.
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("PIX")));
    type(wizard->paymentStep()->installmentsField(), QStringLiteral("3"));
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("Dinheiro")));
    QTest::mouseClick(wizard->stepChips().at(4), Qt::LeftButton);
    // Polled, because the review's rows are rebuilt and may show a turn of the event loop later.
    // The absence of "Parcelas" is checked only after the cash row is there, or it could pass on a
    // review not yet drawn.
    ASSERT_TRUE(waitUntil([&] { return reviewed(QStringLiteral("Método")) == QStringLiteral("Dinheiro"); }));
    EXPECT_EQ(reviewed(QStringLiteral("Parcelas")), std::nullopt);
    // The payload is built straight from the form, which checks what would be sent without
    // creating a budget.
    const QJsonObject cash = wizard->form().budgetPayload(false, QDate(2026, 12, 16));
    EXPECT_EQ(cash.value(u"payment_type"), QJsonValue("cash"));
    EXPECT_FALSE(cash.contains(u"installments_count"));

    QTest::mouseClick(wizard->stepChips().at(2), Qt::LeftButton);
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("PIX")));
    QTest::mouseClick(wizard->stepChips().at(4), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return reviewed(QStringLiteral("Parcelas")) == QStringLiteral("3x"); }));
    EXPECT_EQ(wizard->form().budgetPayload(false, QDate(2026, 12, 16)).value(u"installments_count").toInt(), 3);
    wizard->forceReject();
}

// Takes a plan that lacks only its payment method to the review, follows the pending line to the
// step that solves it, and returns to find creation allowed. On the way it checks that widgets
// added late take their visible place in the tab order.
TEST_F(RevenueWizardsTest, ThePlanReviewListsWhatBlocksItAndLeadsThere)
{
    bool ended = false;
    whileAlive(&window(), runRevenueWizard(&window(), revenueKindPlan, QStringLiteral("3"), QStringLiteral("Ana")),
        [&ended](RevenueOutcome) { ended = true; });
    auto* wizard = waitWizard<PlanRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    type(wizard->titleField(), QStringLiteral("Restaurações"));
    next(wizard);
    QTest::mouseClick(wizard->addItemButton(), Qt::LeftButton);
    settleLayouts();
    PlanItemCard* card = wizard->itemCards().first();
    ASSERT_TRUE(chooseOption(card->serviceField(), QStringLiteral("Restauração em resina")));
    retype(card->quantityField(), QStringLiteral("0"));
    // Losing the focus ends the edit: a quantity of 0 is not accepted and the form holds 1, the
    // least an item can have.
    card->quantityField()->clearFocus();
    EXPECT_EQ(wizard->form().items.first().quantity(), 1);
    retype(card->quantityField(), QStringLiteral("2"));
    // With two units a single session no longer fits, so the frequency becomes weekly without
    // being chosen. The amount follows too: 2 times 32000 is 64000 cents.
    EXPECT_EQ(wizard->form().items.first().frequency, QStringLiteral("weekly"));
    EXPECT_EQ(wizard->form().finalCents(), 64000);
    // outOfTabOrder gives an empty text when the widgets come in the order listed, and otherwise a
    // text that the failed comparison prints.
    EXPECT_EQ(outOfTabOrder(tabChain(wizard), { card->quantityField(), wizard->backButton(), wizard->nextButton() })
                  .toStdString(),
        "")
        << "an item added later is walked before the wizard's buttons";
    QTest::mouseClick(wizard->stepChips().at(5), Qt::LeftButton);
    EXPECT_TRUE(
        waitUntil([&] { return shows(wizard->reviewPage(), QStringLiteral("Pendências que impedem a criação")); }));
    EXPECT_FALSE(wizard->submitButton()->isEnabled());
    auto* pendency = wizard->reviewPage()->findChild<QPushButton*>(QStringLiteral("planPendency"));
    ASSERT_TRUE(pendency);
    // The line must be on screen before the tab order is read, as a hidden widget is no stop for
    // the Tab key.
    ASSERT_TRUE(waitUntil([pendency] { return pendency->isVisible(); }));
    EXPECT_EQ(outOfTabOrder(tabChain(wizard), { pendency, wizard->backButton() }).toStdString(), "")
        << "the pending lines are walked before the wizard's buttons";
    ASSERT_TRUE(click(wizard->reviewPage(), QStringLiteral("• Método de pagamento não selecionado")));
    // Step 3 is the payment, so the pending line opens the place where it can be solved and not
    // just the previous step.
    ASSERT_TRUE(waitUntil([&] { return wizard->currentStep() == 3; }));
    ASSERT_TRUE(chooseOption(wizard->paymentStep()->methodField(), QStringLiteral("Boleto")));
    RevenuePaymentStepCard* payment = wizard->paymentStep();
    QTest::mouseClick(payment->modeSwitch(), Qt::LeftButton);
    ASSERT_EQ(payment->splitCards().size(), 1);
    ASSERT_TRUE(waitUntil([payment] { return payment->splitCards().constFirst()->isVisible(); }));
    auto* amount = payment->splitCards().constFirst()->findChild<QLineEdit*>(QStringLiteral("revenueSplitAmount"));
    EXPECT_EQ(outOfTabOrder(
                  tabChain(wizard), { payment->modeSwitch(), amount, payment->addSplitButton(), wizard->backButton() })
                  .toStdString(),
        "")
        << "a payment form is walked between the mode and its add button";
    // Goes back to a single method, for which "Boleto" was already chosen. In hybrid mode the form
    // just added, with no amount or method, would count instead and the review could not clear.
    QTest::mouseClick(payment->modeSwitch(), Qt::LeftButton);
    QTest::mouseClick(wizard->stepChips().at(5), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return shows(wizard->reviewPage(), QStringLiteral("Pagamento")); }));
    EXPECT_FALSE(shows(wizard->reviewPage(), QStringLiteral("Pendências que impedem a criação")));
    EXPECT_TRUE(wizard->submitButton()->isEnabled());
    answers().answerNext(revenueLeaveQuestionKey, QVariant(QStringLiteral("discard")));
    QTest::keyClick(wizard, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&ended] { return ended; }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/3/budgets").empty());
}

// An item's quantity above one drops "Único" from its frequencies, a new filter clears the service chosen,
// and with the last item removed the plan is empty again and worth nothing.
TEST_F(RevenueWizardsTest, ACompositionItemFollowsItsQuantityAndFiltersAndTheLastOneRemovedEmptiesThePlan)
{
    whileAlive(&window(), runRevenueWizard(&window(), revenueKindPlan, QStringLiteral("3"), QStringLiteral("Ana")),
        [](RevenueOutcome) {});
    auto* wizard = waitWizard<PlanRevenueWizardDialog>();
    ASSERT_TRUE(wizard);
    type(wizard->titleField(), QStringLiteral("Restaurações"));
    next(wizard);
    ASSERT_TRUE(shows(wizard, QStringLiteral("Nenhum item adicionado ao plano")));
    QTest::mouseClick(wizard->addItemButton(), Qt::LeftButton);
    settleLayouts();
    EXPECT_FALSE(shows(wizard, QStringLiteral("Nenhum item adicionado ao plano")));
    EXPECT_EQ(wizard->form().finalCents(), 0) << "a new item is worth nothing";
    PlanItemCard* card = wizard->itemCards().first();
    // Reads the options afresh on each call, because the card changes them with the quantity:
    // "Único" is offered for one unit and gone for two.
    const auto frequencies = [&card] {
        QStringList labels;
        for (const AppSelectOption& option : card->frequencyField()->options())
            labels.append(option.label);
        return labels;
    };
    EXPECT_TRUE(frequencies().contains(QStringLiteral("Único")));
    ASSERT_TRUE(chooseOption(card->serviceField(), QStringLiteral("Restauração em resina")));
    EXPECT_TRUE(card->summaryLabel()->isVisible());
    retype(card->quantityField(), QStringLiteral("2"));
    EXPECT_FALSE(frequencies().contains(QStringLiteral("Único")));
    EXPECT_EQ(card->frequencyField()->value(), QVariant(QStringLiteral("weekly")));
    EXPECT_GT(wizard->form().finalCents(), 0);

    // The card may be destroyed when it is replaced. A QPointer then turns null instead of
    // dangling, so the comparison below also holds if the old card is already gone or a new one
    // were to take its address.
    const QPointer<PlanItemCard> before(card);
    ASSERT_TRUE(chooseOption(card->categoryFilterField(), QStringLiteral("Ortodontia")));
    EXPECT_FALSE(wizard->form().items.first().procedureId.has_value());
    // The card is drawn anew for its new options.
    ASSERT_TRUE(waitUntil([&] {
        return !wizard->itemCards().isEmpty() && wizard->itemCards().first() != before.data()
            && wizard->itemCards().first()->isVisible();
    }));
    settleLayouts();
    // From here on the old pointer must not be used, so `card` is taken again from the wizard's
    // list.
    card = wizard->itemCards().first();
    EXPECT_FALSE(card->summaryLabel()->isVisible()) << "the item has no name until a service is chosen again";

    QTest::mouseClick(card->findChild<QAbstractButton*>(QStringLiteral("planItemRemove")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return wizard->itemCards().isEmpty(); }));
    settleLayouts();
    EXPECT_TRUE(shows(wizard, QStringLiteral("Nenhum item adicionado ao plano")));
    EXPECT_EQ(wizard->form().finalCents(), 0);
    // An emptied plan goes back to no amount at all, not to a typed zero.
    EXPECT_TRUE(wizard->form().finalText.isEmpty());
    answers().answerNext(revenueLeaveQuestionKey, QVariant(QStringLiteral("discard")));
    QTest::keyClick(wizard, Qt::Key_Escape);
}

// A count takes at most three digits (a budget holds up to 999 instalments): the count sent and the lines agree.
TEST_F(RevenueWizardsTest, AnInstalmentCountStopsAtWhatABudgetHolds)
{
    // The card writes into this struct through the pointer it is given, so the tests check
    // `payment` itself and need no wizard around the card.
    RevenuePaymentData payment;
    auto* card = show(new RevenuePaymentStepCard(&payment, QDate(2026, 12, 16)));
    card->setTotalCents(1000000);
    ASSERT_TRUE(chooseOption(card->methodField(), QStringLiteral("PIX")));
    // The fourth digit is refused, so "1200" leaves "120". The schedule is built from the text
    // that was kept, and 120 lines come out, the same number that would be sent.
    type(card->installmentsField(), QStringLiteral("1200"));
    EXPECT_EQ(payment.installmentsText, QStringLiteral("120"));
    EXPECT_EQ(buildRevenuePaymentSplits(payment, 1000000, QDate(2026, 12, 16)).size(), 120);
}

// Works with a total of R$ 1.000,00 split into two forms. After R$ 600,00 in the first, the second
// can take at most R$ 400,00, so the R$ 500,00 typed there is cut, a notice tells the user, and
// the totals read complete.
TEST_F(RevenueWizardsTest, HybridFormsAreCappedAtTheTotalAndOnlyACardAsksForInstalments)
{
    RevenuePaymentData payment;
    auto* card = show(new RevenuePaymentStepCard(&payment, QDate(2026, 12, 16)));
    card->setBankAccounts({ QJsonObject { { "id", "ba1" }, { "name", "Itaú" } } });
    card->setTotalCents(100000);
    QTest::mouseClick(card->modeSwitch(), Qt::LeftButton);
    ASSERT_TRUE(payment.isHybrid());
    ASSERT_EQ(payment.splits.size(), 1) << "hybrid starts with one form";
    QTest::mouseClick(card->addSplitButton(), Qt::LeftButton);
    ASSERT_EQ(card->splitCards().size(), 2);
    // The field is looked up again at each use, because the forms are rebuilt on changes and a
    // pointer kept from before could belong to a form already replaced.
    const auto amountOf = [&](int index) {
        return card->splitCards().at(index)->findChild<QLineEdit*>(QStringLiteral("revenueSplitAmount"));
    };
    // Digits typed in an amount field are cents: "60000" is R$ 600,00 and "50000" is R$ 500,00.
    type(amountOf(0), QStringLiteral("60000"));
    type(amountOf(1), QStringLiteral("50000"));
    EXPECT_EQ(payment.splits.at(1).amountText, brl("R$ 400,00")) << "cut to what is left";
    EXPECT_TRUE(notices().contains(QStringLiteral("Valor ajustado para o máximo disponível")));
    EXPECT_EQ(card->totalsLabel()->text(), QStringLiteral("✓ Completo"));
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("revenueSplitsAllocated"))->text(),
        QStringLiteral("Lançado: <b>") + brl("R$ 1.000,00") + QStringLiteral("</b>"))
        << "the amount stands out, not its label";
    EXPECT_EQ(card->findChild<QLabel*>(QStringLiteral("revenueSplitsTotal"))->text(),
        QStringLiteral("Total: <b>") + brl("R$ 1.000,00") + QStringLiteral("</b>"));
    QTest::qWait(30);
    grabToPng(card, QStringLiteral("revenue_hybrid_totals"));

    auto* methods = card->splitCards().at(0)->findChild<AppSelectField*>(QStringLiteral("revenueSplitMethod"));
    const auto instalments
        = [&] { return card->splitCards().at(0)->findChild<QLineEdit*>(QStringLiteral("revenueSplitInstallments")); };
    ASSERT_TRUE(chooseOption(methods, QStringLiteral("PIX")));
    // isVisibleTo asks whether the field would show inside the card, without depending on the card
    // itself being on screen, so the answer does not have to be waited for.
    EXPECT_FALSE(instalments()->isVisibleTo(card)) << "a Pix form stores no count, so none is asked";
    ASSERT_TRUE(chooseOption(methods, QStringLiteral("Cartão de Crédito")));
    EXPECT_TRUE(instalments()->isVisibleTo(card));
    // One click leaves hybrid mode and the next returns to it. The two forms must still be there,
    // not the single empty one that hybrid starts with.
    QTest::mouseClick(card->modeSwitch(), Qt::LeftButton);
    QTest::mouseClick(card->modeSwitch(), Qt::LeftButton);
    EXPECT_EQ(payment.splits.size(), 2) << "switching back and forth keeps the forms";
}

// Forms and schedule rows are built again on every change: Tab still walks them where they stand, before what
// follows the card.
TEST_F(RevenueWizardsTest, PaymentFormsAndScheduleDatesKeepTheirPlaceInTheTabOrder)
{
    RevenuePaymentData payment;
    // The card is placed in a host with a button after it, so there is something for Tab to reach
    // next. Rows that were simply appended to the end of the chain would show up after that
    // button.
    auto* host = show(new QWidget());
    auto* column = new QVBoxLayout(host);
    auto* card = new RevenuePaymentStepCard(&payment, QDate(2026, 12, 16), host);
    column->addWidget(card);
    auto* after = new QPushButton(QStringLiteral("Próximo"), host);
    column->addWidget(after);
    settleLayouts();
    card->setBankAccounts({ QJsonObject { { "id", "ba1" }, { "name", "Itaú" } } });
    card->setTotalCents(90000);

    ASSERT_TRUE(
        chooseOption(card->findChild<AppSelectField*>(QStringLiteral("revenuePaymentMethod")), QStringLiteral("PIX")));
    type(card->findChild<QLineEdit*>(QStringLiteral("revenuePaymentInstallments")), QStringLiteral("3"));
    ASSERT_EQ(card->scheduleDateFields().size(), 3);
    // The rows have just been created and appear on a later turn of the event loop; until they are
    // visible they would be missing from the chain.
    ASSERT_TRUE(waitUntil([card] { return card->scheduleDateFields().constLast()->isVisible(); }));
    QList<QWidget*> expected { card->findChild<QLineEdit*>(QStringLiteral("revenuePaymentInstallments")) };
    // A date field is a composite, so what Tab reaches is its first inner stop. value(0) gives
    // null for a field without any stop, instead of reading past the end of the list.
    for (AppPickerField* date : card->scheduleDateFields())
        expected.append(tabStopsWithin(date).value(0));
    expected.append(after);
    EXPECT_EQ(outOfTabOrder(tabChain(host), expected).toStdString(), "");

    QTest::mouseClick(card->modeSwitch(), Qt::LeftButton);
    QTest::mouseClick(card->addSplitButton(), Qt::LeftButton);
    ASSERT_EQ(card->splitCards().size(), 2);
    ASSERT_TRUE(waitUntil([card] { return card->splitCards().constLast()->isVisible(); }));
    const QList<QWidget*> forms {
        card->splitCards().at(0)->findChild<QLineEdit*>(QStringLiteral("revenueSplitAmount")),
        card->splitCards().at(1)->findChild<QLineEdit*>(QStringLiteral("revenueSplitAmount")),
        card->addSplitButton(),
        after,
    };
    // The same translation from widgets to their first stops, this time with the amount fields
    // standing for the two forms, followed by the add button and the button after the card.
    QList<QWidget*> stops;
    for (QWidget* form : forms)
        stops.append(tabStopsWithin(form).value(0));
    EXPECT_EQ(outOfTabOrder(tabChain(host), stops).toStdString(), "");
}
