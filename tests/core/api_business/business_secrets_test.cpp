// The secrets the business calls carry (gateway API key and webhook token, certificate file and password,
// card data, the outflow confirmation code) never reach the call log, the support diagnostics or a crash
// report, even when the service echoes the request in its error.

#include "core/api/api_call_log.h"
#include "core/api/fiscal/fiscal_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/patient_charge/patient_charge_api.h"
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"
#include "core/api/payment_account/payment_account_api.h"
#include "core/api/social_marketing/social_marketing_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/diagnostics/secret_redaction.h"
#include "core/diagnostics/support_diagnostics.h"
#include "core/diagnostics/unexpected_error.h"

#include "endpoint_cases.h"
#include "wait_for.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Makes a call fail with an answer that quotes its own request, then gathers what the call log,
// the crash reporter and the support diagnostics hold into one string. Tests install the echoing
// route first, then run their calls one by one and search the returned text.
class BusinessSecretsTest : public ApiTest
{
protected:
    // Every request fails with a validation error that quotes the request's body back.
    void answerEchoingTheBody()
    {
        // Routes set earlier are dropped, so none of them can answer in place of the catch-all
        // below.
        service().clearRoutes();
        // The body comes back twice: as raw text inside the message and as parsed JSON under
        // "received". Redaction therefore has to cope with both forms, since keys quoted inside a
        // JSON string carry escaped quotes while the parsed copy is ordinary structure.
        service().on("*", QStringLiteral("/v1/*"), [](const RecordedRequest& request) {
            return FakeAnswer::json(
                QJsonObject { { "message", QString(u"Dados inválidos: " + QString::fromUtf8(request.body)) },
                    { "received", request.json() } },
                422);
        });
    }

    // Everything a support person or the crash reporter could see after the call failed.
    QString everythingVisibleAfter(EndpointCall call)
    {
        // Holds the failure beyond its catch block, because it is reported twice further down.
        std::exception_ptr error;
        try {
            waitForTask(call(api()));
            // Reaching this line means the service's refusal did not surface as an exception. It
            // marks the test as failed, since a call that succeeds would leave no failure to
            // search.
            ADD_FAILURE() << "the call did not fail";
        } catch (const WaitTimeout&) {
            // A timeout is not the failure under test. Without this clause the catch-all below
            // would take it for the expected error, and the test could pass though no answer had
            // arrived.
            throw;
        } catch (...) {
            // Accepts whatever type the client throws, because the question is what becomes
            // visible and not which error it was.
            error = std::current_exception();
        }
        CrashReporter& reporter = scope().read(crashReporterProvider);
        // The same error goes in by two ways, straight to the reporter and through the handler for
        // unexpected errors, so a secret let through by either one can show up in the events.
        reporter.captureException(error);
        reportUnexpectedError(error);
        // Taken after the call, so the failed request is included. The entries are searched twice,
        // as they are here and again as the diagnostics render them.
        const QStringList calls = scope().read(apiCallLogProvider).entries();
        QString visible = calls.join(u'\n');
        visible
            += QString::fromUtf8(QJsonDocument(collectSupportDiagnostics(QSizeF(800, 600),
                                                   QStringLiteral("/financeiro"), std::nullopt, std::nullopt, calls))
                                     .toJson());
        // Adds the fingerprint as well as the message, because text taken from an error can end up
        // in either. All recorded events are read, not just the newest.
        for (const CrashEvent& event : reporter.events())
            visible += event.message + event.fingerprint.join(u' ');
        return visible;
    }
};

// One call with the values it carries that must stay hidden. The kind is used only to name the
// case in a failure's trace, so a value a call sends but the list omits goes unchecked.
struct BusinessSecretCase
{
    const char* kind;
    EndpointCall call;
    QStringList secrets;
};

// These constants serve both as what the calls send and as what the searches look for. The
// redaction tests below also spell several of them out inside their sample texts, so a changed
// value has to be changed there too; otherwise the search would look for something the text never
// held.
const QString gatewayKey = QStringLiteral("$aact_prod_Kq7Z");
const QString webhookToken = QStringLiteral("whk-5521-seguro");
const QString certificateFile = QStringLiteral("TUlJS2ZRSUJBekNDQ2tjR0NTcUdTSWIzRFFFSEFhQ0NDamdF");
const QString certificatePassword = QStringLiteral("pfx#Senha99");
const QString cardNumber = QStringLiteral("4111111111111111");
// Four digits (a valid code on some cards): three could turn up by chance in a report's time of day.
const QString cardCode = QStringLiteral("7371");
const QString outflowCode = QStringLiteral("482913");
const QString instagramPassword = QStringLiteral("Insta#Senha77");
const QString instagramCode = QStringLiteral("731904");
const QString pageToken = QStringLiteral("EAAGm0PX4ZCps");
const QString providerKey = QStringLiteral("evo-key-8812");

} // namespace

