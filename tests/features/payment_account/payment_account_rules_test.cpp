// The rules of patient charges without a window: when a failure means the clinic has no payment account,
// the billing type an entry opens on, the instalment labels, what the charge dialog sends and shows, the
// collection's schedule and the public page's numbered reads.

#include "core/api/request_failure.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/payment_account/models/charge_patient_state.h"
#include "features/payment_account/models/chargeback_rules.h"
#include "features/payment_account/models/installment_labels.h"
#include "features/payment_account/models/missing_payment_account.h"
#include "features/payment_account/models/patient_charge_texts.h"
#include "features/payment_account/models/public_payment_state.h"
#include "features/payment_account/widgets/charge_badges.h"

#include "service_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Dates are read on the clinic's clock, three hours behind UTC.
class PaymentAccountRules : public ServiceTest
{
protected:
    // The base fixture is set up first, then the clinic clock is moved. Every test here runs with
    // the offset, though it shows only where instants are turned into text.
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Minutes, negative to the west of UTC: 13:00Z reads as 10:00 and 12:00Z as 09:00. The
        // hours expected from the schedule depend on this value.
        readProvider(clinicClockProvider).setOffsetMinutes(-180);
    }
};

// The path is the same for every case, so only the status and the body can change the verdict. The
// failure is wrapped in an exception_ptr because that is the form the rule takes.
std::exception_ptr accountFailure(int status, QJsonValue body)
{
    return std::make_exception_ptr(
        RequestFailure(ApiRequest::get(QStringLiteral("/v1/financial/chargebacks")), status, std::move(body), {}));
}

// Malformed text gives an empty object, not an error. A typo in a literal therefore shows up as
// missing fields in the expectations further on.
QJsonObject chargeJson(const char* text) { return QJsonDocument::fromJson(text).object(); }

// Cards and charges default to empty lists, so a test that cares only about accounts passes just
// the config.
ChargeDialogData dialogData(const char* config, const char* cards = "[]", const char* charges = "[]")
{
    ChargeDialogData data;
    data.config = chargeJson(config);
    data.cards = toJsonList(QJsonDocument::fromJson(cards).array());
    data.charges = toJsonList(QJsonDocument::fromJson(charges).array());
    return data;
}

// The order and flags matter. Taking the first connected account would give a1 and taking the
// first default would give a0, so only a rule that drops disconnected accounts before looking for
// the default arrives at a2.
const char* twoAccounts = R"({"accounts": [
    {"id": "a1", "label": "Clínica", "provider_label": "Asaas", "provider": "asaas", "status": "connected"},
    {"id": "a0", "label": "Antiga", "provider": "asaas", "status": "disconnected", "is_default": true},
    {"id": "a2", "label": "Repasse", "provider_label": "Asaas", "provider": "asaas", "status": "connected",
     "is_default": true}], "max_installments": 6})";

// k1 and k2 sit on different accounts, so choosing a card can change the account. k3 has no
// "authorized" key at all, which makes absence count as not authorised.
const char* twoCards = R"([
    {"id": "k1", "label": "Visa 1111", "authorized": true, "payment_account_id": "a1"},
    {"id": "k2", "label": "Master 5454", "authorized": true, "payment_account_id": "a2"},
    {"id": "k3", "label": "Elo 6363", "payment_account_id": "a1"}])";

} // namespace

