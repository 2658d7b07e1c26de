// The payment families: the clinic's payment account, patient charges and the patient-payment settings.
// What each call sends (merged bodies in their order), and what it makes of the answers that matter.

#include "core/api/patient_charge/patient_charge_api.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/payment_account/payment_account_api.h"

#include "endpoint_cases.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using PaymentEndpointsTest = ApiTest;

// The confirmation fields passed as an extra map to createTransfer and updateOutflowConfirmation,
// whose expected bodies carry both keys at the top level beside the call's own fields. They are
// not nested under a key of their own, so a name they share with a call's field would collide, and
// which side survives then depends on the method.
const QJsonObject paymentConfirmation { { "confirmation_id", "cf1" }, { "confirmation_code", "482913" } };

// Gives the same value for the plain withdrawal and for the row that tries to overwrite its
// amount. The fields are, in order, the value in cents, the pix key, the operation type and the
// wallet id. The two left at nullopt must not appear in the body, which is why a pix withdrawal
// carries only value_cents and pix_key.
PaymentAccountTransfer pixWithdrawal() { return { 15000, "ana@pix.dev", std::nullopt, std::nullopt }; }

} // namespace

// Each row reads as name, call, HTTP method, path, then the expected query and the expected body
// where there is one. A row that has a body but no query still needs the empty string in the
// query's place, or the body would be taken for the query.
TEST_F(PaymentEndpointsTest, PaymentAccountRequests)
{
    // The paged calls turn their default arguments into an explicit offset and limit. Transfers
    // move by 20, so an offset of 40 asks for the third page, entries 40 to 59 counted from zero.
    // Chargebacks use a limit of 50 instead, so the page size belongs to the call and can't be
    // shared between them.
    expectCases({
        { "balance", [](Api a) { return result(a.paymentAccount().getPatientPaymentBalance()); }, "GET",
            "/v1/billing/patient-payments/balance" },
        { "first transfers", [](Api a) { return result(a.paymentAccount().getPatientPaymentTransfers()); }, "GET",
            "/v1/billing/patient-payments/transfers", "offset=0&limit=20" },
        { "next transfers", [](Api a) { return result(a.paymentAccount().getPatientPaymentTransfers(40)); }, "GET",
            "/v1/billing/patient-payments/transfers", "offset=40&limit=20" },
        { "received splits", [](Api a) { return result(a.paymentAccount().getReceivedSplits()); }, "GET",
            "/v1/financial/received-splits", "offset=0&limit=20" },
        { "switch anticipation", [](Api a) { return result(a.paymentAccount().setAutomaticAnticipation(true)); }, "PUT",
            "/v1/financial/anticipations/automatic", "", R"({"enabled":true})" },
        { "request anticipation", [](Api a) { return result(a.paymentAccount().requestAnticipation("ch1")); }, "POST",
            "/v1/financial/anticipations", "", R"({"charge_id":"ch1"})" },
        { "chargebacks", [](Api a) { return result(a.paymentAccount().listChargebacks()); }, "GET",
            "/v1/financial/chargebacks", "offset=0&limit=50" },
        { "delete pix key", [](Api a) { return result(a.paymentAccount().deletePixKey("k1")); }, "DELETE",
            "/v1/financial/pix-keys/k1" },
        { "qr code without description or value",
            [](Api a) {
                // A null description and an unset value drop their keys, but the false flag is
                // still written. The service is thus told explicitly that several payments are not
                // allowed, rather than being left to its own default.
                return result(a.paymentAccount().createStaticPixQrCode({ "key-1", QString(), std::nullopt, false }));
            },
            "POST", "/v1/financial/pix-qr-codes", "", R"({"address_key":"key-1","allows_multiple_payments":false})" },
        { "qr code with everything",
            [](Api a) {
                // With all four fields filled, the positional order shows as address key,
                // description, value in cents and the multiple-payments flag. Inserting a field in
                // the middle of this struct would shift the values in this brace list.
                return result(a.paymentAccount().createStaticPixQrCode({ "key-1", "Consulta", 20000, true }));
            },
            "POST", "/v1/financial/pix-qr-codes", "",
            R"({"address_key":"key-1","description":"Consulta","value_cents":20000,"allows_multiple_payments":true})" },
        { "quote", [](Api a) { return result(a.paymentAccount().quoteTransfer()); }, "POST",
            "/v1/financial/transfers/quote", "", R"({"operation_type":"PIX"})" },
        { "pix withdrawal", [](Api a) { return result(a.paymentAccount().createTransfer(pixWithdrawal())); }, "POST",
            "/v1/financial/transfers", "", R"({"value_cents":15000,"pix_key":"ana@pix.dev"})" },
        { "internal transfer with its code",
            [](Api a) {
                // The unset pix key leaves no pix_key in the body, while the operation type and
                // wallet id now appear. The confirmation map is the second argument, and its two
                // fields come ahead of the transfer's own, so the transfer is laid over the map.
                return result(
                    a.paymentAccount().createTransfer({ 900, std::nullopt, "INTERNAL", "w-77" }, paymentConfirmation));
            },
            "POST", "/v1/financial/transfers", "",
            R"({"confirmation_id":"cf1","confirmation_code":"482913","value_cents":900,"operation_type":"INTERNAL","wallet_id":"w-77"})" },
        { "the transfer's own value wins over the map",
            [](Api a) {
                // The map offers a value_cents of 1 and the transfer holds 15000; the body must
                // say 15000. Were the merge turned round, an entry in the confirmation map could
                // change the amount being moved.
                return result(a.paymentAccount().createTransfer(pixWithdrawal(), { { "value_cents", 1 } }));
            },
            "POST", "/v1/financial/transfers", "", R"({"value_cents":15000,"pix_key":"ana@pix.dev"})" },
        { "bill: the map's line wins, written after it",
            [](Api a) {
                // Precedence here is the opposite of createTransfer: the line "8369" goes in first
                // and the map's "0000" replaces it. The entry id and schedule date follow as
                // separate optional arguments. A shared merge helper for the payment calls would
                // have to keep this difference.
                return result(a.paymentAccount().payBill(
                    "8369", { { "identification_field", "0000" } }, QString("e9"), QString("2026-03-20")));
            },
            "POST", "/v1/financial/bill-payments", "",
            R"({"identification_field":"0000","financial_entry_id":"e9","schedule_date":"2026-03-20"})" },
        { "bill simulation", [](Api a) { return result(a.paymentAccount().simulateBillPayment("8369")); }, "POST",
            "/v1/financial/bill-payments/simulate", "", R"({"identification_field":"8369"})" },
        { "pix: its own payload wins, written last",
            [](Api a) {
                // The map's payload "other" is replaced by the first argument, while its
                // confirmation_code passes through untouched. Both halves matter: the extra field
                // must survive the merge, and the code to be paid must stay the one the caller
                // named.
                return result(
                    a.paymentAccount().payPix("000201pix", { { "payload", "other" }, { "confirmation_code", "1" } }));
            },
            "POST", "/v1/financial/pix-payments", "", R"({"payload":"000201pix","confirmation_code":"1"})" },
        { "outflow confirmation with its code",
            [](Api a) {
                // The second argument is the list of phones. Though empty, it is sent as [] and
                // not dropped, unlike the optional fields in the rows above, so the body states
                // both contact lists in full.
                return result(a.paymentAccount().updateOutflowConfirmation({ "ana@x.dev" }, {}, paymentConfirmation));
            },
            "PUT", "/v1/financial/outflow-confirmation", "",
            R"({"emails":["ana@x.dev"],"phones":[],"confirmation_id":"cf1","confirmation_code":"482913"})" },
    });
}