TEST_F(BusinessSecretsTest, NoSecretOfABusinessCallIsVisibleAfterItFails)
{
    // The lambdas need no capture, since the constants live at namespace scope. A call with two
    // secrets lists both, and each is searched for separately.
    const BusinessSecretCase cases[] = {
        { "gateway API key and webhook token",
            [](Api a) {
                return result(a.patientPaymentSettings().connectPatientPaymentGateway(
                    { "asaas", gatewayKey, "production", "Clínica", webhookToken }));
            },
            { gatewayKey, webhookToken } },
        { "certificate file and password",
            [](Api a) {
                return result(a.fiscal().uploadFiscalCertificate({ certificateFile, certificatePassword }));
            },
            { certificateFile, certificatePassword } },
        { "certificate of an issuing company",
            [](Api a) {
                return result(
                    a.fiscal().uploadFiscalCertificateForEmissor("m1", { certificateFile, certificatePassword }));
            },
            { certificateFile, certificatePassword } },
        { "card data",
            [](Api a) {
                return result(a.patientCharges().storePatientSavedCard({ { "number", cardNumber }, { "ccv", cardCode },
                    { "holder_name", "ANA LIMA" }, { "patient_id", "7" } }));
            },
            { cardNumber, cardCode } },
        { "outflow confirmation code",
            [](Api a) {
                return result(a.paymentAccount().payPix(
                    "000201pix", { { "confirmation_id", "cf1" }, { "confirmation_code", outflowCode } }));
            },
            { outflowCode } },
        { "outflow code of a settings change",
            [](Api a) {
                return result(a.paymentAccount().updateOutflowConfirmation(
                    { "ana@x.dev" }, {}, { { "confirmation_id", "cf1" }, { "confirmation_code", outflowCode } }));
            },
            { outflowCode } },
    };
    // Installed once, before the loop: the catch-all answers each of the calls, whatever path it
    // uses.
    answerEchoingTheBody();
    for (const BusinessSecretCase& c : cases) {
        SCOPED_TRACE(c.kind);
        // Runs the call and collects the text once; the secrets of the case are then searched for
        // in that same text.
        const QString visible = everythingVisibleAfter(c.call);
        for (const QString& secret : c.secrets)
            EXPECT_FALSE(visible.contains(secret)) << secret.toStdString() << " in\n" << visible.toStdString();
    }
    // The failures were recorded; the service's echo of the request is no sentence for users, so it reads as
    // the program's own text.
    const QString last = scope().read(crashReporterProvider).events().last().message;
    // Looks at the newest event, which belongs to the last case of the table. The expected
    // Portuguese sentence asks the user to check the data given and holds nothing from the
    // request.
    EXPECT_EQ(last, QStringLiteral("Verifique os dados informados.")) << last.toStdString();
}

