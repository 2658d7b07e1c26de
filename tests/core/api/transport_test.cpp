// The HTTP transport over a real loopback connection: failure kinds and their texts, time-outs told
// apart, per-call options, headers of each channel, path values, the origin rule and aborted replies.

#include "core/api/access_restricted_notifier.h"
#include "core/api/api_call_log.h"
#include "core/api/api_caller.h"
#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/error_texts.h"
#include "core/api/file/file_api.h"
#include "core/api/reply_timeouts.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"

#include "api_test_helpers.h"
#include "service_fixture.h"
#include "stalled_listener.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QMutex>
#include <QNetworkReply>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;
using Kind = RequestFailure::Kind;

namespace {

class TransportTest : public ServiceTest
{
protected:
    // Shrinks the client's limits but not the delays set on the fake service. A test that compares
    // the two must use the scaled limit.
    double timeoutScale() const override { return 0.01; } // 15 s → 150 ms

    // The first read builds the client from the configuration in the scope, so anything that
    // overrides that configuration has to run earlier.
    HttpClient& http() { return scope().read(httpClientProvider); }
    ApiCaller api() { return ApiCaller(http()); }

    // Points the scope at another origin (before the client is built).
    void useOrigin(const QUrl& origin)
    {
        // Read now and captured by value, because the factory runs later, when the client is first
        // asked for.
        const double scale = timeoutScale();
        scope().overrideWith(apiConfigProvider, [origin, scale](ProviderScope&) {
            return std::make_unique<ApiConfig>(ApiConfig { origin, scale });
        });
    }
};

QJsonObject messageMap(const QString& text) { return QJsonObject { { QStringLiteral("message"), text } }; }

} // namespace

TEST_F(TransportTest, StatusesGiveTheirKindAndTexts)
{
    // Each answer has two texts: friendly is the failure's own message, and forScreens is what
    // messageFromRequestError makes of the same failure. They differ where the service sent
    // something more useful to the user.
    struct Case
    {
        const char* name;
        FakeAnswer answer;
        int status;
        QString friendly;
        QString forScreens;
    };
    // For a 422 the screen shows the field's error, "CPF inválido.", while the failure's own
    // message stays general. The English summary in the body appears in neither text.
    const QJsonObject validation { { "message", "The given data was invalid." },
        { "errors", QJsonObject { { "cpf", QJsonArray { "CPF inválido." } } } } };
    // The three 500-range bodies with a message show the rule for server errors: "Internal Server
    // Error" and "Bad Gateway" are replaced by the general text, while "Falha ao gerar o
    // relatório." reaches the screen. The failure's own message is the general one in all of them.
    const Case cases[] = {
        { "401", FakeAnswer::json(messageMap("Unauthenticated."), 401), 401, "Sua sessão expirou. Entre novamente.",
            "Sessão expirada. Entre novamente." },
        { "403 plain", FakeAnswer::empty(403), 403, "Você não tem permissão para realizar esta ação.",
            "Você não tem permissão para esta ação." },
        { "403 access restricted",
            FakeAnswer::json(QJsonObject { { "code", "access_restricted" }, { "reason", "hours" },
                                 { "message", "Fora do horário." } },
                403),
            403, "Fora do horário.", "Fora do horário." },
        { "403 legal acceptance (prompt declines)",
            FakeAnswer::json(
                QJsonObject { { "code", "legal_acceptance_required" }, { "message", "Aceite os termos." } }, 403),
            403, "Aceite os termos.", "Aceite os termos." },
        { "404", FakeAnswer::json(messageMap("Not found"), 404), 404, "Registro não encontrado.",
            "Registro não encontrado." },
        { "422", FakeAnswer::json(validation, 422), 422, "Alguns campos são inválidos. Revise e tente novamente.",
            "CPF inválido." },
        { "429", FakeAnswer::json(messageMap("Too Many Attempts."), 429), 429,
            "Muitas tentativas. Aguarde um instante e tente novamente.",
            "Muitas tentativas. Aguarde um instante e tente novamente." },
        { "500 generic English", FakeAnswer::json(messageMap("Internal Server Error"), 500), 500,
            "Erro no servidor. Tente novamente em instantes.", "Erro no servidor. Tente novamente em instantes." },
        { "502 Bad Gateway", FakeAnswer::json(messageMap("Bad Gateway"), 502), 502,
            "Erro no servidor. Tente novamente em instantes.", "Erro no servidor. Tente novamente em instantes." },
        { "500 service message", FakeAnswer::json(messageMap("Falha ao gerar o relatório."), 500), 500,
            "Erro no servidor. Tente novamente em instantes.", "Falha ao gerar o relatório." },
        { "502 body not JSON", FakeAnswer::text("<html>proxy</html>", 502, "text/html"), 502,
            "Erro no servidor. Tente novamente em instantes.", "Erro no servidor. Tente novamente em instantes." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The route is the same in each round, so the previous answer is replaced rather than
        // another route added.
        service().replace("GET", "/v1/caso", c.answer);
        const auto failure = requestFailureOf(api().send(ApiRequest::get(apiPath({ u"caso" }))));
        ASSERT_TRUE(failure);
        // Every status here counts as BadResponse, even when the body is empty or is not JSON, so
        // callers tell the cases apart by status and text.
        EXPECT_EQ(failure->kind(), Kind::BadResponse);
        EXPECT_EQ(failure->status(), c.status);
        EXPECT_EQ(failure->message(), c.friendly);
        EXPECT_EQ(messageFromRequestError(*failure), c.forScreens);
    }
}

// A storage that takes the whole file and never answers ends the upload too.
TEST_F(TransportTest, AnUploadToStorageThatNeverAnswersRunsOut)
{
    service().on("PUT", "/v1/armazem/{id}", FakeAnswer::hanging());
    // The upload takes a complete address, so the fake service's origin is put in front of the
    // path.
    const QString address = service().origin().toString() + QStringLiteral("/v1/armazem/a1");
    // A body of 1024 bytes leaves at once, so the limit that runs out is the one for the answer.
    // The large bodies in the next test run out while still being sent.
    const auto failure = requestFailureOf(
        scope()
            .read(fileApiProvider)
            .uploadToPresignedUrl(QByteArray(1024, 'x'), {}, QStringLiteral("image/png"), address, {}));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::ReceiveTimeout);
}

