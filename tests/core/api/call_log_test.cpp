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
