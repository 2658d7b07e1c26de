// The distinctive wire forms of the authentication, onboarding and legal endpoints.

#include "core/api/request_failure.h"
#include "core/auth/auth_fixture.h"

using namespace oravela;
using namespace oravela::tests;

namespace {

// The keys of a JSON object text in the order they were written.
QStringList keysInOrder(const QByteArray& json)
{
    // Qt keeps the keys of a QJsonObject sorted, so a parsed body no longer shows the order it was
    // written in. The text is scanned by hand instead; the scan relies on well-formed JSON.
    QStringList keys;
    int depth = 0;
    bool inString = false;
    QString current;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json.at(i);
        if (inString) {
            // The character after a backslash is taken as it stands, so an escaped quote does not
            // end the string.
            if (c == '\\') {
                current += QChar::fromLatin1(json.at(++i));
            } else if (c == '"') {
                inString = false;
                // A string counts as a key when it closes at depth 1 with a colon next. In
                // {"address":{"cep":"x"}} that gives address alone: cep closes at depth 2, and a
                // string value is followed by a comma or a brace. The order inside nested objects
                // is therefore not compared.
                if (depth == 1 && json.mid(i + 1).trimmed().startsWith(':'))
                    keys.append(current);
            } else {
                current += QChar::fromLatin1(c);
            }
        } else if (c == '"') {
            inString = true;
            current.clear();
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return keys;
}

SignupFields person()
{
    SignupFields fields;
    fields.name = "Ana Souza";
    fields.clinicName = "Clínica Sol";
    fields.email = "ana@sol.dev";
    fields.password = "segredo123";
    fields.passwordConfirmation = "segredo123";
    fields.payerType = "pf";
    return fields;
}

// The fields differ from person() so that each rule shows in the expected body: the padded
// documents and CEP are sent trimmed, the empty gaClientId is left out, and the address carries
// just the two parts that are filled.
SignupFields company()
{
    SignupFields fields = person();
    fields.payerType = "pj";
    fields.ref = "AMIGO10";
    fields.gaClientId = "";
    fields.utmMedium = "email";
    fields.document = " 12.345.678/0001-90 ";
    fields.phone = "(11) 98888-7777";
    fields.address.cep = " 01001-000 ";
    fields.address.city = "São Paulo";
    fields.responsibleDocument = " 123.456.789-09 ";
    return fields;
}

} // namespace

TEST_F(AuthTest, WireFormsOfTheSessionEndpoints)
{
    service().on("POST", "/v1/*", FakeAnswer::json(QJsonObject { { "user", QJsonObject {} } }));
    service().on("PATCH", "/v1/*", FakeAnswer::json(QJsonObject { { "user", QJsonObject {} } }));
    LegalAcceptance onlyIds;
    onlyIds.versionIds = { "v1", "v2" };
    LegalAcceptance everything = onlyIds;
    everything.marketingVersionId = "m1";
    // An opt-in of false is still an answer and is sent as false; in onlyIds it is unset and the
    // key is absent from the body.
    everything.marketingOptedIn = false;
    everything.contractSelfieBase64 = "aGVsbG8=";
    everything.contractGeo = QJsonObject { { "latitude", -23.5 }, { "longitude", -46.6 } };

    const struct
    {
        const char* name;
        // Held as a function so that the request starts inside the loop, after the recorded
        // requests were cleared, and not while the table is built.
        std::function<QCoro::Task<QJsonObject>()> call;
        QByteArray method;
        QString path;
        QByteArray body; // the exact JSON text sent
    } cases[] = {
        { "register, person", [&] { return api().registerAccount(person()); }, "POST", "/v1/auth/register",
            R"({"name":"Ana Souza","clinic_name":"Clínica Sol","email":"ana@sol.dev","password":"segredo123",)"
            R"("password_confirmation":"segredo123","payer_type":"pf"})" },
        { "register, company", [&] { return api().registerAccount(company()); }, "POST", "/v1/auth/register",
            R"({"name":"Ana Souza","clinic_name":"Clínica Sol","email":"ana@sol.dev","password":"segredo123",)"
            R"("password_confirmation":"segredo123","ref":"AMIGO10","utm_medium":"email","payer_type":"pj",)"
            R"("document":"12.345.678/0001-90","phone":"(11) 98888-7777","address":{"cep":"01001-000",)"
            R"("city":"São Paulo"},"responsible_document":"123.456.789-09"})" },
        { "onboarding without a name", [&] { return api().completeOnboarding(""); }, "POST", "/v1/onboarding/complete",
            "{}" },
        { "onboarding with a name", [&] { return api().completeOnboarding("Clínica Sol"); }, "POST",
            "/v1/onboarding/complete", R"({"clinic_name":"Clínica Sol"})" },
        { "legal acceptance, ids only", [&] { return api().acceptLegalDocuments(onlyIds); }, "POST", "/v1/legal/accept",
            R"({"version_ids":["v1","v2"]})" },
        { "legal acceptance, everything", [&] { return api().acceptLegalDocuments(everything); }, "POST",
            "/v1/legal/accept",
            R"({"contract_geo":{"latitude":-23.5,"longitude":-46.6},"contract_selfie_base64":"aGVsbG8=",)"
            R"("marketing_opted_in":false,"marketing_version_id":"m1","version_ids":["v1","v2"]})" },
        { "password reset", [&] { return api().resetPassword("a@b.dev", "n0va-senha", "n0va-senha", "tk"); }, "POST",
            "/v1/auth/password/reset",
            R"({"email":"a@b.dev","password":"n0va-senha","password_confirmation":"n0va-senha","token":"tk"})" },
        { "marketing consent", [&] { return api().updateMarketingConsent(true, "m1"); }, "PATCH",
            "/v1/legal/marketing-consent", R"({"opted_in":true,"version_id":"m1"})" },
        { "support link", [&] { return api().impersonate("a/b"); }, "POST", "/v1/auth/impersonate",
            R"({"token":"a/b"})" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a row that sends nothing would be judged on the request of the row before
        // it.
        service().clearRequests();
        waitForTask(c.call());
        const auto request = service().lastRequest();
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->method, c.method);
        EXPECT_EQ(request->path, c.path);
        // The two comparisons complete each other: this one sees the order of the top-level keys
        // but no values, the next sees all values but no order.
        EXPECT_EQ(keysInOrder(request->body), keysInOrder(c.body));
        EXPECT_EQ(request->json(), QJsonDocument::fromJson(c.body).object());
    }
}

TEST_F(AuthTest, TenantIdsAreOnePathSegmentAndTheListIsRequired)
{
    service().on("POST", "/v1/auth/tenants/{id}/switch", FakeAnswer::empty(204));
    // The slash inside the id must arrive as %2F. Left bare, "../1" would add a path segment and
    // could lead to another endpoint, so the raw path is checked.
    waitForTask(api().switchTenant("../1"));
    EXPECT_EQ(service().lastRequest()->rawPath, "/v1/auth/tenants/..%2F1/switch");

    // A successful answer without the "tenants" key must throw; read as an empty list, it would
    // look like a user with no clinics.
    service().on("GET", "/v1/auth/tenants", FakeAnswer::json(QJsonObject { { "clinics", QJsonArray {} } }));
    EXPECT_THROW(waitForTask(api().myTenants()), ResponseTypeError);
}