TEST_F(TransportTest, UnansweredRequestsGiveTheirKindAndTexts)
{
    // The two listeners stall in different phases: with the first the connection is not completed,
    // with the second it is, but the body stops leaving. The hanging route below covers the third
    // phase, waiting for the answer.
    StalledListener queueFull(StalledListener::Mode::QueueFull);
    StalledListener neverRead(StalledListener::Mode::NeverRead);
    // Without both listeners the cases would fail as refused connections and say nothing about
    // time-outs.
    ASSERT_TRUE(queueFull.isListening() && neverRead.isListening());
    service().on("GET", "/v1/parado", FakeAnswer::hanging());
    service().on("GET", "/v1/caiu", FakeAnswer::dropped());

    // Time-outs show the slow text and lost connections show noConnection. The offline text is the
    // failure's own message in both situations.
    const QString slow = QStringLiteral("A API demorou para responder. Tente novamente.");
    const QString offline = QStringLiteral("Sem conexão com o servidor. Verifique sua internet.");
    const QString noConnection = QStringLiteral("Sem conexão com o servidor. Confira a internet e tente de novo; se "
                                                "continuar, tente por outra rede (os dados do celular, por exemplo).");
    const auto to = [](const QUrl& origin, const QString& path) {
        ApiRequest request = ApiRequest::get(QString());
        request.channel = ApiChannel::Presigned; // an absolute address on another port
        request.absoluteUrl = QUrl(origin.toString() + path);
        request.options = CallOptions::standard();
        return request;
    };
    ApiRequest upload = to(neverRead.origin(), QStringLiteral("/v1/files"));
    upload.verb = HttpVerb::Put;
    // 48 MiB is meant to be far more than the socket buffers on both ends take in. A small body
    // would fit in them, count as sent, and end as a receive time-out instead.
    upload.rawBody = QByteArray(48 * 1024 * 1024, 'x');
    upload.rawContentType = QStringLiteral("application/octet-stream");
    upload.options.send = 10s; // 100 ms at this scale
    // The client's own options set no send limit: a body that stops leaving still ends.
    ApiRequest stalledWrite = upload;
    stalledWrite.options = CallOptions::standard();

    struct Case
    {
        const char* name;
        ApiRequest request;
        Kind kind;
        QString forScreens;
    };
    const Case cases[] = {
        { "connect time-out", to(queueFull.origin(), "/v1/x"), Kind::ConnectionTimeout, slow },
        { "send time-out", upload, Kind::SendTimeout, slow },
        { "upload stalled without a send limit", stalledWrite, Kind::SendTimeout, slow },
        { "receive time-out", ApiRequest::get(apiPath({ u"parado" })), Kind::ReceiveTimeout, slow },
        { "refused", to(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(StalledListener::closedPort())), "/v1/x"),
            Kind::ConnectionError, noConnection },
        { "closed without answer", ApiRequest::get(apiPath({ u"caiu" })), Kind::ConnectionError, noConnection },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = requestFailureOf(http().send(c.request));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), c.kind);
        // No status line arrived in any of these cases, including the connection that was closed
        // after the request, so there is no response to inspect.
        EXPECT_FALSE(failure->hasResponse());
        EXPECT_EQ(failure->message(), offline);
        EXPECT_EQ(messageFromRequestError(*failure), c.forScreens);
    }
    const QStringList log = scope().read(apiCallLogProvider).entries();
    // Has to stop the test on failure, because the next two lines index the list.
    ASSERT_GE(log.size(), 2);
    // The newest entry comes first, so the last case is at index 0. The refused call ran between
    // these two but is not in the list: calls on the presigned channel are not logged here, and
    // index 1 is the earlier hanging request.
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("GET /v1/caiu → connectionError ("))) << log[0].toStdString();
    EXPECT_TRUE(log[1].startsWith(QStringLiteral("GET /v1/parado → receiveTimeout ("))) << log[1].toStdString();
}

