// The failure phase of the main client: the legal-acceptance prompt shared by concurrent requests and
// their retries, and the access-restriction state.

#include "core/api/access_restricted_notifier.h"
#include "core/api/api_call_log.h"
#include "core/api/api_caller.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/file/file_api.h"
#include "core/api/session_interceptors.h"

#include "api_test_helpers.h"
#include "lost_answers.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QSignalSpy>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The code tells this refusal from other 403 answers, such as the "access_restricted" ones further
// down. The message is what a request reports when the prompt is declined.
const QJsonObject legalRequired { { "code", "legal_acceptance_required" },
    { "message", "Aceite os termos para continuar." } };

// A service that demands acceptance until the user accepts, and a prompt the test controls.
class LegalAcceptanceTest : public ServiceTest
{
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        // Token and tenant are stored before a test sends anything, so the requests go out as
        // those of a signed-in user.
        secureStore().values.insert(SecureKeys::authToken, "tok-1");
        secureStore().values.insert(SecureKeys::tenantId, "3");
        // Replaces the default prompt, which answers false at once, with one that the test can
        // count, delay and answer.
        scope().overrideWith(legalAcceptancePromptProvider, [this](ProviderScope&) {
            return std::make_unique<LegalAcceptancePrompt>([this]() -> QCoro::Task<bool> {
                // Counted before the wait, so a second prompt opened while the first is still on
                // screen would show up in the count.
                ++prompts;
                co_await QCoro::sleepFor(promptTime);
                // The service starts to accept only when the prompt closes. Until then each
                // request handled by untilAccepted() is refused, which gives concurrent requests
                // time to fail and wait for the same answer.
                accepted = answer;
                co_return answer;
            });
        });
    }

    FakeHandler untilAccepted(FakeAnswer whenAccepted = FakeAnswer::json(QJsonObject { { "ok", true } }))
    {
        // The flag is read anew for each request through the captured fixture, so one handler
        // refuses the first attempt and answers the retry.
        return [this, whenAccepted](
                   const RecordedRequest&) { return accepted ? whenAccepted : FakeAnswer::json(legalRequired, 403); };
    }

    ApiCaller api() { return ApiCaller(scope().read(httpClientProvider)); }
    FileApi& files() { return scope().read(fileApiProvider); }

    int prompts = 0;
    // What the simulated user will answer; it reaches "accepted" after promptTime has passed.
    bool answer = true;
    bool accepted = false;
    std::chrono::milliseconds promptTime { 50 };
};

// Sends all requests at once and notes one result for each. The caller and the requests are taken
// by value because they have to live in the coroutine's frame across its suspensions; the error
// list belongs to the test and has to outlive the task.
QCoro::Task<> sendAll(ApiCaller api, std::vector<ApiRequest> requests, std::vector<std::exception_ptr>* errors)
{
    std::vector<QCoro::Task<ApiResponse>> pending;
    // A QCoro task starts running when it is called, so every request is under way before the
    // first one is awaited. Awaiting inside this loop would send them one after another and no
    // prompt would be shared.
    for (ApiRequest& request : requests)
        pending.push_back(api.send(std::move(request)));
    // Awaited in the order of sending, not of completion, so errors[i] belongs to the i-th
    // request. A null entry means success, and catching here keeps one failure from hiding the
    // results of the others.
    for (auto& task : pending) {
        try {
            co_await std::move(task);
            errors->push_back(nullptr);
        } catch (...) {
            errors->push_back(std::current_exception());
        }
    }
}

} // namespace

TEST_F(LegalAcceptanceTest, ConcurrentFailuresShareOnePromptAndAreEachRetriedOnce)
{
    service().on("GET", "/v1/a/{n}", untilAccepted());
    std::vector<std::exception_ptr> errors;
    waitForTask(sendAll(api(),
        { ApiRequest::get(apiPath({ u"a", u"1" })), ApiRequest::get(apiPath({ u"a", u"2" })),
            ApiRequest::get(apiPath({ u"a", u"3" })) },
        &errors));
    EXPECT_EQ(prompts, 1);
    ASSERT_EQ(errors.size(), 3u);
    for (const auto& error : errors)
        EXPECT_FALSE(error);
    // Two requests per path: the refused one and its single retry after the shared prompt.
    for (const char* path : { "/v1/a/1", "/v1/a/2", "/v1/a/3" })
        EXPECT_EQ(service().requestsTo("GET", path).size(), 2u) << path;
    // Each retry logs its own call after the 403.
    const QStringList log = scope().read(apiCallLogProvider).entries();
    EXPECT_EQ(log.filter(QStringLiteral("→ 403")).size(), 3);
    EXPECT_EQ(log.filter(QStringLiteral("→ 200")).size(), 3);
}

