// Writes over a connection that misbehaves: each is sent once by the transport, carries an idempotency key
// the service honours, and a write whose answer is lost, cut, unreadable or too slow reads as "could not
// confirm", never as a plain failure.

#include "core/api/api_caller.h"
#include "core/api/error_texts.h"
#include "core/api/request_failure.h"
#include "core/api/write_action.h"

#include "api_test_helpers.h"
#include "lost_answers.h"
#include "service_fixture.h"
#include "stalled_listener.h"
#include "wait_for.h"

#include <QJsonArray>
#include <qcoro/qcorotimer.h>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Fixture for the write tests. A test goes through http(), which sends without reading the body as
// an object, or through api(), which also does that and so fails on a spoiled body. GoogleTest
// builds a new fixture for each test, so m_created starts at 0 each time.
class WriteSafetyTest : public ServiceTest
{
protected:
    // The faults' waits depend on this scale: a late answer of 600 ms outlasts both limits, but at
    // 0.1 they would be 1.5 s and 4.5 s and the same answer would arrive in time.
    double timeoutScale() const override { return 0.01; } // 15 s → 150 ms, the 45 s answer limit → 450 ms

    HttpClient& http() { return scope().read(httpClientProvider); }
    ApiCaller api() { return ApiCaller(http()); }

    // A create route that counts the records it made and answers the new one.
    void serveCreates()
    {
        // The count moves before the answer is built, so a fault that spoils the answer after the
        // work still leaves its trace in m_created. The new count doubles as the id: the first
        // record answers id 1, the second id 2.
        service().on("POST", "/v1/patients", [this](const RecordedRequest&) {
            ++m_created;
            return FakeAnswer::json(
                QJsonObject { { "patient", QJsonObject { { "id", m_created }, { "full_name", "Ana Souza" } } } }, 201);
        });
    }
    static ApiRequest createPatient()
    {
        return ApiRequest::post(apiPath({ u"patients" })).withBody(QJsonObject { { "full_name", "Ana Souza" } });
    }

    int m_created = 0;
};

// A save as dialogs write one: a read, a write after its answer, then a write after a timer's wait.
QCoro::Task<> readThenWrite(HttpClient& http)
{
    auto read = http.send(ApiRequest::get(apiPath({ u"eco" })));
    co_await std::move(read);
    // Resumed by the read's answer, this write still belongs to the action under which the read
    // was sent, so its key repeats when that action is tried again.
    auto afterAnswer = http.send(ApiRequest::post(apiPath({ u"eco" })));
    co_await std::move(afterAnswer);
    // The timer ends the link to the action: here the coroutine is resumed by something other than
    // an answer, so the write after it gets a new key on each run, even under the same action.
    co_await QCoro::sleepFor(1ms);
    auto afterTimer = http.send(ApiRequest::post(apiPath({ u"eco" })));
    co_await std::move(afterTimer);
}

} // namespace