TEST_F(TransportTest, SuccessWithBodyNotJsonIsATypeError)
{
    service().on("GET", "/v1/pagina", FakeAnswer::text("<html>login</html>", 200, "text/html"));
    // The status is 200, so this is no BadResponse. The continuation asks for an object, and a
    // body that cannot give one must end in the text for an unreadable answer.
    const std::exception_ptr error
        = errorOf(api().send(ApiRequest::get(apiPath({ u"pagina" }))).then([](ApiResponse r) {
              return requireObject(r.json, QStringLiteral("resposta"));
          }));
    EXPECT_EQ(messageFromError(error),
        QStringLiteral("O servidor enviou uma resposta que não pôde ser lida. Tente novamente em instantes."));
}

TEST_F(TransportTest, BodiesReadTheSameWithSpacesAroundThem)
{
    const struct
    {
        const char* name;
        QByteArray body;
        // Undefined stands for no body at all: whitespace alone is treated as an empty answer and
        // not as malformed JSON.
        QJsonValue json;
    } cases[] = {
        { "only spaces and line breaks", " \r\n\t\n", QJsonValue::Undefined },
        { "an object ending in a line break", "{\"a\": 1}\n", QJsonObject { { QStringLiteral("a"), 1 } } },
        { "a list between line breaks", "\n[1, 2]\n", QJsonArray { 1, 2 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace("GET", "/v1/pagina", FakeAnswer::text(c.body, 200, "application/json"));
        // Starts as a string that no case expects, so a continuation that did not run cannot pass
        // for a correct result.
        QJsonValue json = QStringLiteral("not read");
        waitForTask(
            api().send(ApiRequest::get(apiPath({ u"pagina" }))).then([&json](ApiResponse r) { json = r.json; }));
        EXPECT_EQ(json, c.json);
    }
}

TEST_F(TransportTest, PerCallTimeOutsAreHonoured)
{
    // The delay of 400 ms lies between the two limits under test: the default of 150 ms runs out
    // first, while the longer one has ample time. The same route therefore fails once and then
    // succeeds.
    service().on("POST", "/v1/ia", FakeAnswer::json(QJsonObject { { "ok", true } }).after(400ms));
    const auto failure = requestFailureOf(http().send(ApiRequest::post(apiPath({ u"ia" }))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->kind(), Kind::ReceiveTimeout);
    // The AI options wait 300 s (3 s at this scale) for the answer.
    const ApiResponse response
        = waitForTask(http().send(ApiRequest::post(apiPath({ u"ia" })).withOptions(CallOptions::ai())));
    EXPECT_TRUE(response.json.toObject().value("ok").toBool());
}

TEST_F(TransportTest, SessionHeadersAndDeviceKeyOnEveryMainRequest)
{
    service().on("GET", "/v1/eco", FakeAnswer::json(QJsonObject {}));
    // Seeded in the platform store before the client is first read, so the client has to load the
    // session itself.
    secureStore().values.insert(SecureKeys::authToken, "tok-123");
    secureStore().values.insert(SecureKeys::tenantId, "7");
    secureStore().values.insert(SecureKeys::unitId, "all");
    // Two requests at once share the first device key load.
    waitForTask([](HttpClient& http) -> QCoro::Task<> {
        // Both tasks start when they are created, so the second request is under way before the
        // first is awaited. Awaiting the first before creating the second would run them one after
        // the other and miss the shared load.
        auto first = http.send(ApiRequest::get(apiPath({ u"eco" })));
        auto second = http.send(ApiRequest::get(apiPath({ u"eco" })));
        co_await std::move(first);
        co_await std::move(second);
    }(http()));
    ASSERT_EQ(service().requests().size(), 2u);
    // The first request's key is the reference for the loop below. Had each request generated its
    // own key, the second would not match.
    const QByteArray deviceKey = service().requests()[0].header("X-Device-Key");
    EXPECT_EQ(deviceKey.size(), 24);
    EXPECT_TRUE(deviceKey.endsWith("=="));
    // The key that was sent is also the one that was stored, so a later run can send it again.
    EXPECT_EQ(secureStore().values.value(SecureKeys::deviceKey).toUtf8(), deviceKey);
    for (const RecordedRequest& request : service().requests()) {
        EXPECT_EQ(request.header("Authorization"), "Bearer tok-123");
        EXPECT_EQ(request.header("X-Tenant-ID"), "7");
        EXPECT_EQ(request.header("X-Unit-ID"), "all");
        EXPECT_EQ(request.header("X-Device-Key"), deviceKey);
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("X-Client-Platform"), "windows");
    }
}

TEST_F(TransportTest, WithoutSessionOnlyTheDeviceKeyIsAdded)
{
    service().on("GET", "/v1/eco", FakeAnswer::json(QJsonObject {}));
    waitForTask(http().send(ApiRequest::get(apiPath({ u"eco" }))));
    // The finished call guarantees that a request was recorded, so the result can be dereferenced.
    const RecordedRequest request = *service().lastRequest();
    EXPECT_FALSE(request.hasHeader("Authorization"));
    EXPECT_FALSE(request.hasHeader("X-Tenant-ID"));
    EXPECT_FALSE(request.hasHeader("X-Unit-ID"));
    // The device key does not depend on a session: with an empty store it is generated on the way.
    EXPECT_EQ(request.header("X-Device-Key").size(), 24);
}

TEST_F(TransportTest, PublicAndPharmacyClientsCarryNoSession)
{
    service().on("GET", "/v1/public/surveys/{token}", FakeAnswer::json(QJsonObject {}));
    service().on("GET", "/v1/public/pharmacy/me", FakeAnswer::json(QJsonObject {}));
    // The session is stored on purpose: the absence of its headers then shows that the channel
    // leaves them out, not that there was nothing to send.
    secureStore().values.insert(SecureKeys::authToken, "tok-123");
    secureStore().values.insert(SecureKeys::tenantId, "7");

    waitForTask(http().send(ApiRequest::get(apiPath({ u"public", u"surveys", u"abc" })).asPublic()));
    waitForTask(http().send(ApiRequest::get(apiPath({ u"public", u"pharmacy", u"me" })).asPharmacy("farm-9")));
    // An empty pharmacy token must leave the Authorization header out altogether, not send "Bearer
    // " with nothing after it.
    waitForTask(http().send(ApiRequest::get(apiPath({ u"public", u"pharmacy", u"me" })).asPharmacy(QString())));

    ASSERT_EQ(service().requests().size(), 3u);
    for (const RecordedRequest& request : service().requests()) {
        EXPECT_EQ(request.header("Accept"), "application/json");
        // Authorization is not in this list because it differs between the three requests; it is
        // checked for each one below.
        for (const QByteArray name : { "X-Tenant-ID", "X-Unit-ID", "X-Device-Key", "X-Client-Platform" })
            EXPECT_FALSE(request.hasHeader(name)) << name.constData();
    }
    EXPECT_FALSE(service().requests()[0].hasHeader("Authorization"));
    EXPECT_EQ(service().requests()[1].header("Authorization"), "Bearer farm-9");
    EXPECT_FALSE(service().requests()[2].hasHeader("Authorization"));
    // None of the three calls is in the call log, which so far has recorded requests of the main
    // channel.
    EXPECT_TRUE(scope().read(apiCallLogProvider).isEmpty());
}

TEST_F(TransportTest, PublicAndPharmacyCallsGiveUpOnASilentService)
{
    service().on("GET", "/v1/public/surveys/{token}", FakeAnswer::hanging());
    service().on("GET", "/v1/public/pharmacy/me", FakeAnswer::hanging());
    const struct
    {
        const char* name;
        ApiRequest request;
    } cases[] = {
        { "public", ApiRequest::get(apiPath({ u"public", u"surveys", u"abc" })).asPublic() },
        { "pharmacy", ApiRequest::get(apiPath({ u"public", u"pharmacy", u"me" })).asPharmacy("farm-9") },
    };
    // Neither request sets options, so the limit that ends them has to come from the channel's own
    // defaults.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto failure = requestFailureOf(http().send(c.request));
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->kind(), Kind::ReceiveTimeout);
    }
}