// Three things must hold together: status 409, the word "conta", and either "asaas" or
// "recebimento", in any letter case. Each negative case breaks at least one of them.
TEST_F(PaymentAccountRules, AMissingAccountIsOnlyTheConflictThatNamesIt)
{
    struct Case
    {
        const char* name;
        std::exception_ptr error;
        bool missing;
    };
    // Upper and lower case are mixed on purpose, and the same object is reused with 404 and 422 to
    // show that the text alone is not enough.
    const QJsonObject asaas { { "message", "A CONTA do Asaas não foi configurada" } };
    const QJsonObject receiving { { "message", "conta de recebimento ausente" } };
    const QJsonObject other { { "message", "Conta bloqueada" } };
    // A body that is plain text is searched itself, while in an object only "message" counts: the
    // same words under "detail" do not match. The null exception_ptr must be answered without
    // rethrowing it, since rethrowing null is undefined.
    const Case cases[] = {
        { "409 naming conta and asaas, any case", accountFailure(409, asaas), true },
        { "409 naming conta and recebimento", accountFailure(409, receiving), true },
        { "409 naming only conta", accountFailure(409, other), false },
        { "404 with the same text", accountFailure(404, asaas), false },
        { "422 with the same text", accountFailure(422, asaas), false },
        { "409 with a text body", accountFailure(409, QStringLiteral("Conta Asaas não configurada")), true },
        { "409 whose object has no message", accountFailure(409, QJsonObject { { "detail", "conta asaas" } }), false },
        { "409 without a body", accountFailure(409, QJsonValue()), false },
        { "no answer at all",
            std::make_exception_ptr(RequestFailure(RequestFailure::Kind::ConnectionError, ApiRequest {})), false },
        { "not a request's failure", std::make_exception_ptr(PlainFailure(QStringLiteral("conta asaas"))), false },
        { "nothing", std::exception_ptr {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isMissingPatientPaymentAccount(c.error), c.missing);
    }
}

// An entry saved as "link" opens on Pix, although "link" is a billing type with its own icon.
// Debit goes to the credit card type, and an unknown or absent method falls back to Pix.
TEST_F(PaymentAccountRules, TheEntrysMethodPicksTheBillingTypeButNeverTheLink)
{
    const std::pair<std::optional<QString>, QString> cases[] = {
        { QStringLiteral("boleto"), "boleto" },
        { QStringLiteral("credit_card"), "credit_card" },
        { QStringLiteral("debit_card"), "credit_card" },
        { QStringLiteral("dinheiro"), "pix" },
        { QStringLiteral("pix"), "pix" },
        { QStringLiteral("link"), "pix" },
        { std::nullopt, "pix" },
    };
    for (const auto& [method, type] : cases) {
        SCOPED_TRACE(method.value_or("none").toStdString());
        EXPECT_EQ(billingTypeFromEntry(method), type);
    }
    EXPECT_EQ(billingLabel(QJsonValue("credit_card")), "Cartão");
    // A null JSON value takes the same fallback as an entry without a method.
    EXPECT_EQ(billingLabel(QJsonValue()), "Pix");
    EXPECT_EQ(billingIconName(QJsonValue("link")), "link");
}

// 1001 cents in 2 is 500.5 and becomes 501; -1001 becomes -501, not -500. The share is rounded by
// itself, so shares need not add up to the total: 3 times 3333 is 9999, not 10000.
TEST_F(PaymentAccountRules, InstalmentLabelsShareTheCentsHalvesAwayFromZero)
{
    struct Case
    {
        qint64 total;
        int count;
        qint64 share;
        const char* label;
    };
    // The amounts carry a no-break space after the currency sign, so an ordinary space in an
    // expected label would fail. A single instalment gets a fixed label without an amount.
    const Case cases[] = {
        { 1001, 2, 501, "2x de R$\u00a05,01" },
        { 10000, 3, 3333, "3x de R$\u00a033,33" },
        { 10000, 1, 10000, "À vista (1x)" },
        { 5, 2, 3, "2x de R$\u00a00,03" },
        { 20000, 6, 3333, "6x de R$\u00a033,33" },
        { -1001, 2, -501, "2x de -R$\u00a05,01" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " in " + std::to_string(c.count));
        EXPECT_EQ(installmentShareCents(c.total, c.count), c.share);
        EXPECT_EQ(installmentOptionLabel(c.total, c.count), QString::fromUtf8(c.label));
    }
}

TEST_F(PaymentAccountRules, TheChargeGoesWithTheChosenCardsOwnAccount)
{
    ChargePatientState state(30000, QStringLiteral("credit_card"));
    state.applyLoaded(dialogData(twoAccounts, twoCards));
    // Disconnected accounts are nowhere; the default among the connected ones is chosen.
    ASSERT_EQ(state.accounts.size(), 2);
    EXPECT_EQ(state.selectedAccountId, "a2");
    EXPECT_EQ(state.maxInstallments, 6);

    // Choosing k2 overrides the a1 set just before, because that card belongs to a2.
    state.selectedAccountId = QStringLiteral("a1");
    state.chooseCard(QStringLiteral("k2"));
    EXPECT_EQ(state.selectedAccountId, "a2");
    // A reload keeps the choice while that account is still connected; the card keeps its own account.
    state.selectedAccountId = QStringLiteral("a1");
    state.applyLoaded(dialogData(twoAccounts, twoCards));
    EXPECT_EQ(state.selectedAccountId, "a1");
    // The field and the method differ here: selectedAccountId holds the user's choice, a1, while
    // selectedAccount() follows the chosen card to a2. What is sent must follow the method.
    EXPECT_EQ(jsonIdAsString(state.selectedAccount()->value("id")), "a2");
    state.installments = 3;
    state.authorizeOnly = true;
    EntryCharge sent = state.entryCharge();
    EXPECT_EQ(sent.accountId, "a2");
    EXPECT_EQ(sent.paymentMethodId, "k2");
    EXPECT_EQ(sent.installments, 3);
    EXPECT_TRUE(sent.authorizeOnly);
    EXPECT_EQ(state.mainButtonLabel(), "Reservar no cartão");

    // Pix after three instalments: no instalments, no card, the chosen account; the choice stays for later.
    state.billingType = QStringLiteral("pix");
    // entryCharge() filters by billing type when it is called. The card, the three instalments and
    // authorizeOnly are still set in the state, but none of them goes out with Pix.
    sent = state.entryCharge();
    EXPECT_EQ(sent.accountId, "a1");
    EXPECT_FALSE(sent.installments);
    EXPECT_FALSE(sent.paymentMethodId);
    EXPECT_FALSE(sent.authorizeOnly);
    EXPECT_EQ(state.estimateInstallments(), 1);
    EXPECT_EQ(state.mainButtonLabel(), "Iniciar cobrança");
    EXPECT_EQ(state.installments, 3);

    // The account chosen is gone: back to the default.
    state.applyLoaded(dialogData(R"({"accounts": [{"id": "a2", "status": "connected", "provider": "asaas"}]})"));
    EXPECT_EQ(state.selectedAccountId, "a2");
    // This config has no "max_installments", so the limit falls back to 12 instead of keeping the
    // 6 from the earlier load.
    EXPECT_EQ(state.maxInstallments, 12);
    // With a single connected account there is nothing to choose, so the select is hidden. With
    // none at all it is shown, as the next test checks.
    EXPECT_FALSE(state.showsAccountSelect());
}

// The entry's debit method opens on the card type, so the card rules apply from the start.
TEST_F(PaymentAccountRules, ACardWithoutAuthorisationCannotBeCharged)
{
    ChargePatientState state(30000, QStringLiteral("debit_card"));
    state.applyLoaded(dialogData(twoAccounts, twoCards));
    state.chooseCard(QStringLiteral("k3"));
    EXPECT_EQ(state.mainButtonLabel(), "Cobrar no cartão");
    // The label still names the card charge; only the enabled flag blocks it. Clearing the card
    // enables the button again, with the general label, while the billing type stays on card.
    EXPECT_FALSE(state.mainButtonEnabled());
    state.chooseCard(std::nullopt);
    EXPECT_TRUE(state.mainButtonEnabled());
    EXPECT_EQ(state.mainButtonLabel(), "Iniciar cobrança");

    // No connected account: the select shows empty, no estimate, no account sent.
    state.applyLoaded(dialogData(R"({"accounts": []})"));
    EXPECT_TRUE(state.showsAccountSelect());
    EXPECT_FALSE(state.estimates());
    EXPECT_FALSE(state.entryCharge().accountId);
}

// The active collection is the first charge whose "dunning" is active. c3 is active too but comes
// later, so it stays in the list with c1, in the order received.
TEST_F(PaymentAccountRules, TheActiveCollectionLeavesTheListAndHidesTheMainButton)
{
    ChargePatientState state(30000, std::nullopt);
    // A new state starts out loading, and the button is withheld until that flag is cleared, which
    // the test does by hand.
    EXPECT_FALSE(state.offersMainButton()) << "still loading";
    state.loading = false;
    state.applyLoaded(dialogData(twoAccounts, "[]",
        R"([{"id": "c1", "status": "received"}, {"id": "c2", "dunning": {"active": true}},
            {"id": "c3", "dunning": {"active": true}}])"));
    EXPECT_EQ(jsonIdAsString(state.activeCharge()->value("id")), "c2");
    QStringList others;
    for (const QJsonObject& charge : state.otherCharges())
        others.append(jsonIdAsString(charge.value("id")).value_or(QString()));
    EXPECT_EQ(others, QStringList({ "c1", "c3" }));
    EXPECT_FALSE(state.offersMainButton());
    state.loadError = QStringLiteral("falhou");
    // Emptying the charges removes the active collection as a reason to hide the button, so what
    // is left to hide it is the load error.
    state.charges.clear();
    EXPECT_FALSE(state.offersMainButton()) << "a failed first load offers no charge";
}

// Creation comes first, then the attempts, then the steps still to come. The attempts are given
// oldest first, so the expected rows reverse them.
TEST_F(PaymentAccountRules, TheScheduleListsCreationAttemptsNewestFirstThenPlannedSteps)
{
    const QJsonObject charge = chargeJson(R"({"billing_type": "boleto", "created_at": "2026-12-01T13:00:00Z",
        "dunning_logs": [
            {"created_at": "2026-12-02T13:00:00Z", "action": "reminder", "status": "success"},
            {"created_at": "2026-12-03T13:00:00Z", "action": "retry", "status": "failed", "message": "expirou"},
            {"created_at": "ontem", "action": "auto_card", "status": "skipped"}],
        "dunning": {"paused": false, "steps": [
            {"label": "Lembrete", "at": "2026-12-20T12:00:00Z", "status": "scheduled"},
            {"label": "Feito antes", "at": "2026-12-10T12:00:00Z", "status": "done"},
            {"at": "2026-12-22T12:00:00Z", "status": "scheduled"},
            {"label": "Débito", "at": "2026-12-24T12:00:00Z", "status": "scheduled"}]}})");
    // The unreadable date "ontem" shows as "-" and its row stands ahead of the dated attempts. The
    // step already done is left out, the first scheduled one is "Próxima" and later ones
    // "Agendada", and a step without a label becomes "Recobrança".
    const QList<DunningTimelineRow> expected {
        { "01/12/26 10:00", "Cobrança criada (Boleto)", "Feito" },
        { "-", "Débito no cartão salvo", "Ignorado" },
        { "03/12/26 10:00", "Reemissão automática — expirou", "Falhou" },
        { "02/12/26 10:00", "Lembrete ao paciente", "Feito" },
        { "20/12/26 09:00", "Lembrete", "Próxima" },
        { "22/12/26 09:00", "Recobrança", "Agendada" },
        { "24/12/26 09:00", "Débito", "Agendada" },
    };
    EXPECT_EQ(dunningTimeline(charge), expected);

    // QJsonObject has value semantics: changing the nested copy does not touch its parent, so it
    // has to be inserted back.
    QJsonObject paused = charge;
    QJsonObject dunning = paused.value("dunning").toObject();
    dunning.insert("paused", true);
    paused.insert("dunning", dunning);
    // Row 4 is the first planned step, after one creation row and three attempts. While the
    // collection is paused no step is marked as next.
    EXPECT_EQ(dunningTimeline(paused).at(4).state, "Agendada");
    EXPECT_EQ(collectionNextLine(dunning), "Pausada: a IA não vai cobrar de novo até você retomar.");
    EXPECT_EQ(collectionNextLine(QJsonObject()), "Sem próxima ação programada — a régua desta conta já terminou.");
    // The history has shorter wording than the timeline for the same codes: "reminder" is
    // "Lembrete ao paciente" there and "success" is "Feito".
    EXPECT_EQ(dunningHistoryAction("reminder"), "Lembrete");
    EXPECT_EQ(dunningHistoryStatus("success"), "OK");
    EXPECT_EQ(chargeAmountLine(chargeJson(R"({"amount_cents": 30000, "installment_count": 3})")),
        QString::fromUtf8("R$\u00a0300,00 · 3 parcelas"));
    // The instalment count is left out when it is 1.
    EXPECT_EQ(chargeAmountLine(chargeJson(R"({"amount_cents": 30000, "installment_count": 1})")),
        QString::fromUtf8("R$\u00a0300,00"));
}

