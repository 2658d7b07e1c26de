// The development service's demo login, as the program's HTTP client sees it.

#include "core/api/http_client.h"
#include "core/api/request_failure.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Signs in by hand: the login is what is tested.
class AuthRoutesTest : public DemoClinicTest
{
protected:
    HttpClient& http() { return scope().read(httpClientProvider); }
};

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
    ASSERT_FALSE(token.isEmpty());
    EXPECT_EQ(login.json.toObject().value("user").toObject().value("role").toString(), QStringLiteral("owner"));

    const ApiResponse me = waitForTask(
        http().send(ApiRequest::get("/v1/auth/me").withHeader("Authorization", "Bearer " + token.toUtf8())));
    EXPECT_EQ(
        me.json.toObject().value("user").toObject().value("email").toString(), QStringLiteral("demo@oravela.dev"));
}

TEST_F(AuthRoutesTest, WrongPasswordAndMissingTokenAreRefused)
{
    EXPECT_EQ(statusOf(http(),
                  ApiRequest::post("/v1/auth/login")
                      .withBody(QJsonObject { { "email", "demo@oravela.dev" }, { "password", "errada" } })),
        422);
    EXPECT_EQ(statusOf(http(), ApiRequest::get("/v1/auth/me")), 401);
}