TEST_F(TransportTest, PathValuesStayOneSegment)
{
    service().on("GET", "/v1/patients/{id}/notes/{note}", FakeAnswer::json(QJsonObject {}));
    // Each value holds something an address could read differently: separators, a query and a
    // fragment, an escape that must itself be escaped, or outer spaces that must survive. Three
    // dots are an ordinary name, unlike the one or two dots refused further down.
    const QStringList values { "../admin", "a/b", "x?y=1#z", "%2F", "...", " 7 " };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        service().clearRequests();
        EXPECT_FALSE(errorOf(http().send(ApiRequest::get(apiPath({ u"patients", value, u"notes", value })))));
        ASSERT_TRUE(service().lastRequest());
        const RecordedRequest request = *service().lastRequest();
        // The service decodes the path, so getting the exact value back shows that it was encoded
        // once, neither left raw nor encoded twice.
        EXPECT_EQ(request.params.value("id"), value);
        EXPECT_EQ(request.params.value("note"), value);
        // The five slashes stand before v1, patients, the value, notes and the value again. An
        // unescaped slash, as in "a/b", would raise the count.
        EXPECT_EQ(request.rawPath.count('/'), 5) << request.rawPath.constData();
        EXPECT_TRUE(request.query.isEmpty());
    }
    // A bare dot segment would be dropped on the way, an empty or blank one would name another resource:
    // such a request never leaves, wherever the value stands in the path.
    service().on("GET", "/v1/patients", FakeAnswer::json(QJsonObject {}));
    // Blank includes tabs and the no-break space, not just ordinary spaces. The list route
    // registered above would answer a request that had lost its last segment, so such a slip would
    // show up as a success.
    const QStringList refused { ".", "..", "", "  ", "\t", QStringLiteral("\u00A0") };
    for (const QString& value : refused) {
        // The value stands in the middle, at the end and alone, because a dropped segment does
        // different things to the address in each place.
        for (const QString& path :
            { apiPath({ u"patients", value, u"notes" }), apiPath({ u"patients", value }), apiPath({ value }) }) {
            SCOPED_TRACE(QString(value + QStringLiteral(" in ") + path).toStdString());
            service().clearRequests();
            const auto failure = requestFailureOf(http().send(ApiRequest::get(path)));
            ASSERT_TRUE(failure);
            // Neither a status nor a network kind fits, since the path is refused before sending.
            // The service's empty record on the next line confirms it.
            EXPECT_EQ(failure->kind(), Kind::Other);
            EXPECT_TRUE(service().requests().empty());
        }
    }
}