// Codes are compared exactly, case included: "received" is paid, but "RECEIVED" falls back to
// waiting. Instalment and chargeback codes are in upper case, so the three lookups are not
// interchangeable.
TEST_F(PaymentAccountRules, BadgesReadTheirStatusesStrictly)
{
    EXPECT_EQ(chargeStatusBadge("received"), (ChargeBadge { "Pago", BadgeTone::success }));
    EXPECT_EQ(chargeStatusBadge("pending"), (ChargeBadge { "Aguardando", BadgeTone::gold }));
    EXPECT_EQ(chargeStatusBadge("RECEIVED"), (ChargeBadge { "Aguardando", BadgeTone::gold }));
    EXPECT_EQ(installmentPaymentBadge("RECEIVED_IN_CASH"), (ChargeBadge { "Pago", BadgeTone::success }));
    EXPECT_EQ(installmentPaymentBadge("CHARGEBACK_DISPUTE"), (ChargeBadge { "Contestação", BadgeTone::danger }));
    EXPECT_EQ(installmentPaymentBadge(""), (ChargeBadge { "Pendente", BadgeTone::gold }));
    EXPECT_EQ(dunningTimelineBadge("Ignorado").tone, BadgeTone::neutral);
    EXPECT_EQ(chargebackStatusBadge("DISPUTE_LOST"), (ChargeBadge { "Perdemos", BadgeTone::danger }));
    EXPECT_EQ(chargebackStatusBadge("OPEN"), (ChargeBadge { "Aberto", BadgeTone::gold }));
    EXPECT_TRUE(chargebackCanDispute(chargeJson(R"({"can_dispute": true})")));
    // Only a JSON boolean true opens the dispute; the string "true" and a missing key both refuse
    // it.
    EXPECT_FALSE(chargebackCanDispute(chargeJson(R"({"can_dispute": "true"})")));
    EXPECT_FALSE(chargebackCanDispute(QJsonObject()));
    EXPECT_EQ(chargebackDeadlineText(chargeJson(R"({"deadline": "amanhã"})")), "");
    // A date without a time keeps its day. Read as midnight UTC and moved to the clinic's clock,
    // it would show the 21st.
    EXPECT_EQ(chargebackDeadlineText(chargeJson(R"({"deadline": "2026-12-22"})")), "Prazo: 22/12/2026");
}