// These rows look at what a call returns, not at what it sends, so they name their fields and
// leave out method and path. Where no answer is given, the reply holds none of the fields the call
// reads, which is how the fallback values are reached.
TEST_F(PaymentEndpointsTest, PaymentAccountAnswers)
{
    // Kept in a variable so that the same call can be judged against two replies: a missing
    // balance_cents becomes 0, and the JSON number 1234.0, a double, becomes the whole number
    // 1234.
    const EndpointCall balance = [](Api a) { return result(a.paymentAccount().getPatientPaymentBalance()); };
    // The call asks for true, yet both rows using it expect false. The result comes from
    // credit_card_automatic_enabled in the reply and not from the argument, so a switch that the
    // service did not turn on is not shown as on. The string "true" also counts as off, because no
    // text is converted to a boolean.
    const EndpointCall anticipation = [](Api a) { return result(a.paymentAccount().setAutomaticAnticipation(true)); };
    // The last row answers with status 428, Precondition Required, and a confirmation id. The call
    // must fail with that status instead of returning the body as a result, so that the caller can
    // tell a demand for confirmation from a completed payment.
    expectCases({
        { .name = "no balance is 0", .call = balance, .gives = returns(0) },
        { .name = "balance in cents",
            .call = balance,
            .answer = FakeAnswer::json(QJsonObject { { "balance_cents", 1234.0 } }),
            .gives = returns(1234) },
        { .name = "the state the service reports",
            .call = anticipation,
            .answer = FakeAnswer::json(QJsonObject { { "credit_card_automatic_enabled", false } }),
            .gives = returns(false) },
        { .name = "only the boolean true is on",
            .call = anticipation,
            .answer = FakeAnswer::json(QJsonObject { { "credit_card_automatic_enabled", "true" } }),
            .gives = returns(false) },
        { .name = "on",
            .call = [](Api a) { return result(a.paymentAccount().getAutomaticAnticipation()); },
            .answer = FakeAnswer::json(QJsonObject { { "credit_card_automatic_enabled", true } }),
            .gives = returns(true) },
        { .name = "a refused outflow reaches the caller",
            .call = [](Api a) { return result(a.paymentAccount().payPix("000201pix")); },
            .answer
            = FakeAnswer::json(QJsonObject { { "confirmation_required", true }, { "confirmation_id", "cf1" } }, 428),
            .gives = failsWithStatus(428) },
    });
}