TEST_F(TransportTest, PlainHttpOriginOutsideLoopbackIsRefused)
{
    useOrigin(QUrl(QStringLiteral("http://api.oravela.example")));
    // The exception comes from building the client, before there is any request, so a wrong
    // configuration shows at the first use of the provider.
    EXPECT_THROW(scope().read(httpClientProvider), std::invalid_argument);
}

TEST_F(TransportTest, HttpsAndLoopbackOriginsAreAccepted)
{
    useOrigin(QUrl(QStringLiteral("https://api.oravela.example")));
    // Building the client is the whole check here; no request goes to that host.
    EXPECT_EQ(scope().read(httpClientProvider).origin().host(), QStringLiteral("api.oravela.example"));
}

// Real time-outs: two hundred requests queue behind the client's few connections per host.
class ConcurrencyTest : public ServiceTest
{
protected:
    // The returned task is dropped: the frame lives until the request ends.
    static QCoro::Task<> fetchItem(ApiCaller api, QString path, int* finished, QSet<QString>* seen)
    {
        // The request is a named local, so it stays in the coroutine's frame while the call is
        // suspended. The caller and the path are copied in as parameters, but finished and seen
        // point to the test's locals, which must outlive the task.
        const ApiRequest request = ApiRequest::get(path);
        const ApiResponse response = co_await api.send(request);
        seen->insert(response.json.toObject().value("id").toString());
        // Counted after the id is stored, so the set is complete once the count reaches its
        // target. A failed request throws before this line and is not counted.
        ++*finished;
    }
};