TEST_F(WriteSafetyTest, AWriteWhoseAnswerIsSpoiledIsDoneOnceAndReadsAsUnconfirmed)
{
    struct Case
    {
        const char* name;
        FakeFault fault;
    };
    // Each row spoils the answer after the handler has run, which is why all of them must end in
    // one more record and an unknown outcome.
    const Case cases[] = {
        { "connection closed after the work", { FakeFault::Kind::dropAfterWork } },
        { "body cut on the way", { FakeFault::Kind::cutBody } },
        { "JSON cut in half", { FakeFault::Kind::truncatedJson } },
        { "answer after the time-out", { FakeFault::Kind::late, 600ms } },
        { "answer trickling past the answer limit", { FakeFault::Kind::trickle, 40ms } },
    };
    serveCreates();
    // A kept-alive connection first: the transport would resend on it.
    service().on("GET", "/v1/ping", FakeAnswer::json(QJsonObject {}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waitForTask(http().send(ApiRequest::get(apiPath({ u"ping" }))));
        // Cleared after the ping and before the write, so the size check below sees this case's
        // POST alone, not those of earlier rows.
        service().clearRequests();
        const int before = m_created;
        service().injectFault("POST", "/v1/patients", c.fault);
        const std::exception_ptr error = errorOf(api().fetchObject(createPatient()));
        ASSERT_TRUE(error);
        EXPECT_TRUE(isOutcomeUnknown(error));
        EXPECT_EQ(service().requestsTo("POST", "/v1/patients").size(), 1u);
        EXPECT_EQ(m_created, before + 1);
    }
}

// The transport sends a request again by itself when a kept connection closes before its answer, and which of
// its paths it takes depends on timing; a write's body refuses the second send, so one lost answer stays one,
// whatever the verb, the connection or the body, and only the sender's own retry meets the stored answer.
TEST_F(WriteSafetyTest, AWriteWhoseAnswerIsLostOnceIsOneUnknownOutcomeOnAnyConnection)
{
    int runs = 0;
    service().on("GET", "/v1/ping", FakeAnswer::json(QJsonObject {}));
    // Takes any verb and answers the number of the run that produced it, so the answer itself
    // tells a replay from a second execution. The handler refers to the local counter, so it must
    // not be called once the test body has ended.
    service().on("*", "/v1/things/{id}", [&runs](const RecordedRequest&) {
        ++runs;
        return FakeAnswer::json(QJsonObject { { "run", runs } });
    });
    const HttpVerb verbs[] = { HttpVerb::Post, HttpVerb::Put, HttpVerb::Patch, HttpVerb::Delete };
    int sent = 0;
    for (const HttpVerb verb : verbs) {
        for (const bool kept : { false, true }) {
            for (const bool withBody : { false, true }) {
                // Rounds: the timing of each picks the transport's path.
                for (int round = 0; round < 10; ++round) {
                    SCOPED_TRACE(testing::Message() << verbName(verb).constData() << (kept ? " kept" : " fresh")
                                                    << (withBody ? " with a body" : " without one") << " #" << round);
                    if (kept)
                        waitForTask(http().send(ApiRequest::get(apiPath({ u"ping" }))));
                    // A new id in each of the 160 rounds (4 verbs, 2 connections, 2 bodies, 10
                    // repeats) gives each its own path and key, such as /v1/things/1 with chave-1,
                    // so no round can meet an answer stored for an earlier one.
                    const QString id = QString::number(++sent);
                    const QString path = QStringLiteral("/v1/things/") + id;
                    service().clearRequests();
                    service().injectFault(verbName(verb), path, { FakeFault::Kind::dropAfterWork });
                    ApiRequest request = ApiRequest::get(apiPath({ u"things", id }));
                    request.verb = verb;
                    if (withBody)
                        request.withBody(QJsonObject { { "round", round } });
                    // The key is fixed on the request because the request is sent twice; with a
                    // key drawn for each send, the retry would count as a new write and run the
                    // handler again.
                    request.setHeader(idempotencyKeyHeader, "chave-" + id.toLatin1());
                    const int before = runs;
                    ASSERT_TRUE(isOutcomeUnknown(errorOf(api().fetchObject(request))));
                    EXPECT_EQ(service().requestsTo(verbName(verb), path).size(), 1u);
                    // In the very first round runs has gone from 0 to 1 and that answer was lost,
                    // so the retry must read run 1. A handler that ran again would answer 2.
                    const QJsonObject retried = waitForTask(api().fetchObject(request));
                    EXPECT_EQ(retried.value("run").toInt(), before + 1) << "the retry met the stored answer";
                    EXPECT_EQ(runs, before + 1);
                }
            }
        }
    }
}

TEST_F(WriteSafetyTest, TheSameKeyGetsTheFirstAnswerAndCreatesNothingMore)
{
    serveCreates();
    service().injectFault("POST", "/v1/patients", { FakeFault::Kind::dropAfterWork });
    ApiRequest request = createPatient();
    request.setHeader(idempotencyKeyHeader, "chave-1");
    EXPECT_TRUE(isOutcomeUnknown(errorOf(api().fetchObject(request))));

    const QJsonObject again = waitForTask(api().fetchObject(request));
    EXPECT_EQ(again.value("patient").toObject().value("id").toInt(), 1);
    EXPECT_EQ(m_created, 1);

    // Just the key changes, the body is the same, so a second record with id 2 shows that the key
    // and not the content decides what counts as a repeat.
    request.setHeader(idempotencyKeyHeader, "chave-2");
    EXPECT_EQ(waitForTask(api().fetchObject(request)).value("patient").toObject().value("id").toInt(), 2);
}

TEST_F(WriteSafetyTest, AFailedWriteIsNotRememberedUnderItsKey)
{
    int calls = 0;
    // Refuses the first call and accepts the second. Had the service stored the 422 under the key,
    // the retry would get it back and calls would stay at 1.
    service().on("POST", "/v1/patients", [&calls](const RecordedRequest&) {
        ++calls;
        return calls == 1 ? FakeAnswer::json(QJsonObject { { "message", "CPF inválido." } }, 422)
                          : FakeAnswer::json(QJsonObject { { "patient", QJsonObject { { "id", 9 } } } }, 201);
    });
    ApiRequest request = createPatient();
    request.setHeader(idempotencyKeyHeader, "chave-3");
    EXPECT_FALSE(isOutcomeUnknown(errorOf(api().fetchObject(request))));
    EXPECT_EQ(waitForTask(api().fetchObject(request)).value("patient").toObject().value("id").toInt(), 9);
    EXPECT_EQ(calls, 2);
}

TEST_F(WriteSafetyTest, ReadsAndWritesThatNeverLeftAreDefiniteFailures)
{
    service().on("GET", "/v1/patients", FakeAnswer::json(QJsonObject { { "patients", QJsonArray {} } }));
    // A few times: the transport may send a read again by itself, which is harmless.
    service().injectFault("GET", "/v1/patients", { FakeFault::Kind::dropAfterWork }, 3);
    const std::exception_ptr read = errorOf(api().fetchObject(ApiRequest::get(apiPath({ u"patients" }))));
    ASSERT_TRUE(read);
    // The same fault makes a write's outcome unknown; for a read it is a plain connection failure,
    // since there is no change to confirm.
    EXPECT_FALSE(isOutcomeUnknown(read));
    EXPECT_EQ(messageFromError(read), ErrorTexts::connectionFailed);

    ApiRequest refused = createPatient();
    refused.channel = ApiChannel::Presigned;
    // Nothing listens on this port, so the connection is refused before any part of the write
    // leaves, and the failure is definite even though this is a POST.
    refused.absoluteUrl = QUrl(QStringLiteral("http://127.0.0.1:%1/v1/patients").arg(StalledListener::closedPort()));
    const std::exception_ptr write = errorOf(http().send(refused));
    EXPECT_FALSE(isOutcomeUnknown(write));
    EXPECT_EQ(messageFromError(write), ErrorTexts::connectionFailed);
}

TEST_F(WriteSafetyTest, AWriteAnsweredInTheWrongShapeIsUnconfirmed)
{
    // Status 200 with a body that is not JSON: the write may have been done, so it is unconfirmed,
    // while the same answer to a read is reported as unreadable.
    service().on("POST", "/v1/patients", FakeAnswer::text("<html>proxy</html>", 200, "text/html"));
    service().on("GET", "/v1/patients", FakeAnswer::text("<html>proxy</html>", 200, "text/html"));
    EXPECT_TRUE(isOutcomeUnknown(errorOf(api().fetchObject(createPatient()))));
    const std::exception_ptr read = errorOf(api().fetchObject(ApiRequest::get(apiPath({ u"patients" }))));
    EXPECT_FALSE(isOutcomeUnknown(read));
    EXPECT_EQ(messageFromError(read), ErrorTexts::unreadableAnswer);
}

TEST_F(WriteSafetyTest, EveryWriteCarriesAKeyAndReadsNone)
{
    service().on("*", "/v1/eco", FakeAnswer::json(QJsonObject {}));
    const HttpVerb verbs[] = { HttpVerb::Get, HttpVerb::Post, HttpVerb::Put, HttpVerb::Patch, HttpVerb::Delete };
    for (const HttpVerb verb : verbs) {
        ApiRequest request = ApiRequest::get(apiPath({ u"eco" }));
        request.verb = verb;
        waitForTask(http().send(request));
    }
    const std::vector<RecordedRequest>& sent = service().requests();
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_FALSE(sent[0].hasHeader("Idempotency-Key"));
    QSet<QByteArray> keys;
    for (std::size_t i = 1; i < sent.size(); ++i) {
        SCOPED_TRACE(sent[i].method.toStdString());
        EXPECT_FALSE(sent[i].header("Idempotency-Key").isEmpty());
        keys.insert(sent[i].header("Idempotency-Key"));
        // A write without a body still says so, since it travels with an empty one.
        EXPECT_TRUE(sent[i].body.isEmpty());
    }
    EXPECT_EQ(keys.size(), 4);
}

TEST_F(WriteSafetyTest, AnActionKeepsItsKeysAcrossRetriesUntilRenewed)
{
    service().on("*", "/v1/*", FakeAnswer::json(QJsonObject {}, 500));
    const auto keysOf = [this](const WriteAction& action) {
        service().clearRequests();
        {
            // The guard covers both the creation and the awaiting of the four writes; they pick up
            // the action from it, with no argument passed to send().
            const WriteActionGuard guard(action);
            // Two identical creates are still two writes: within one action they need different
            // keys, or the service would answer the second with the first one's record.
            auto first = http().send(createPatient());
            auto second = http().send(createPatient());
            auto update = http().send(
                ApiRequest::put(apiPath({ u"patients", u"1" })).withBody(QJsonObject { { "status", "Ativo" } }));
            auto changed = http().send(
                ApiRequest::put(apiPath({ u"patients", u"1" })).withBody(QJsonObject { { "status", "Inativo" } }));
            errorOf(std::move(first));
            errorOf(std::move(second));
            errorOf(std::move(update));
            errorOf(std::move(changed));
        }
        QList<QByteArray> keys;
        for (const RecordedRequest& request : service().requests())
            keys.append(request.header("Idempotency-Key"));
        return keys;
    };
    WriteAction action;
    const QList<QByteArray> first = keysOf(action);
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(QSet<QByteArray>(first.begin(), first.end()).size(), 4);
    // Lists are compared, so each write must get its own key back in the same order, not just some
    // key of the same set.
    EXPECT_EQ(keysOf(action), first);
    action.renew();
    const QList<QByteArray> renewed = keysOf(action);
    for (const QByteArray& key : renewed)
        EXPECT_FALSE(first.contains(key));
    // Without an action each write draws its own key.
    service().clearRequests();
    errorOf(http().send(createPatient()));
    EXPECT_FALSE(first.contains(service().requests().front().header("Idempotency-Key")));
}

TEST_F(WriteSafetyTest, WritesSentAfterAnAnswerBelongToTheTryThatSentTheRequest)
{
    service().on("*", "/v1/eco", FakeAnswer::json(QJsonObject {}));
    const auto keysOf = [this](const WriteAction& action) {
        service().clearRequests();
        std::optional<QCoro::Task<>> save;
        {
            const WriteActionGuard guard(action);
            // QCoro tasks start at once, so the coroutine runs up to its first wait while the
            // guard is alive and goes on in waitForTask, after the guard has ended. The write
            // after the answer must therefore get its action through the read already sent. For
            // the same reason save is declared outside the guard's block.
            save.emplace(readThenWrite(http()));
        }
        waitForTask(std::move(*save));
        return idempotencyKeys(service().requestsTo("POST", "/v1/eco"));
    };
    WriteAction action;
    const QList<QByteArray> first = keysOf(action);
    ASSERT_EQ(first.size(), 2);
    const QList<QByteArray> retried = keysOf(action);
    ASSERT_EQ(retried.size(), 2);
    EXPECT_EQ(retried.front(), first.front()) << "the write after the answer is the same write";
    EXPECT_NE(retried.back(), first.back()) << "a write after another wait is a write of its own";
    action.renew();
    EXPECT_NE(keysOf(action).front(), first.front());
    // Once the try is over, a write sent outside it draws its own key again.
    service().clearRequests();
    waitForTask(http().send(ApiRequest::post(apiPath({ u"eco" }))));
    EXPECT_FALSE(first.contains(service().requestsTo("POST", "/v1/eco").front().header("Idempotency-Key")));
}
