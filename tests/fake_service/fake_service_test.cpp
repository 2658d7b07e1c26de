// The fake service's answer kinds, seen through the program's own HTTP client.

#include "core/api/http_client.h"
#include "core/api/request_failure.h"

#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QWebSocket>

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// These tests declare answers on an in-process fake service, send requests to it through the
// program's own HTTP client, and compare both ends: what the client hands back and what the
// service recorded. Routes must be declared before the request that needs them is sent. A failed
// request surfaces as an exception from the awaited task, and failureOf turns it into a value the
// test can inspect. The WebSocket test talks to the service through a bare QWebSocket instead, and
// the route-conflict test builds services of its own and sends nothing.
class FakeServiceTest : public ServiceTest
{
protected:
    HttpClient& http() { return scope().read(httpClientProvider); }
    // The hanging answer ends only when the client gives up, so the shorter limit keeps that test
    // quick. It must stay well above the 50 ms of the delayed answer, which has to succeed.
    double timeoutScale() const override { return 0.02; } // 15 s → 300 ms

    // Waits for the request and returns the RequestFailure it throws; an exception of another type
    // passes through to the test. A request that succeeds marks the test as failed but still
    // yields a failure of kind Other, so the caller's checks run on a valid object.
    RequestFailure failureOf(ApiRequest request)
    {
        try {
            waitForTask(http().send(std::move(request)));
        } catch (const RequestFailure& failure) {
            return failure;
        }
        ADD_FAILURE() << "the request did not fail";
        return RequestFailure(RequestFailure::Kind::Other, {});
    }
};

} // namespace

TEST_F(FakeServiceTest, AnswersDeclaredJsonAndRecordsTheRequest)
{
    service().on("POST", "/v1/patients/{id}/notes", FakeAnswer::json(QJsonObject { { "id", 9 } }, 201));
    // The segments are passed apart so that the slash inside "a/b" is escaped. Joined by hand it
    // would give one segment too many for the single {id} of the route.
    ApiRequest request = ApiRequest::post(apiPath({ u"patients", u"a/b", u"notes" }));
    request.withQuery(ApiQuery().add("tags", "x y").list("ids", { "1", "2" }))
        .withBody(QJsonObject { { "text", "olá" } });
    const ApiResponse response = waitForTask(http().send(request));
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.json.toObject().value("id").toInt(), 9);

    ASSERT_EQ(service().requests().size(), 1u);
    const RecordedRequest& received = service().requests().front();
    EXPECT_EQ(received.method, "POST");
    // The raw path keeps the escape while the captured parameter is decoded: "a%2Fb" on the wire,
    // "a/b" in params.
    EXPECT_EQ(received.rawPath, "/v1/patients/a%2Fb/notes");
    EXPECT_EQ(received.params.value("id"), QStringLiteral("a/b"));
    EXPECT_EQ(received.queryValue("tags"), QStringLiteral("x y"));
    // A list is sent as a repeated key with brackets added, so "ids" has to be looked up as
    // "ids[]".
    EXPECT_EQ(received.queryValues("ids[]"), (QStringList { "1", "2" }));
    EXPECT_EQ(received.json().toObject().value("text").toString(), QStringLiteral("olá"));
    EXPECT_EQ(received.header("accept"), "application/json");
}

TEST_F(FakeServiceTest, UnknownRouteIs404WithMessage)
{
    const RequestFailure failure = failureOf(ApiRequest::get("/v1/nada"));
    EXPECT_EQ(failure.status(), 404);
    EXPECT_EQ(failure.body().toObject().value("message").toString(), QStringLiteral("Not found"));
}

TEST_F(FakeServiceTest, StatusBodyNotJsonAndDroppedConnection)
{
    service().on("GET", "/v1/texto", FakeAnswer::text("<html>oops</html>", 502, "text/html"));
    service().on("GET", "/v1/caiu", FakeAnswer::dropped());
    const RequestFailure html = failureOf(ApiRequest::get("/v1/texto"));
    EXPECT_EQ(html.status(), 502);
    // An error body that is not JSON is kept as a JSON string, so the 502 is still reported as a
    // status and not as a parsing problem.
    EXPECT_TRUE(html.body().isString());
    const RequestFailure dropped = failureOf(ApiRequest::get("/v1/caiu"));
    // A broken connection brings no status at all; hasResponse() is what tells it from an error
    // the service answered.
    EXPECT_FALSE(dropped.hasResponse());
}