// Feeds sample texts straight to redactSecrets, with no call involved, so a failure here points to
// the redaction itself and not to the log or the reports that use it.
TEST(BusinessSecretRedaction, EachNewKindIsHiddenInEveryTextForm)
{
    struct Case
    {
        const char* kind;
        QString text;
        QString secret;
    };
    // The same kinds of value recur as JSON, form data and loose text, because a rule that expects
    // quotes misses the others: the confirmation code appears as a quoted string, as a bare number
    // and after an equals sign. The last row searches for the three digits together with their
    // quotes, so it looks for the JSON value and not for a chance run of digits.
    const Case cases[] = {
        { "api key in JSON", R"({"api_key":"$aact_prod_Kq7Z","environment":"production"})", gatewayKey },
        { "api key as a form value", "api_key=$aact_prod_Kq7Z&environment=production", gatewayKey },
        { "webhook token", R"({"webhook_token":"whk-5521-seguro"})", webhookToken },
        { "webhook token as text", "webhook_token: whk-5521-seguro", webhookToken },
        { "certificate file", "{\"pfx_base64\":\"" + certificateFile + "\"}", certificateFile },
        { "certificate password", R"({"pfx_base64":"x","password":"pfx#Senha99"})", certificatePassword },
        { "confirmation code as a number", R"({"confirmation_id":"cf1","confirmation_code":482913})", outflowCode },
        { "confirmation code as text", "confirmation_code = 482913", outflowCode },
        { "confirmation code in Portuguese", R"({"codigo_de_confirmacao":"482913"})", outflowCode },
        { "card number under a plain key", R"({"number":"4111111111111111","ccv":"737"})", cardNumber },
        { "card security code", R"({"number":"4111111111111111","ccv":"737"})", QStringLiteral("\"737\"") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString redacted = redactSecrets(c.text);
        EXPECT_FALSE(redacted.contains(c.secret)) << redacted.toStdString();
        // The marker must be present too. Checking only that the secret is gone would also accept
        // a function that returns an empty text.
        EXPECT_TRUE(redacted.contains(QStringLiteral("[redacted]"))) << redacted.toStdString();
    }
    // Identifiers beside the secrets stay readable for support.
    EXPECT_EQ(redactSecrets(QStringLiteral(R"({"confirmation_id":"cf1","pix_key":"ana@pix.dev"})")),
        QStringLiteral(R"({"confirmation_id":"cf1","pix_key":"ana@pix.dev"})"));
}

// Repeats the procedure of the business calls for inbox, social media and WhatsApp calls. Their
// secrets travel under other keys, such as a plain access token inside an object the caller builds
// freely.
TEST_F(BusinessSecretsTest, NoSecretOfACommunicationCallIsVisibleAfterItFails)
{
    const BusinessSecretCase cases[] = {
        { "Instagram password",
            [](Api a) { return result(a.inbox().connectInstagram("clinica.sol", instagramPassword)); },
            { instagramPassword } },
        { "Instagram two-factor code", [](Api a) { return result(a.inbox().sendInstagramCode("ig1", instagramCode)); },
            { instagramCode } },
        { "page token of the lead ads",
            [](Api a) {
                return result(a.socialMarketing().createMetaPageMapping(
                    { { "platform", "facebook" }, { "page_id", "99" }, { "access_token", pageToken } }));
            },
            { pageToken } },
        { "access token of a social post",
            [](Api a) {
                return result(a.socialMarketing().updateSocialPost("s1", { { "access_token", pageToken } }));
            },
            { pageToken } },
        { "WhatsApp provider key and webhook token",
            [](Api a) {
                return result(a.whatsApp().createWhatsAppInstance(
                    { { "name", "Recepção" }, { "api_key", providerKey }, { "webhook_token", webhookToken } }));
            },
            { providerKey, webhookToken } },
    };
    // Has to precede the loop, since everythingVisibleAfter reports a test failure for a call that
    // succeeds.
    answerEchoingTheBody();
    for (const BusinessSecretCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString visible = everythingVisibleAfter(c.call);
        for (const QString& secret : c.secrets)
            EXPECT_FALSE(visible.contains(secret)) << secret.toStdString() << " in\n" << visible.toStdString();
    }
    // The service's echo names the request's own keys ("api_key"): no sentence for users, so the failure
    // reads as the program's own text.
    const QString last = scope().read(crashReporterProvider).events().last().message;
    // As the last case is the WhatsApp one, this shows that its echoed keys and values were
    // replaced as a whole by the program's own sentence.
    EXPECT_EQ(last, QStringLiteral("Verifique os dados informados.")) << last.toStdString();
}

// The key "code" is used for typed codes and for error names alike, so the key alone cannot decide
// what to hide. The table holds digits that must vanish, and the text after the loop holds a word
// that must stay.
TEST(BusinessSecretRedaction, TypedCodesAreHiddenAndErrorCodesStayReadable)
{
    // In the third row the raw string keeps its backslashes, so the text really contains \"code\".
    // That is how a request body looks once it is quoted inside another JSON string, as in the
    // echoed message of the fixture above.
    const struct
    {
        const char* kind;
        QString text;
        QString secret;
    } cases[] = {
        { "code in JSON", R"({"code":"731904"})", instagramCode },
        { "code as a number", R"({"code":731904})", instagramCode },
        { "code in a quoted body", R"(Dados inválidos: {\"code\":\"731904\"})", instagramCode },
        { "code as text", "code: 731904", instagramCode },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QString redacted = redactSecrets(c.text);
        // Only the absence of the digits is required here; the form of the replacement is left
        // open.
        EXPECT_FALSE(redacted.contains(c.secret)) << redacted.toStdString();
    }
    const QString errorCode = QStringLiteral(R"({"code":"legal_acceptance_required","message":"Aceite os termos"})");
    // The text must come back unchanged, character for character: support needs the name of the
    // error, and a rule that hid whatever follows "code" would remove it.
    EXPECT_EQ(redactSecrets(errorCode), errorCode);
}
