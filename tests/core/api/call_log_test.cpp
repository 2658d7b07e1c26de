// The call log, the support diagnostics record, and the rule that no secret of a request reaches the log,
// the diagnostics or a crash report.

#include "core/api/api_call_log.h"
#include "core/api/api_caller.h"
#include "core/api/cached_secure_storage.h"
#include "core/diagnostics/crash_reporter.h"
#include "core/diagnostics/secret_redaction.h"
#include "core/diagnostics/support_diagnostics.h"

#include "api_test_helpers.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

TEST(ApiCallLog, KeepsTheLastTwentyNewestFirst)
{
    ApiCallLog log;
    for (int i = 1; i <= 25; ++i)
        log.record(i, "GET", QStringLiteral("/v1/c/%1").arg(i), 200);
    const QStringList entries = log.entries();
    ASSERT_EQ(entries.size(), 20);
    EXPECT_EQ(entries.first(), QStringLiteral("GET /v1/c/25 → 200 (25ms)"));
    EXPECT_EQ(entries.last(), QStringLiteral("GET /v1/c/6 → 200 (6ms)"));
}

TEST(ApiCallLog, OutcomeIsStatusElseKindElseNoAnswer)
{
    ApiCallLog log;
    log.record(12, "post", "/v1/a", std::nullopt, QStringLiteral("connectionError"));
    log.record(3, "GET", "/v1/b", 404, QStringLiteral("badResponse"));
    log.record(0, "DELETE", "/v1/c", std::nullopt);
    EXPECT_EQ(log.entries(),
        (QStringList {
            "DELETE /v1/c → sem resposta (0ms)", "GET /v1/b → 404 (3ms)", "POST /v1/a → connectionError (12ms)" }));
    EXPECT_EQ(ApiCallLog::elapsed(ApiRequest {}), 0);
}

class CallLogServiceTest : public ServiceTest
{
};

TEST_F(CallLogServiceTest, MainCallsAreLoggedWithPathAndTime)
{
    service().on("GET", "/v1/auth/me", FakeAnswer::json(QJsonObject {}));
    waitForTask(ApiCaller(scope().read(httpClientProvider))
                    .send(ApiRequest::get(apiPath({ u"auth", u"me" })).withQuery(ApiQuery().add("q", "x"))));
    const QStringList entries = scope().read(apiCallLogProvider).entries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^GET /v1/auth/me → 200 \\(\\d+ms\\)$")).match(entries.first()).hasMatch())
        << entries.first().toStdString();
}

TEST_F(CallLogServiceTest, NoSecretOfARequestReachesLogDiagnosticsOrCrashReports)
{
    const QString token = QStringLiteral("s3cr3tT0kenValueThatMustNeverLeak0123456789");
    const QString password = QStringLiteral("Senha#Forte2026");
    const QString certPassword = QStringLiteral("pfxPass#99");
    const QString pageToken = QStringLiteral("Pg7tK2mQ9xW4vB8nR1cL5yH3");
    secureStore().values.insert(SecureKeys::authToken, token);
    service().on(
        "POST", "/v1/auth/login", FakeAnswer::json(QJsonObject { { "message", "E-mail ou senha inválidos." } }, 422));
    service().on("POST", "/v1/profile/certificate", FakeAnswer::empty(500));
    service().on("GET", "/v1/public/surveys/{token}", FakeAnswer::empty(404));

    const ApiCaller api(scope().read(httpClientProvider));
    CrashReporter& reporter = scope().read(crashReporterProvider);
    std::vector<std::exception_ptr> errors;
    errors.push_back(
        errorOf(api.send(ApiRequest::post(apiPath({ u"auth", u"login" }))
                             .withBody(QJsonObject { { "email", "ana@x.dev" }, { "password", password } }))));
    errors.push_back(
        errorOf(api.send(ApiRequest::post(apiPath({ u"profile", u"certificate" }))
                             .withBody(QJsonObject { { "password", certPassword },
                                 { "pfx_base64", "TUlJS2ZRSUJBekNDQ2tjR0NTcUdTSWIzRFFFSEFhQ0NDamdF" } }))));
    errors.push_back(errorOf(api.send(ApiRequest::get(apiPath({ u"public", u"surveys", pageToken })).asPublic())));
    for (const auto& error : errors)
        reporter.captureException(error);
    reporter.captureMessage(QStringLiteral("Authorization: Bearer ") + token + QStringLiteral(" password=") + password);
    reporter.captureMessage(QStringLiteral("{\"certificate_password\":\"") + certPassword + QStringLiteral("\"}"));
    reporter.captureMessage(QStringLiteral("rota /pesquisa/") + pageToken);

    const QStringList calls = scope().read(apiCallLogProvider).entries();
    const QJsonObject diagnostics = collectSupportDiagnostics(QSizeF(1280.4, 719.6),
        QStringLiteral("/pesquisa/") + pageToken + QStringLiteral("?token=") + token,
        QJsonObject { { "name", "Unidade Centro" } }, QJsonObject { { "name", "Ana" }, { "email", "ana@x.dev" } },
        calls);
    QString everything = calls.join(u'\n') + QString::fromUtf8(QJsonDocument(diagnostics).toJson());
    for (const CrashEvent& event : reporter.events())
        everything += event.message + event.fingerprint.join(u' ');

    for (const QString& secret : { token, password, certPassword, pageToken })
        EXPECT_FALSE(everything.contains(secret)) << secret.toStdString() << "\n" << everything.toStdString();
    EXPECT_FALSE(everything.contains(QStringLiteral("TUlJS2ZRSUJB")));
    EXPECT_EQ(calls.size(), 2); // the public call is not logged
    EXPECT_EQ(diagnostics.value("screen").toString(), QStringLiteral("1280x720"));
}