// Each read or payment takes a ticket when it begins and hands it back with its answer. An answer
// whose ticket has been superseded returns false and changes nothing.
TEST_F(PaymentAccountRules, APayAnswerSupersedesEveryEarlierRead)
{
    PublicPaymentState state;
    EXPECT_EQ(state.view(), PublicPaymentState::View::loading);
    EXPECT_FALSE(state.pollWanted()) << "never before a charge was read";
    const auto first = state.beginRead();
    // The entry 7 is not a string and is dropped. The methods come out in the page's own order,
    // Pix before boleto, not in the order received.
    ASSERT_TRUE(state.readSucceeded(first, chargeJson(R"({"methods": ["boleto", 7, "pix"], "amount_cents": 10000})")));
    EXPECT_EQ(state.view(), PublicPaymentState::View::choosing);
    EXPECT_TRUE(state.pollWanted()) << "a charge without a type is still watched";
    QStringList codes;
    for (const PublicPaymentMethod& method : state.methods())
        codes.append(method.code);
    EXPECT_EQ(codes, QStringList({ "pix", "boleto" }));

    // This read begins before the payment, so its answer is already stale when it arrives after
    // the payment's, and the "link" type it carries must not replace the Pix charge.
    const auto poll = state.beginRead();
    const auto pay = state.beginPay();
    EXPECT_FALSE(state.pollWanted()) << "no poll while paying";
    ASSERT_TRUE(state.paySucceeded(pay, chargeJson(R"({"billing_type": "pix", "pix_payload": "000201"})")));
    // Ending the payment is a step apart from its success.
    state.payEnded();
    EXPECT_FALSE(state.readSucceeded(poll, chargeJson(R"({"billing_type": "link"})"))) << "the late poll is dropped";
    EXPECT_EQ(state.view(), PublicPaymentState::View::waiting);

    const auto later = state.beginRead();
    // True means the failure belonged to the current read, not that the view changed: a charge
    // already read stays on screen.
    EXPECT_TRUE(state.readFailed(later, 500));
    EXPECT_EQ(state.view(), PublicPaymentState::View::waiting) << "a failed poll keeps the charge";
    const auto paid = state.beginRead();
    ASSERT_TRUE(state.readSucceeded(paid, chargeJson(R"({"billing_type": "pix", "paid": true})")));
    EXPECT_EQ(state.view(), PublicPaymentState::View::paid);
    // Once paid there is nothing left to watch, so polling stops.
    EXPECT_FALSE(state.pollWanted());
}