TEST_F(FakeServiceTest, DelayedAndHangingAnswers)
{
    service().on("GET", "/v1/lento", FakeAnswer::json(QJsonObject { { "ok", true } }).after(50ms));
    service().on("GET", "/v1/parado", FakeAnswer::hanging());
    EXPECT_TRUE(waitForTask(http().send(ApiRequest::get("/v1/lento"))).json.toObject().value("ok").toBool());
    // Nothing answers this route, so the client's timeout ends the wait, and the failure has no
    // response, just like a dropped connection.
    const RequestFailure hung = failureOf(ApiRequest::get("/v1/parado"));
    EXPECT_FALSE(hung.hasResponse());
}

TEST_F(FakeServiceTest, MultipartPartsAreParsed)
{
    service().on("POST", "/v1/files/upload", FakeAnswer::json(QJsonObject { { "id", 1 } }));
    MultipartForm form;
    // The content holds a line break followed by dashes, which resembles the start of a boundary
    // line. A parser that cut there would shorten the file or find a third part.
    form.field("resource_type", "patient")
        .file({ "file", QByteArray("%PDF-1.4\r\n--x"), "laudo.pdf", "application/pdf" });
    waitForTask(http().send(ApiRequest::post("/v1/files/upload").withForm(form)));
    const auto parts = service().lastRequest()->parts;
    // Stops the test here on a wrong count, since the lines below index both parts.
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].name, QStringLiteral("resource_type"));
    EXPECT_EQ(parts[0].body, "patient");
    EXPECT_EQ(parts[1].fileName, QStringLiteral("laudo.pdf"));
    EXPECT_EQ(parts[1].contentType, "application/pdf");
    EXPECT_EQ(parts[1].body, QByteArray("%PDF-1.4\r\n--x"));
}

