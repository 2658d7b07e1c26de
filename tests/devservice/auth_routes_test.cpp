// The development service's demo login, as the program's HTTP client sees it.

#include "core/api/http_client.h"
#include "core/api/request_failure.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Signs in by hand: the login is what is tested.
class AuthRoutesTest : public DemoClinicTest
{
protected:
    // Reads the client from the fixture's scope, so requests go through the same provider the
    // program uses.
    HttpClient& http() { return scope().read(httpClientProvider); }
};

// Gives the status whether the client returns or throws: a refusal arrives as a RequestFailure,
// and its status is handed back as a plain number to compare. Exceptions of another type still
// leave the function and fail the test.
int statusOf(HttpClient& http, ApiRequest request)
{
    try {
        return waitForTask(http.send(std::move(request))).status;
    } catch (const RequestFailure& failure) {
        return failure.status();
    }
}

} // namespace

TEST_F(AuthRoutesTest, DemoUserLogsInAndReadsMe)
{
    const ApiResponse login = waitForTask(
        http().send(ApiRequest::post("/v1/auth/login")
                        .withBody(QJsonObject { { "email", "demo@oravela.dev" }, { "password", "demo1234" } })));
    const QString token = login.json.toObject().value("token").toString();
    // The next request is sent with this token, so an empty one ends the test here instead of
    // failing later for a less clear reason.
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(login.json.toObject().value("user").toObject().value("role").toString(), QStringLiteral("owner"));

    const ApiResponse me = waitForTask(
        http().send(ApiRequest::get("/v1/auth/me").withHeader("Authorization", "Bearer " + token.toUtf8())));
    EXPECT_EQ(
        me.json.toObject().value("user").toObject().value("email").toString(), QStringLiteral("demo@oravela.dev"));
}

TEST_F(AuthRoutesTest, WrongPasswordAndMissingTokenAreRefused)
{
    // The e-mail is the one that signs in above, so the password alone causes the refusal. A
    // failed login answers 422, while a request without a token, as below, answers 401.
    EXPECT_EQ(statusOf(http(),
                  ApiRequest::post("/v1/auth/login")
                      .withBody(QJsonObject { { "email", "demo@oravela.dev" }, { "password", "errada" } })),
        422);
    EXPECT_EQ(statusOf(http(), ApiRequest::get("/v1/auth/me")), 401);
}

namespace {

// The logins the README's table offers: every e-mail in backticks on a row of it.
QStringList readmeLogins(const QString& dataDir)
{
    // The README is looked for two levels above the data folder. If it cannot be opened, the
    // expectation fails but the function goes on and returns an empty list.
    QFile readme(QDir(dataDir).filePath(QStringLiteral("../../README.md")));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly)) << readme.fileName().toStdString();
    QStringList logins;
    static const QRegularExpression row(QStringLiteral("^\\| `([^`@]+@[^`]+)` \\|"));
    for (const QString& line : QString::fromUtf8(readme.readAll()).split(u'\n')) {
        if (const QRegularExpressionMatch match = row.match(line); match.hasMatch())
            logins.append(match.captured(1));
    }
    return logins;
}

QJsonObject loginAnswer(HttpClient& http, const QString& email)
{
    // A refused login throws out of this helper, so the calling test fails there rather than going
    // on with an empty answer.
    return waitForTask(http.send(ApiRequest::post("/v1/auth/login")
                                     .withBody(QJsonObject { { "email", email }, { "password", "demo1234" } })))
        .json.toObject();
}

} // namespace

// Each login the README names, and each user of the demo data, signs in with the README's password as that
// user: none is left out of the table, none refused.
TEST_F(AuthRoutesTest, EveryDemoLoginOfTheReadmeAndTheDataSignsIn)
{
    const QStringList listed = readmeLogins(devService().dataDir());
    QStringList users;
    for (const QJsonValue& user : devService().store().all("users"))
        users.append(user.toObject().value("email").toString());
    // With an empty list the last loop would sign nobody in and still pass, so the table has to
    // give at least eight logins.
    EXPECT_GE(listed.size(), 8);
    // This loop shows that the users are all in the table, and the next that each login in the
    // table works. Together they cover each user without signing in twice.
    for (const QString& email : users)
        EXPECT_TRUE(listed.contains(email)) << email.toStdString() << " is missing from the README";
    for (const QString& email : listed) {
        SCOPED_TRACE(email.toStdString());
        const QJsonObject answer = loginAnswer(http(), email);
        EXPECT_FALSE(answer.value("token").toString().isEmpty());
        const QJsonObject user = answer.value("user").toObject();
        EXPECT_EQ(user.value("email").toString(), email);
        // Nobody's own login is a support session.
        EXPECT_FALSE(user.value("impersonation").toObject().value("active").toBool());
    }
}