TEST_F(LegalAcceptanceTest, DeclinedPromptFailsEveryWaitingRequestWithItsOwn403)
{
    // Also leaves "accepted" false, so a retry sent by mistake would be refused as well; the
    // request count at the end is what reveals it.
    answer = false;
    service().on("GET", "/v1/a/{n}", untilAccepted());
    std::vector<std::exception_ptr> errors;
    waitForTask(sendAll(
        api(), { ApiRequest::get(apiPath({ u"a", u"1" })), ApiRequest::get(apiPath({ u"a", u"2" })) }, &errors));
    EXPECT_EQ(prompts, 1);
    ASSERT_EQ(errors.size(), 2u);
    for (const auto& error : errors) {
        try {
            std::rethrow_exception(error);
        } catch (const RequestFailure& failure) {
            EXPECT_EQ(failure.status(), 403);
            EXPECT_EQ(failure.message(), QStringLiteral("Aceite os termos para continuar."));
        }
    }
    // One request per path, since a declined prompt allows no retry.
    EXPECT_EQ(service().requests().size(), 2u);
}

TEST_F(LegalAcceptanceTest, RequestSentBeforeAnAcceptanceIsRetriedWithoutPrompt)
{
    // Far shorter than the 300 ms of the slow answer below. The quick request is refused, the
    // prompt opens and is accepted after about 10 ms, and the slow 403 arrives when no prompt is
    // open any more.
    promptTime = 10ms;
    service().on("GET", "/v1/rapido", untilAccepted());
    // Answered after the prompt was accepted, but refused because it went out before.
    bool slowSeen = false;
    service().on("GET", "/v1/lento", [&slowSeen](const RecordedRequest&) {
        // Refuses by order of arrival instead of by "accepted", so the first request gets its 403
        // although the terms have been accepted by the time it is delivered.
        const bool first = !slowSeen;
        slowSeen = true;
        return first ? FakeAnswer::json(legalRequired, 403).after(300ms)
                     : FakeAnswer::json(QJsonObject { { "ok", true } });
    });
    std::vector<std::exception_ptr> errors;
    waitForTask(
        sendAll(api(), { ApiRequest::get(apiPath({ u"lento" })), ApiRequest::get(apiPath({ u"rapido" })) }, &errors));
    // The late 403 has to be recognised as older than the acceptance; otherwise it would open a
    // second prompt.
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(errors.at(0));
    EXPECT_FALSE(errors.at(1));
    EXPECT_EQ(service().requestsTo("GET", "/v1/lento").size(), 2u);
}

TEST_F(LegalAcceptanceTest, RetryThatFailsAgainIsNotRetriedAgain)
{
    // This service ignores the acceptance, so without a limit the client would prompt and retry
    // forever.
    service().on("GET", "/v1/sempre", FakeAnswer::json(legalRequired, 403));
    const auto failure = requestFailureOf(api().send(ApiRequest::get(apiPath({ u"sempre" }))));
    ASSERT_TRUE(failure);
    // The failure reports the retry, not the first attempt, and the mark in its extras is what
    // shows that it has had its second chance.
    EXPECT_TRUE(failure->request().extras.value(RequestExtras::legalRetry).toBool());
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(service().requests().size(), 2u);
}

TEST_F(LegalAcceptanceTest, MultipartRetrySendsAFreshForm)
{
    service().on("POST", "/v1/files/upload",
        untilAccepted(FakeAnswer::json(QJsonObject { { "file", QJsonObject { { "id", "f1" } } } })));
    const QString id
        = waitForTask(files().uploadStoredFileViaApi("%PDF-1.4 laudo", "laudo.pdf", "application/pdf", "patient"));
    EXPECT_EQ(id, QStringLiteral("f1"));
    const auto posts = service().requestsTo("POST", "/v1/files/upload");
    ASSERT_EQ(posts.size(), 2u);
    // Both posts have to carry the same two parts in the same order. A retry that reused a form
    // already read for the first attempt could arrive with missing or empty parts.
    for (const RecordedRequest& post : posts) {
        ASSERT_EQ(post.parts.size(), 2);
        EXPECT_EQ(post.parts[0].name, QStringLiteral("resource_type"));
        EXPECT_EQ(post.parts[0].body, "patient");
        EXPECT_EQ(post.parts[1].name, QStringLiteral("file"));
        EXPECT_EQ(post.parts[1].fileName, QStringLiteral("laudo.pdf"));
        EXPECT_EQ(post.parts[1].contentType, "application/pdf");
        EXPECT_EQ(post.parts[1].body, "%PDF-1.4 laudo");
    }
}