TEST_F(ConcurrencyTest, TwoHundredConcurrentRequestsAllComplete)
{
    // Answers with the id from the request's own path, so an answer delivered to the wrong call
    // would show as a repeated or absent id.
    service().on("GET", "/v1/itens/{id}", [](const RecordedRequest& request) {
        return FakeAnswer::json(QJsonObject { { "id", request.params.value("id") } });
    });
    const int count = 200;
    int done = 0;
    QSet<QString> ids;
    for (int i = 0; i < count; ++i)
        fetchItem(ApiCaller(scope().read(httpClientProvider)), apiPath({ u"itens", QString::number(i) }), &done, &ids);
    // The tasks were dropped, so an exception in one of them does not surface here; it shows as a
    // count that stays below 200 until the wait runs out.
    ASSERT_TRUE(waitUntil([&] { return done == count; }, 20s));
    // A set ignores repeats, so 200 entries mean 200 different answers and not just 200 finished
    // calls.
    EXPECT_EQ(ids.size(), count);
}

TEST_F(TransportTest, ARequestEndsWithItsOwner)
{
    service().on("GET", "/v1/lento", FakeAnswer::hanging());
    service().on("GET", "/v1/ok", FakeAnswer::json(QJsonObject { { "ok", true } }));
    auto owner = std::make_unique<QObject>();
    std::optional<RequestFailure::Kind> ended;
    // Runs the call in the background and notes how it ended. The coroutine reaches the captured
    // variable through the lambda object, so the lambda needs a name and must live as long as the
    // tasks it started.
    const auto watch = [&ended](QCoro::Task<QJsonObject> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const RequestFailure& failure) {
            ended = failure.kind();
        }
    };
    {
        // Requests started inside this block belong to the owner. The guard itself goes away at
        // once, while the hanging request continues.
        const RequestOwnerGuard guard(owner.get());
        watch(api().fetchObject(ApiRequest::get(QStringLiteral("/v1/lento"))));
    }
    // Requests sent after the guard belong to nobody.
    const QJsonObject unowned = waitForTask(api().fetchObject(ApiRequest::get(QStringLiteral("/v1/ok"))));
    EXPECT_TRUE(unowned.value("ok").toBool());
    // The first request is still open after the guard has gone and another call has finished: what
    // ends it is the owner's destruction, not the end of the block.
    EXPECT_FALSE(ended);

    owner.reset();
    ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }, 1s)) << "not left to its time-out";
    // The scaled limit of 150 ms would also end the request within the 1 s allowed above, but as
    // ReceiveTimeout. The kind is what proves that the owner's end did it.
    EXPECT_EQ(*ended, RequestFailure::Kind::Cancelled);

    // An owner gone before the answer, even before the request left.
    auto gone = std::make_unique<QObject>();
    // Cleared so that the Cancelled of the first half cannot satisfy the second wait.
    ended.reset();
    {
        const RequestOwnerGuard guard(gone.get());
        QCoro::Task<QJsonObject> task = api().fetchObject(ApiRequest::get(QStringLiteral("/v1/lento")));
        // The event loop has not run since the call was made, so the owner goes while the request
        // is still being prepared. The task is watched only afterwards and must still deliver the
        // failure.
        gone.reset();
        watch(std::move(task));
    }
    ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }, 1s));
    EXPECT_EQ(*ended, RequestFailure::Kind::Cancelled);
}