// The reception user signs in as herself and, through the support link, in a support session, each session
// keeping what it is.
TEST_F(AuthRoutesTest, TheSupportLinkOpensASupportSessionBesideTheUsersOwnLogin)
{
    // The user's own session is opened first and read only after the support session exists, so
    // the checks at the end would notice if the second replaced or marked the first.
    const QString own = loginAnswer(http(), "recepcao@clinica-demo.dev").value("token").toString();
    const ApiResponse support = waitForTask(
        http().send(ApiRequest::post("/v1/auth/impersonate").withBody(QJsonObject { { "token", "demo-suporte" } })));
    const QString supported = support.json.toObject().value("token").toString();
    EXPECT_TRUE(
        support.json.toObject().value("user").toObject().value("impersonation").toObject().value("active").toBool());
    // Asks the service who the token belongs to, so the sessions are judged by what it remembers
    // and not by the login answers.
    const auto me = [this](const QString& token) {
        return waitForTask(
            http().send(ApiRequest::get("/v1/auth/me").withHeader("Authorization", "Bearer " + token.toUtf8())))
            .json.toObject()
            .value("user")
            .toObject();
    };
    EXPECT_EQ(me(own).value("name").toString(), QStringLiteral("Carla Mendes"));
    EXPECT_FALSE(me(own).value("impersonation").toObject().value("active").toBool());
    EXPECT_TRUE(me(supported).value("impersonation").toObject().value("active").toBool());
}

namespace {

// The browser's visit to a page of the dashboard, its redirect left unfollowed: the answer's status and Location.
std::pair<int, QUrl> browserVisit(const QUrl& url)
{
    // Plays the browser with a network manager of its own, apart from the program's HttpClient.
    QNetworkAccessManager browser;
    QNetworkRequest request(url);
    // Qt 6 follows redirects by default, which would lead to the loopback port where this test has
    // nothing listening. The manual policy keeps the 302 and its Location readable.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Declared after the manager, so the reply is destroyed before it.
    std::unique_ptr<QNetworkReply> reply(browser.get(request));
    EXPECT_TRUE(waitUntil([&] { return reply->isFinished(); }));
    return { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->header(QNetworkRequest::LocationHeader).toUrl() };
}

} // namespace

// The Google sign-in the demo offers ends on the program's loopback port with a session of the demo owner.
TEST_F(AuthRoutesTest, TheBrowserSignInStandInsHandTheProgramADemoSession)
{
    const ApiResponse config = waitForTask(http().send(ApiRequest::get("/v1/auth/google/config")));
    EXPECT_TRUE(config.json.toObject().value("enabled").toBool());
    EXPECT_FALSE(config.json.toObject().value("client_id").toString().isEmpty());
    for (const QString& page : { QStringLiteral("/login"), QStringLiteral("/cadastro") }) {
        QUrl visit = devService().server().origin();
        visit.setPath(page);
        // %C3%A9 is the UTF-8 form of é. A state outside ASCII shows that the value survives being
        // decoded by the service and encoded again into the redirect.
        visit.setQuery(QStringLiteral("desktop_port=45123&desktop_state=s-%C3%A9"));
        const auto [status, location] = browserVisit(visit);
        EXPECT_EQ(status, 302) << page.toStdString();
        EXPECT_EQ(location.host(), QStringLiteral("127.0.0.1"));
        // The port comes from desktop_port in the visit, so the redirect goes to whichever port
        // the program named.
        EXPECT_EQ(location.port(), 45123);
        EXPECT_EQ(location.path(), QStringLiteral("/callback"));
        const QUrlQuery query(location);
        // Fully decoded, so that the state can be compared with the plain text sent.
        EXPECT_EQ(query.queryItemValue("state", QUrl::FullyDecoded), QStringLiteral("s-é"));
        EXPECT_EQ(query.queryItemValue("tenant"), QStringLiteral("1"));
        EXPECT_EQ(query.queryItemValue("unit"), QStringLiteral("10"));
        // The token from the redirect is then used as a bearer token, which proves that it opens a
        // real session and is not just present in the address.
        const QByteArray token = query.queryItemValue("token").toUtf8();
        const ApiResponse me
            = waitForTask(http().send(ApiRequest::get("/v1/auth/me").withHeader("Authorization", "Bearer " + token)));
        EXPECT_EQ(
            me.json.toObject().value("user").toObject().value("email").toString(), QStringLiteral("demo@oravela.dev"));
    }
    // Without desktop_port there is no program to send the browser back to, and the page answers
    // 404 instead of a redirect.
    QUrl noPort = devService().server().origin();
    noPort.setPath(QStringLiteral("/login"));
    EXPECT_EQ(browserVisit(noPort).first, 404);
}