// Charges hang on two kinds of id: a financial entry such as "e1" for creating and listing, and a
// charge such as "ch1" for dunning, escrow and refunds. The ids go into the path, and the options
// go into the body.
TEST_F(PaymentEndpointsTest, PatientCharges)
{
    // Resuming dunning posts to the same pause path with paused set to false, so the flag and not
    // the address carries the direction. A refund without amount or description still posts {},
    // whereas the escrow release row names no body at all.
    expectCases({
        { "charge with one installment and no ids sends only the type",
            [](Api a) {
                // An installment count of 1 is the plain case and is left out, as are the two null
                // ids. With 3 installments the key is written.
                return result(a.patientCharges().chargeFinancialEntry("e1", { "pix", QString(), QString(), 1 }));
            },
            "POST", "/v1/financial/entries/e1/charge", "", R"({"billing_type":"pix"})" },
        { "card charge in three",
            [](Api a) {
                // The positional fields are billing type, account id, payment method id and
                // installments. The ids are neighbouring strings, so swapping them would still
                // compile; the distinct values "acc1" and "pm9" make such a swap visible in the
                // body.
                return result(a.patientCharges().chargeFinancialEntry("e1", { "credit_card", "acc1", "pm9", 3 }));
            },
            "POST", "/v1/financial/entries/e1/charge", "",
            R"({"billing_type":"credit_card","account_id":"acc1","payment_method_id":"pm9","installments":3})" },
        { "a saved card's amount only reserved",
            [](Api a) {
                // Named fields skip the account id and installments, which then stay out of the
                // body. The authorize_only key appears just here among the charge rows, so an
                // ordinary charge leaves it out instead of sending false.
                return result(a.patientCharges().chargeFinancialEntry(
                    "e1", { .billingType = "credit_card", .paymentMethodId = "pm9", .authorizeOnly = true }));
            },
            "POST", "/v1/financial/entries/e1/charge", "",
            R"({"billing_type":"credit_card","payment_method_id":"pm9","authorize_only":true})" },
        { "simulate", [](Api a) { return result(a.patientCharges().simulatePatientPayment(30000, "credit_card", 2)); },
            "POST", "/v1/billing/patient-payments/simulate", "",
            R"({"amount_cents":30000,"billing_type":"credit_card","installments":2})" },
        { "authorise a card", [](Api a) { return result(a.patientCharges().updatePatientSavedCard("c5")); }, "PATCH",
            "/v1/billing/patient-payments/cards/c5", "", R"({"authorized":true})" },
        { "resume dunning", [](Api a) { return result(a.patientCharges().setChargeDunningPaused("ch1", false)); },
            "POST", "/v1/billing/patient-payments/charges/ch1/dunning/pause", "", R"({"paused":false})" },
        { "release escrow", [](Api a) { return result(a.patientCharges().releaseChargeEscrow("ch1")); }, "POST",
            "/v1/billing/patient-payments/charges/ch1/escrow/release" },
        { "whole refund posts an empty object",
            [](Api a) { return result(a.patientCharges().refundPatientCharge("ch1", std::nullopt, QString())); },
            "POST", "/v1/billing/patient-payments/charges/ch1/refund", "", "{}" },
        { "partial refund",
            [](Api a) { return result(a.patientCharges().refundPatientCharge("ch1", 5000, "Desconto")); }, "POST",
            "/v1/billing/patient-payments/charges/ch1/refund", "",
            R"({"amount_cents":5000,"description":"Desconto"})" },
    });
    // Missing data is treated in two ways. Lists of charges and cards fall back to an empty array,
    // since having none is normal, but a missing escrow is a shape error. The last row shows that
    // a charge is unwrapped: the caller gets the object inside "charge", not the whole reply.
    expectCases({
        { .name = "no charges is an empty list",
            .call = [](Api a) { return result(a.patientCharges().getFinancialEntryCharges("e1")); },
            .gives = returns(QJsonArray()) },
        { .name = "no cards is an empty list",
            .call = [](Api a) { return result(a.patientCharges().getFinancialEntryCards("e1")); },
            .gives = returns(QJsonArray()) },
        { .name = "escrow missing fails",
            .call = [](Api a) { return result(a.patientCharges().getChargeEscrow("ch1")); },
            .gives = failsWithShapeError() },
        { .name = "the charge under its key",
            .call
            = [](Api a) { return result(a.patientCharges().chargeFinancialEntry("e1", { .billingType = "pix" })); },
            .answer = FakeAnswer::json(QJsonObject { { "charge", QJsonObject { { "status", "pending" } } } }),
            .gives = returns(QJsonObject { { "status", "pending" } }) },
    });
}