// 404 and 410 say that the link itself is no good. Other failures, including status 0, lead to the
// failed view.
TEST_F(PaymentAccountRules, OnlyAnUnknownOrExpiredLinkIsNotFound)
{
    for (const auto& [status, view] :
        { std::pair { 404, PublicPaymentState::View::notFound }, std::pair { 410, PublicPaymentState::View::notFound },
            std::pair { 500, PublicPaymentState::View::failed }, std::pair { 0, PublicPaymentState::View::failed } }) {
        SCOPED_TRACE(status);
        PublicPaymentState state;
        ASSERT_TRUE(state.readFailed(state.beginRead(), status));
        EXPECT_EQ(state.view(), view);
        // With no charge read yet, beginning another read clears the failure and brings the
        // loading view back.
        state.beginRead();
        EXPECT_EQ(state.view(), PublicPaymentState::View::loading) << "a retry reads again";
    }
    PublicPaymentState card;
    card.readSucceeded(card.beginRead(), chargeJson(R"({"methods": ["credit_card"], "max_installments": 1})"));
    // value(0) gives a default entry when the list is empty, so a missing method fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(card.methods().value(0).subtitle, "À vista");
    // The second read on the same state replaces the first one's methods, and the subtitle follows
    // the new limit.
    card.readSucceeded(card.beginRead(), chargeJson(R"({"methods": ["credit_card"], "max_installments": 4})"));
    EXPECT_EQ(card.methods().value(0).subtitle, "Em até 4x");
}