TEST_F(FakeServiceTest, WebSocketSendsFramesAndAnswersPings)
{
    QWebSocket client;
    QStringList received;
    QObject::connect(&client, &QWebSocket::textMessageReceived, [&](const QString& text) { received.append(text); });
    client.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/realtime").arg(service().port())));
    // Both ends have to be ready: the client can report a connection before the service has
    // counted it, and a frame sent by the service at that moment could miss the client.
    ASSERT_TRUE(waitUntil(
        [&] { return service().webSocketCount() == 1 && client.state() == QAbstractSocket::ConnectedState; }));
    client.sendTextMessage("ping");
    service().sendFrame("mudou");
    // The reply to "ping" and the pushed "mudou" may arrive in either order, so the test waits for
    // two messages and then looks for each.
    ASSERT_TRUE(waitUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(received.contains("pong"));
    EXPECT_TRUE(received.contains("mudou"));
    EXPECT_EQ(service().receivedFrames(), QStringList { "ping" });
}

namespace {

struct RouteDeclaration
{
    const char* method;
    const char* pattern;
};

// Two declarations made in this order on an empty service; `refused` says whether the second must
// throw std::logic_error.
struct SecondRouteCase
{
    RouteDeclaration first;
    RouteDeclaration second;
    bool refused;
};

// The answer's "route" member names the route that answered.
FakeAnswer named(const char* name) { return FakeAnswer::json(QJsonObject { { "route", name } }); }

} // namespace

TEST_F(FakeServiceTest, ASecondRouteForTheSameRequestsIsRefused)
{
    // Two routes clash when they take exactly the same requests. Letter case of the method, outer
    // slashes and the placeholder's name make no difference, so "get v1/rooms/" repeats "GET
    // /v1/rooms". Mere overlap is allowed: "/v1/rooms/{id}" also matches "/v1/rooms/events", yet
    // both may stand.
    const SecondRouteCase cases[] = {
        { { "GET", "/v1/rooms" }, { "GET", "/v1/rooms" }, true },
        { { "GET", "/v1/rooms" }, { "get", "v1/rooms/" }, true },
        { { "PUT", "/v1/rooms/{id}" }, { "PUT", "/v1/rooms/{roomId}" }, true },
        { { "GET", "/v1/files/*" }, { "GET", "/v1/files/*" }, true },
        { { "GET", "/v1/rooms" }, { "POST", "/v1/rooms" }, false },
        { { "GET", "/v1/rooms/{id}" }, { "GET", "/v1/rooms/events" }, false },
        { { "GET", "/v1/rooms/{id}" }, { "GET", "/v1/rooms/{id}/history" }, false },
        { { "GET", "/v1/files" }, { "GET", "/v1/files/*" }, false },
    };
    for (const SecondRouteCase& c : cases) {
        SCOPED_TRACE(std::string(c.second.method) + ' ' + c.second.pattern);
        // A fresh service for each case, because several cases reuse a route and would otherwise
        // clash with an earlier one.
        FakeService service;
        service.on(c.first.method, c.first.pattern, named("first"));
        if (!c.refused) {
            EXPECT_NO_THROW(service.on(c.second.method, c.second.pattern, named("second")));
            continue;
        }
        try {
            service.on(c.second.method, c.second.pattern, named("second"));
            ADD_FAILURE() << "the second route was accepted";
        } catch (const std::logic_error& error) {
            const QString message = QString::fromUtf8(error.what());
            // The message shows the method in capitals but the pattern as it was written: "get" is
            // looked for as "GET", "v1/rooms/" unchanged.
            EXPECT_TRUE(message.contains(QByteArray(c.second.method).toUpper())) << error.what();
            EXPECT_TRUE(message.contains(QLatin1String(c.second.pattern))) << error.what();
        }
        // The declaration that was just refused is accepted as a replacement, which is how a test
        // overrides an existing route.
        EXPECT_NO_THROW(service.replace(c.second.method, c.second.pattern, named("second")));
    }
}

TEST_F(FakeServiceTest, TheMostSpecificRouteAnswersWhateverTheOrder)
{
    const RouteDeclaration routes[] = {
        { "GET", "/v1/*" },
        { "GET", "/v1/rooms/{id}" },
        { "GET", "/v1/rooms/events" },
        { "*", "/v1/rooms/{id}" },
    };
    // The first request fits all four routes and the fixed path wins. The POST skips the GET
    // routes and falls to the "*" method, and "/v1/units/7" is left to the catch-all.
    const struct
    {
        ApiRequest request;
        const char* route;
    } expected[] = {
        { ApiRequest::get("/v1/rooms/events"), "GET /v1/rooms/events" },
        { ApiRequest::get("/v1/rooms/7"), "GET /v1/rooms/{id}" },
        { ApiRequest::post("/v1/rooms/7"), "* /v1/rooms/{id}" },
        { ApiRequest::get("/v1/units/7"), "GET /v1/*" },
    };
    // Declaring the routes both ways round exposes a matcher that simply takes the first or the
    // last one that fits.
    for (const bool reversed : { false, true }) {
        // Without this the second pass would declare the same four routes again and be refused.
        service().clearRoutes();
        for (int i = 0; i < 4; ++i) {
            const RouteDeclaration& route = routes[reversed ? 3 - i : i];
            service().on(route.method, route.pattern, named((std::string(route.method) + ' ' + route.pattern).c_str()));
        }
        for (const auto& [request, route] : expected) {
            SCOPED_TRACE(std::string(route) + (reversed ? " (declared in reverse)" : ""));
            const ApiResponse response = waitForTask(http().send(request));
            EXPECT_EQ(response.json.toObject().value("route").toString(), QLatin1String(route));
        }
    }
}

TEST_F(FakeServiceTest, TheNewestReplacementAnswersBeforeEveryRoute)
{
    service().on("GET", "/v1/rooms/{id}", named("declared"));
    service().replace("GET", "/v1/rooms/{id}", named("replaced once"));
    service().replace("GET", "/v1/rooms/{roomId}", named("replaced twice"));
    // A fixed path declared last would normally win for "/v1/rooms/events"; the replacement still
    // answers it.
    service().on("GET", "/v1/rooms/events", named("declared later"));
    for (const char* path : { "/v1/rooms/7", "/v1/rooms/events" }) {
        const ApiResponse response = waitForTask(http().send(ApiRequest::get(QString::fromLatin1(path))));
        EXPECT_EQ(response.json.toObject().value("route").toString(), QStringLiteral("replaced twice")) << path;
    }
    // The last request was the "events" one, and the name "roomId" shows that the second
    // replacement's pattern did the matching.
    EXPECT_EQ(service().lastRequest()->params.value("roomId"), QStringLiteral("events"));
}