namespace {

// Qt's complaints about a reply while a test runs: a failure reported twice, a read of a closed reply.
class ReplyWarnings
{
public:
    // The handler is process-wide, so the previous one is kept here and put back by the
    // destructor.
    ReplyWarnings() { m_previous = qInstallMessageHandler(&ReplyWarnings::keep); }
    ~ReplyWarnings() { qInstallMessageHandler(m_previous); }
    Q_DISABLE_COPY_MOVE(ReplyWarnings)

    static QStringList taken()
    {
        // Messages can come from any thread, the network thread included, so the list is read and
        // written under the lock. The exchange empties it in the same step, and the next test
        // starts with none.
        const QMutexLocker lock(&mutex());
        return std::exchange(list(), {});
    }

private:
    static QMutex& mutex()
    {
        static QMutex guard;
        return guard;
    }
    static QStringList& list()
    {
        static QStringList warnings;
        return warnings;
    }
    // Static, because Qt takes a plain function pointer as its handler; that is also why the list
    // and its mutex are static. Messages that do not match are dropped while the handler is
    // installed, not passed to the previous one.
    static void keep(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type != QtWarningMsg || !(text.contains(u"QNetworkReply") || text.contains(u"QIODevice")))
            return;
        const QMutexLocker lock(&mutex());
        list().append(text);
    }

    QtMessageHandler m_previous = nullptr;
};

} // namespace

// A request whose answer had begun when it was aborted ends once, as cancelled, and nothing reads the
// closed reply.
TEST_F(TransportTest, AnAbortedAnswerIsNeitherReadNorFailedTwice)
{
    service().on("GET", "/v1/devagar", FakeAnswer::json(QJsonObject { { "texto", QString(400, u'x') } }));
    const ReplyWarnings warnings;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // Slows the answer down so that there is time to abort between its head and the end of its
        // body. It is set again for each round.
        service().injectFault("GET", "/v1/devagar", FakeFault { FakeFault::Kind::trickle, 30ms });
        auto owner = std::make_unique<QObject>();
        std::optional<RequestFailure::Kind> ended;
        const auto watch = [&ended](QCoro::Task<QJsonObject> task) -> QCoro::Task<> {
            try {
                co_await std::move(task);
            } catch (const RequestFailure& failure) {
                ended = failure.kind();
            }
        };
        {
            const RequestOwnerGuard guard(owner.get());
            // Without limits of its own the call cannot run out during the slow answer, which
            // leaves the owner's end as the reason for stopping.
            watch(api().fetchObject(ApiRequest::get(QStringLiteral("/v1/devagar")).withOptions(CallOptions::none())));
        }
        // The head has arrived; the body is still coming.
        QNetworkReply* reply = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // The reply is not handed out by the client, but it is a child object of it and can be
            // found there. It is looked up on every turn because it may not exist yet.
            const QList<QNetworkReply*> replies = http().findChildren<QNetworkReply*>();
            reply = replies.isEmpty() ? nullptr : replies.first();
            // Qt sets this attribute once the status line has been read, so a valid value means
            // that the answer has begun.
            return reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        }));
        // If the call had already finished, destroying the owner would abort nothing and the round
        // would prove nothing.
        ASSERT_FALSE(ended);
        owner.reset();
        ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }, 2s));
        EXPECT_EQ(*ended, Kind::Cancelled);
        // Whatever was still on its way to the aborted reply has arrived.
        waitUntil([] { return false; }, 100ms);
    }
    // Checked once after the rounds, so a complaint from any of the three fails the test.
    EXPECT_EQ(ReplyWarnings::taken(), QStringList());
}