TEST(SecretRedaction, KeepsOrdinaryTextReadable)
{
    EXPECT_EQ(redactSecrets(QStringLiteral("GET /v1/patients/42/notes → 404 (12ms)")),
        QStringLiteral("GET /v1/patients/42/notes → 404 (12ms)"));
    EXPECT_EQ(redactSecrets(QStringLiteral("/convite/abc?x=1")), QStringLiteral("/convite/[redacted]?x=1"));
    EXPECT_EQ(redactSecrets(QStringLiteral("{\"password\":\"x y\",\"name\":\"Ana\"}")),
        QStringLiteral("{\"password\":\"[redacted]\",\"name\":\"Ana\"}"));
    EXPECT_EQ(redactSecrets(QStringLiteral("secure-storage-read-failure auth_token")),
        QStringLiteral("secure-storage-read-failure auth_token"));
}

TEST(SecretRedaction, HidesEveryKindOfSecret)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList secrets; // none may remain
        QStringList kept; // each stays readable
    };
    const QString certificate = QString(30000, u'A') + QStringLiteral("+/") + QString(30000, u'z');
    const Case cases[] = {
        { "OAuth callback address", "oravela://oauth/callback?code=4/0AbCdEf&state=st4te-xyz&scope=email",
            { "0AbCdEf", "st4te-xyz" }, { "oravela://oauth/callback?code=", "scope=email" } },
        { "percent-encoded callback", "next=https%3A%2F%2Fapp.example%2Fcb%3Fcode%3DAbC123%26state%3DxyZ987",
            { "AbC123", "xyZ987" }, { "app.example%2Fcb" } },
        { "percent-encoded public page", "rota %2Fpesquisa%2FPg7tK2mQ9xW4", { "Pg7tK2mQ9xW4" }, { "%2Fpesquisa%2F" } },
        { "encoded twice", "?next=%252Fconvite%252FQ7xW4vB8", { "Q7xW4vB8" }, { "%252Fconvite%252F" } },
        { "secret after a very long value",
            "{\"pfx_base64\":\"" + certificate + "\",\"certificate_password\":\"pfxPass#99\",\"name\":\"Ana\"}",
            { "pfxPass#99", "AAAAAAAA" }, { "\"name\":\"Ana\"" } },
        { "other authorization scheme", "Authorization: Token abc123def\nAccept: json", { "abc123def" },
            { "Accept: json" } },
        { "digest authorization", "{\"Authorization\":\"Digest username=ana, response=6629fae4\",\"a\":1}",
            { "ana", "6629fae4" }, { "\"a\":1" } },
        { "spaces around the equals sign", "password = hunter2\nfim", { "hunter2" }, { "fim" } },
        { "value with spaces", "senha: minha senha secreta", { "minha", "secreta" }, { "senha:" } },
        { "encoded space in a query value", "?password=abc%20def&x=1", { "abc", "def" }, { "x=1" } },
        { "cookie header", "Cookie: sid=31d4d96e; theme=dark\nHost: x", { "31d4d96e", "dark" }, { "Host: x" } },
        { "set-cookie in JSON", "{\"Set-Cookie\":\"sid=31d4d96e; Path=/\"}", { "31d4d96e" }, {} },
        { "two-factor codes", "{\"two_factor_code\":\"918273\",\"otp\":645312,\"mfa_token\":\"555111\"}",
            { "918273", "645312", "555111" }, { "two_factor_code" } },
        { "card number and CVV", "{\"card_number\":\"4111 1111 1111 1111\",\"cvv\":\"737\",\"holder\":\"ANA\"}",
            { "4111", "737" }, { "ANA" } },
        { "the payment provider's card map", "{\"number\":\"4111111111111111\",\"ccv\":\"737\",\"expiry_year\":2030}",
            { "4111", "737" }, { "expiry_year" } },
        { "card number in free text", "cartão 5555-5555-5555-4444 recusado", { "5555" }, { "cartão", "recusado" } },
        { "JSON inside a JSON text", "{\"message\":\"{\\\"password\\\":\\\"p4ss\\\"}\"}", { "p4ss" }, { "message" } },
        { "card code after a blank", "cartão recusado, cvv 987 conferido", { "987" },
            { "cartão recusado", "conferido" } },
        { "CVC in capitals after blanks", "CVC  4321", { "4321" }, { "CVC" } },
        { "password in an address", "GET https://ana:s3nh4F0rte@arquivos.exemplo.com/a.pdf", { "s3nh4F0rte" },
            { "https://ana:", "@arquivos.exemplo.com/a.pdf" } },
        { "form upload field", "--b\r\nContent-Disposition: form-data; name=\"password\"\r\n\r\nhunter2\r\n--b--",
            { "hunter2" }, { "form-data", "--b--" } },
        { "form upload field with bare line breaks",
            "--b\nContent-Disposition: form-data; name=\"certificate_password\"\n\npfxPass99\n--b--", { "pfxPass99" },
            { "--b--" } },
        { "a token alone as an address's user part", "GET https://tok3n5ecret@arquivos.exemplo.com/x",
            { "tok3n5ecret" }, { "GET https://", "@arquivos.exemplo.com/x" } },
        { "user and password of a scheme-relative address", "src=//ana:s3nh4F0rte@arquivos.exemplo.com/x",
            { "s3nh4F0rte" }, { "src=//ana:", "@arquivos.exemplo.com/x" } },
        { "an encoded user part", "https://tok%33n5ecret@arquivos.exemplo.com/x", { "tok", "5ecret" },
            { "@arquivos.exemplo.com/x" } },
        { "the card dialog's own label", "Código de segurança: 987", { "987" }, { "Código de segurança:" } },
        { "the label with its short name", "Código de segurança (CVV): 987\nfim", { "987" }, { "(CVV):", "fim" } },
        { "the label in capitals without a colon", "CODIGO DE SEGURANCA 4321 conferido", { "4321" }, { "conferido" } },
        { "CVV with a colon", "CVV: 737", { "737" }, { "CVV:" } },
        { "CVC2 after a blank", "recusado: cvc2 987", { "987" }, { "cvc2" } },
        { "CVV2 in JSON", "{\"cvv2\":\"4321\"}", { "4321" }, { "cvv2" } },
        { "the card number's label", "Número do cartão: 4111 1111 1111 1111", { "4111" }, { "Número do cartão:" } },
        { "a card number grouped by dots", "cartão 4111.1111.1111.1111 recusado", { "4111" },
            { "cartão", "recusado" } },
        { "a card number with spaces and dashes", "4111 1111-1111 1111", { "4111" }, {} },
        { "a card number grouped by no-break spaces", QString::fromUtf8("cartão 4111\u00A01111\u00A01111\u00A01111 ok"),
            { "4111" }, { "cartão", "ok" } },
        { "a card number grouped by thin spaces", QString::fromUtf8("4111\u20091111\u20091111\u20091111"), { "4111" },
            {} },
        { "a card number grouped by slashes", "nº 4111/1111/1111/1111 recusado", { "4111" }, { "nº", "recusado" } },
        { "a card number grouped by underscores", "4111_1111_1111_1111", { "4111" }, {} },
        { "a card number grouped by mixed marks", QString::fromUtf8("5555-5555\u202F5555/4444_x"), { "5555" },
            { "_x" } },
        { "a card number with encoded no-break spaces", "card=4111%C2%A01111%C2%A01111%C2%A01111&x=1", { "4111" },
            { "x=1" } },
        { "a CPF in JSON", "{\"cpf\":\"123.456.789-09\",\"nome\":\"Ana\"}", { "123.456", "789-09" },
            { "\"nome\":\"Ana\"" } },
        { "a CPF in free text", "paciente CPF 529.982.247-25, retorno", { "529.982", "247-25" },
            { "paciente CPF", ", retorno" } },
        { "a CPF without marks", "cpf=52998224725&x=1", { "52998224725" }, { "x=1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString redacted = redactSecrets(c.text);
        for (const QString& secret : c.secrets)
            EXPECT_FALSE(redacted.contains(secret))
                << secret.toStdString() << " in " << redacted.left(300).toStdString();
        for (const QString& part : c.kept)
            EXPECT_TRUE(redacted.contains(part))
                << part.toStdString() << " lost from " << redacted.left(300).toStdString();
    }
}

TEST(SecretRedaction, OrdinaryTextIsLeftAsItIs)
{
    for (const QString& text :
        { QStringLiteral("Erro ao salvar: conexão recusada"), QStringLiteral("{\"state\":\"SP\",\"code\":\"E001\"}"),
            // Shaped like a CPF but failing its check digits, or longer than one.
            QStringLiteral("protocolo 123.456.789-00, lote 52998224726, nota 123.456.789-091"),
            QStringLiteral("100% dos horários; telefone (11) 98765-4321"),
            QStringLiteral("GET /v1/patients/9007199254740993 → 200 (3ms)"),
            QStringLiteral("WhatsApp enviado para 5511987654325"), QStringLiteral("cvv inválido: informe 3 dígitos"),
            QStringLiteral("https://arquivos.exemplo.com/a.pdf"),
            QStringLiteral("form-data; name=\"file\"\r\n\r\nconteúdo"), QStringLiteral("busca=Jos%C3%A9"),
            QStringLiteral("GET /v1/patients?email=user%40mail.example&q=100%25"), QStringLiteral("%E9%ZZ%"),
            QStringLiteral("versão 1.2.3.4, IP 192.168.0.10, OID 1.2.840.113549.1.1.11, R$ 1.234.567,89"),
            QStringLiteral("ana@clinica.example // revisar a//b@c"), QStringLiteral("segurança: alta; código: E001") })
        EXPECT_EQ(redactSecrets(text), text);
}

// What is left of a text is left byte for byte, even where a secret was found through its encoding.
TEST(SecretRedaction, TheRestOfTheTextKeepsItsEncoding)
{
    const struct
    {
        const char* text;
        const char* redacted;
    } cases[] = {
        { "email=user%40mail.example&password=abc%20def", "email=user%40mail.example&password=[redacted]" },
        { "next=https%3A%2F%2Fapp.example%2Fcb%3Fcode%3DAbC123%26state%3DxyZ987",
            "next=https%3A%2F%2Fapp.example%2Fcb%3Fcode%3D[redacted]%26state%3D[redacted]" },
        { "?next=%252Fconvite%252FQ7xW4vB8", "?next=%252Fconvite%252F[redacted]" },
        { "https://tok%33n5ecret@host.example/x%20y", "https://[redacted]@host.example/x%20y" },
        { "busca=Jos%C3%A9&senha=%C3%A9%20x\nfim", "busca=Jos%C3%A9&senha=[redacted]\nfim" },
        { "Código de segurança: 987", "Código de segurança: [redacted]" },
        { "cartão 4111.1111.1111.1111.", "cartão [redacted]." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(redactSecrets(QString::fromUtf8(c.text)), QString::fromUtf8(c.redacted)) << c.text;
}

TEST(SupportDiagnostics, KeysAppearOnlyWhenKnown)
{
    const QJsonObject record = collectSupportDiagnostics(QSizeF(800, 600), QStringLiteral("/agenda"), std::nullopt,
        QJsonObject { { "name", "Ana" }, { "email", QJsonValue::Null } }, {});
    EXPECT_EQ(record.value("route").toString(), QStringLiteral("/agenda"));
    EXPECT_EQ(record.value("user").toString(), QStringLiteral("Ana"));
    for (const char* absent : { "user_email", "tenant", "unit", "recent_calls" })
        EXPECT_FALSE(record.contains(absent)) << absent;
    EXPECT_EQ(record.value("platform").toString(), QStringLiteral("windows"));
    EXPECT_TRUE(record.contains("release"));
    EXPECT_FALSE(record.value("locale").toString().isEmpty());
    EXPECT_FALSE(record.value("captured_at").toString().contains(u'Z'));
    EXPECT_EQ(
        describeDiagnostics(record), QStringLiteral("tela atual, seu usuário, navegador e sistema, versão do sistema"));
}

TEST(SupportDiagnostics, DescriptionFollowsTheLabelOrder)
{
    const QJsonObject record { { "recent_calls", QJsonArray { "GET /v1/a → 200 (1ms)" } }, { "release", "abc" },
        { "platform", "windows" }, { "tenant", "Clínica" }, { "user", "Ana" }, { "route", "/" } };
    EXPECT_EQ(describeDiagnostics(record),
        QStringLiteral("tela atual, seu usuário, clínica, navegador e sistema, versão "
                       "do sistema, últimas ações no servidor"));
    EXPECT_EQ(describeDiagnostics(QJsonObject { { "route", QJsonValue::Null }, { "app_version", "1.0" } }),
        QStringLiteral("versão do sistema"));
}