// The refusal stored nothing, yet the retry is the same user action: a second key would let a lost answer
// of the retry be stored twice.
TEST_F(LegalAcceptanceTest, AWriteRetriedAfterAcceptanceKeepsItsIdempotencyKey)
{
    service().on("POST", "/v1/notas", untilAccepted());
    waitForTask(api().send(ApiRequest::post(apiPath({ u"notas" })).withBody(QJsonObject { { "texto", "a" } })));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", "/v1/notas"));
    ASSERT_EQ(keys.size(), 2);
    // Two missing keys would also be equal, so the comparison below proves something only together
    // with this check.
    EXPECT_FALSE(keys[0].isEmpty());
    EXPECT_EQ(keys[0], keys[1]);
}

TEST_F(LegalAcceptanceTest, DefaultPromptAnswersFalse)
{
    // Calls the provider's own factory, because reading it through the scope would give the prompt
    // put in its place by SetUp().
    const std::unique_ptr<LegalAcceptancePrompt> fallback = legalAcceptancePromptProvider.factory()(scope());
    EXPECT_FALSE(waitForTask((*fallback)()));
}

TEST_F(LegalAcceptanceTest, ContextOfARequestWithoutToken)
{
    ApiRequest request;
    // The context is the Authorization header, a bar and the tenant. The bar stays when a part is
    // missing, so a lone "3" reads "|3" and can't be taken for a token.
    EXPECT_EQ(legalContext(request), QStringLiteral("|"));
    request.setHeader("X-Tenant-ID", "3");
    EXPECT_EQ(legalContext(request), QStringLiteral("|3"));
    request.setHeader("Authorization", "Bearer tok-1");
    EXPECT_EQ(legalContext(request), QStringLiteral("Bearer tok-1|3"));
}

// Derives from ServiceTest directly, so these tests run without the counted prompt and the stored
// token.
class AccessRestrictedTest : public ServiceTest
{
};

TEST_F(AccessRestrictedTest, SameRestrictionLeavesTheStateAloneAndANewMessageReplacesIt)
{
    int answerIndex = 0;
    // The field "n" marks which answer the state came from. The first two bodies differ in nothing
    // else, and the third brings a new message for the same reason.
    const QJsonObject bodies[] = {
        { { "code", "access_restricted" }, { "reason", "hours" }, { "message", "Fora do horário." }, { "n", 1 } },
        { { "code", "access_restricted" }, { "reason", "hours" }, { "message", "Fora do horário." }, { "n", 2 } },
        { { "code", "access_restricted" }, { "reason", "hours" }, { "message", "Acesso liberado às 8h." }, { "n", 3 } },
    };
    service().on(
        "GET", "/v1/agenda", [&](const RecordedRequest&) { return FakeAnswer::json(bodies[answerIndex], 403); });
    AccessRestrictedNotifier& restriction = scope().read(accessRestrictedProvider);
    QSignalSpy changes(&restriction, &Notifier::changed);
    const ApiCaller api(scope().read(httpClientProvider));
    // The handler reads this same variable, so it has to be the loop's counter. Each request is
    // finished before the next step, which keeps the answers in order.
    for (answerIndex = 0; answerIndex < 3; ++answerIndex)
        requestFailureOf(api.send(ApiRequest::get(apiPath({ u"agenda" }))));
    // The answers with n = 1 and n = 3 each change the state; the one with n = 2 repeats the
    // restriction and must not signal, or listeners would react to every refused request.
    EXPECT_EQ(changes.count(), 2);
    ASSERT_TRUE(restriction.value());
    EXPECT_EQ(restriction.value()->value("message").toString(), QStringLiteral("Acesso liberado às 8h."));
    EXPECT_EQ(restriction.value()->value("n").toInt(), 3);
}