// A client that goes away after a reply's failure was told but before its finish came (on a busy machine the
// two arrive on separate turns) ends the reply once: its caller is told, and no second failure is reported.
TEST_F(TransportTest, AClientGoneBetweenAFailureAndItsFinishEndsTheReplyOnce)
{
    service().on("GET", "/v1/cortado", FakeAnswer::dropped());
    const ReplyWarnings warnings;
    // A client of the test's own, because the test has to destroy it at a chosen moment. It gets
    // no secure storage.
    auto client = std::make_unique<HttpClient>(service().origin(), timeoutScale());
    std::optional<Kind> ended;
    const auto watch = [&ended](QCoro::Task<ApiResponse> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const RequestFailure& failure) {
            ended = failure.kind();
        }
    };
    watch(client->send(ApiRequest::get(QStringLiteral("/v1/cortado"))));
    // Looked up right after the call: send runs up to its first suspension before returning, and
    // by then the reply must exist.
    auto* reply = client->findChild<QNetworkReply*>();
    ASSERT_NE(reply, nullptr);
    // The reply is also the connection's context, so the handler is disconnected when the reply is
    // destroyed.
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [&client, reply] {
        // Its finish held back: the client goes first.
        QCoreApplication::removePostedEvents(reply, QEvent::MetaCall);
        // The client is destroyed on a later turn, since doing it here would delete the reply in
        // the middle of its own signal. The call is queued on the application object, which
        // outlives both.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&client] { client.reset(); }, Qt::QueuedConnection);
    });
    ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }));
    // The failure that was told first wins: the caller gets ConnectionError, not the Cancelled
    // that destroying the client might suggest.
    EXPECT_EQ(*ended, Kind::ConnectionError);
    EXPECT_EQ(ReplyWarnings::taken(), QStringList());
}

// A reply the program ends (its owner gone, a time-out) while its answer, a refusal, is already on its way from
// the network thread ends once, as cancelled: the refusal arriving afterwards is not reported a second time.
TEST_F(TransportTest, AReplyEndedWhileItsRefusalIsOnTheWayEndsOnce)
{
    // A 422 is reported by Qt as an error on the reply, so after the head there is still a failure
    // to come, besides the finish.
    service().on("POST", "/v1/recusado", FakeAnswer::json(messageMap(QStringLiteral("Caixa fechado.")), 422));
    const ReplyWarnings warnings;
    auto client = std::make_unique<HttpClient>(service().origin(), timeoutScale());
    std::optional<Kind> ended;
    const auto watch = [&ended](QCoro::Task<ApiResponse> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
        } catch (const RequestFailure& failure) {
            ended = failure.kind();
        }
    };
    watch(client->send(ApiRequest::post(QStringLiteral("/v1/recusado"))));
    auto* reply = client->findChild<QNetworkReply*>();
    ASSERT_NE(reply, nullptr);
    // The head has come: the refusal and the finish follow on the network thread's next posts.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply] { abortReply(reply); });
    ASSERT_TRUE(waitUntil([&] { return ended.has_value(); }));
    // The abort comes before the refusal is handled, so the call ends as Cancelled and not as
    // BadResponse with status 422.
    EXPECT_EQ(*ended, Kind::Cancelled);
    // Whatever was still on its way to the ended reply has arrived.
    waitUntil([] { return false; }, 200ms);
    // Read after the extra wait, because a second report would come once the caller had already
    // been told.
    EXPECT_EQ(ReplyWarnings::taken(), QStringList());
}