TEST_F(PaymentEndpointsTest, PatientPaymentSettings)
{
    expectCases({
        { "only the plan switch",
            [](Api a) {
                // Preferences that are not set leave no key behind, so this update names the plan
                // switch and nothing else.
                return result(a.patientPaymentSettings().updatePatientPaymentSettings({ .autoChargePlans = true }));
            },
            "PUT", "/v1/billing/patient-payments/settings", "", R"({"auto_charge_plans":true})" },
        { "the dunning section",
            [](Api a) {
                // autoChargePlans is left alone here, yet the body has auto_charge_plans as false.
                // That switch is sent even when untouched, unlike the optional preferences, so a
                // caller changing only the dunning section must first copy the current switch or
                // it will send false.
                PatientPaymentPreferences preferences;
                preferences.chargeHour = 9;
                preferences.dunningRetries = 3;
                preferences.failoverWhatsapp = true;
                preferences.acceptedMethods = QStringList { "pix", "boleto" };
                return result(a.patientPaymentSettings().updatePatientPaymentSettings(preferences));
            },
            "PUT", "/v1/billing/patient-payments/settings", "",
            R"({"auto_charge_plans":false,"accepted_methods":["pix","boleto"],"charge_hour":9,"dunning_retries":3,"failover_whatsapp":true})" },
        { "connect without label or webhook token",
            [](Api a) {
                // The fields are provider, API key, environment, label and webhook token. The two
                // null strings are omitted rather than sent as empty text.
                return result(a.patientPaymentSettings().connectPatientPaymentGateway(
                    { "asaas", "$aact_key", "production", QString(), QString() }));
            },
            "POST", "/v1/billing/patient-payments/connect", "",
            R"({"provider":"asaas","api_key":"$aact_key","environment":"production"})" },
        { "connect with everything",
            [](Api a) {
                // The label and webhook token stand last in the struct but ahead of the
                // environment in the body, so the struct's order can't be read off the JSON.
                return result(a.patientPaymentSettings().connectPatientPaymentGateway(
                    { "asaas", "k", "sandbox", "Clínica", "wh" }));
            },
            "POST", "/v1/billing/patient-payments/connect", "",
            R"({"provider":"asaas","api_key":"k","label":"Clínica","webhook_token":"wh","environment":"sandbox"})" },
        { "rename an account",
            [](Api a) { return result(a.patientPaymentSettings().updatePatientPaymentAccount("a1", QString("Nova"))); },
            "PATCH", "/v1/billing/patient-payments/accounts/a1", "", R"({"label":"Nova"})" },
        { "make an account default",
            [](Api a) {
                // The label is nullopt, not an empty string, so the body has no label key and
                // making the account default does not touch its name. The rename row is the mirror
                // image and sends no is_default.
                return result(a.patientPaymentSettings().updatePatientPaymentAccount("a1", std::nullopt, true));
            },
            "PATCH", "/v1/billing/patient-payments/accounts/a1", "", R"({"is_default":true})" },
        { "delete a document file",
            [](Api a) { return result(a.patientPaymentSettings().deleteAsaasAccountDocument("a1", "f3")); }, "DELETE",
            "/v1/billing/patient-payments/accounts/a1/document-files/f3" },
        { "rule without a label",
            [](Api a) {
                return result(
                    a.patientPaymentSettings().savePatientPaymentRoutingRule({ "patient", "7", "a1", QString() }));
            },
            "POST", "/v1/billing/patient-payments/routing-rules", "",
            R"({"scope_type":"patient","scope_id":"7","payment_account_id":"a1"})" },
        { "statement",
            [](Api a) {
                return result(a.patientPaymentSettings().getPatientPaymentStatement("2026-03-01", "2026-03-31"));
            },
            "GET", "/v1/billing/patient-payments/statement",
            "start_date=2026-03-01&end_date=2026-03-31&offset=0&limit=50" },
        { "splits",
            [](Api a) {
                // Takes the same date range as the statement and starts at the same offset, but
                // its default limit is 5 where the statement's is 50. A caller who wants more
                // splits can't rely on the default.
                return result(a.patientPaymentSettings().getPatientPaymentSplits("2026-03-01", "2026-03-31"));
            },
            "GET", "/v1/billing/patient-payments/splits",
            "start_date=2026-03-01&end_date=2026-03-31&offset=0&limit=5" },
    });
    // A reply without rules must give an empty array and not a shape error, so a clinic with no
    // routing set up is not reported as a failure.
    expectCase({ .name = "no rules is an empty list",
        .call = [](Api a) { return result(a.patientPaymentSettings().getPatientPaymentRoutingRules()); },
        .gives = returns(QJsonArray()) });
}
