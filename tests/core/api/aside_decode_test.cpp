// A long answer decoded on a thread of its own while the UI thread goes on: the same answer as one decoded in
// place, the caller's work done meanwhile, and a client that goes away meanwhile ends the request as cancelled.

#include "core/api/api_caller.h"
#include "core/api/http_client.h"
#include "core/api/request_failure.h"

#include "service_fixture.h"
#include "wait_for.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThread>

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <numeric>
#include <stdexcept>
#include <thread>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Some 350 KB of entries for `count` 3,000: well past what is decoded in place.
QJsonObject entriesAnswer(int count)
{
    QJsonArray entries;
    for (int i = 0; i < count; ++i)
        entries.append(QJsonObject { { "id", QStringLiteral("e%1").arg(i) }, { "amount_cents", i * 7 },
            { "description", QString(QStringLiteral("Lançamento %1 ").arg(i) + QString(80, u'x')) } });
    return QJsonObject { { "entries", entries }, { "total", count } };
}

qsizetype runLength(const JsonList& run) { return run.size(); }

qsizetype runsTotal(const std::vector<std::any>& runs)
{
    return std::accumulate(runs.cbegin(), runs.cend(), qsizetype(0),
        [](qsizetype sum, const std::any& run) { return sum + std::any_cast<qsizetype>(run); });
}

class AsideDecodeTest : public ServiceTest
{
protected:
    // The entries as fetched, with how many records the runs' readings covered, how often the hook ran, and
    // what the join of the runs answered, on which thread.
    struct Fetched
    {
        JsonList records;
        qsizetype runsCover = 0;
        int hookCalls = 0;
        std::optional<qsizetype> joinedCover;
        bool joinedOnUiThread = false;
    };

    Fetched fetch(HttpClient& client, const QString& path, bool hook, bool joinThrows = false, bool aside = false)
    {
        Fetched fetched;
        ApiRequest request = ApiRequest::get(path);
        if (hook)
            request.whileDecoding = [&fetched] { ++fetched.hookCalls; };
        request.decodeAside = aside;
        std::atomic_bool onUiThread = false;
        request.recordRunsJoin = [&onUiThread, joinThrows](const JsonList&, std::vector<std::any>& runs) {
            onUiThread = QThread::currentThread() == qApp->thread();
            if (joinThrows)
                throw std::runtime_error("join");
            return std::any(runsTotal(runs));
        };
        ListWithRuns list = waitForTask(ApiCaller(client).fetchListReadingRuns(std::move(request),
            QStringLiteral("entries"), [](const JsonList& run) { return std::any(runLength(run)); }));
        fetched.records = std::move(list.records);
        fetched.runsCover = runsTotal(list.runs);
        if (const auto* joined = std::any_cast<qsizetype>(&list.joined))
            fetched.joinedCover = *joined;
        fetched.joinedOnUiThread = onUiThread;
        return fetched;
    }
};

} // namespace

TEST_F(AsideDecodeTest, ALongAnswerDecodedAsideIsTheAnswerDecodedInPlaceAndTheHookRunsMeanwhile)
{
    struct Case
    {
        const char* name;
        int entries;
        bool hook;
        bool aside;
        int hookCalls;
        bool decodedAside;
    };
    const Case cases[] = {
        { "long, with the hook: decoded aside", 3000, true, false, 1, true },
        { "long, asked aside without a hook: decoded aside", 3000, false, true, 0, true },
        { "long, without either: in place", 3000, false, false, 0, false },
        { "short, with the hook: in place, the hook not run", 20, true, false, 0, false },
    };
    HttpClient client(service().origin());
    int route = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        const QString path = QStringLiteral("/v1/lista/%1").arg(++route);
        service().on("GET", path, FakeAnswer::json(entriesAnswer(row.entries)));
        const Fetched fetched = fetch(client, path, row.hook, false, row.aside);
        const Fetched inPlace = fetch(client, path, false);
        EXPECT_EQ(fetched.hookCalls, row.hookCalls);
        ASSERT_EQ(fetched.records.size(), row.entries);
        EXPECT_EQ(fetched.records, inPlace.records);
        EXPECT_EQ(fetched.records.last().value(u"id").toString(), QStringLiteral("e%1").arg(row.entries - 1));
        // Every record read once by the runs, on whichever threads decoded them, and joined on the thread that
        // decoded the answer.
        EXPECT_EQ(fetched.runsCover, row.entries);
        EXPECT_EQ(fetched.joinedCover, row.entries);
        EXPECT_EQ(fetched.joinedOnUiThread, !row.decodedAside);
    }
}

TEST_F(AsideDecodeTest, AJoinThatThrowsLeavesTheAnswerWithoutIt)
{
    service().on("GET", "/v1/lista", FakeAnswer::json(entriesAnswer(3000)));
    HttpClient client(service().origin());
    const Fetched fetched = fetch(client, QStringLiteral("/v1/lista"), true, true);
    EXPECT_EQ(fetched.records.size(), 3000);
    EXPECT_EQ(fetched.runsCover, 3000);
    EXPECT_FALSE(fetched.joinedCover);
}

TEST_F(AsideDecodeTest, ALongFailureIsDecodedInPlaceWithWhatItSaid)
{
    QJsonObject refusal = entriesAnswer(3000);
    refusal.insert("message", "Período inválido");
    service().on("GET", "/v1/lista", FakeAnswer::json(refusal, 422));
    HttpClient client(service().origin());
    int hookCalls = 0;
    ApiRequest request = ApiRequest::get(QStringLiteral("/v1/lista"));
    request.whileDecoding = [&hookCalls] { ++hookCalls; };
    std::optional<RequestFailure> failure;
    try {
        waitForTask(ApiCaller(client).send(std::move(request)));
    } catch (const RequestFailure& caught) {
        failure = caught;
    }
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status(), 422);
    EXPECT_EQ(failure->body().toObject().value(u"message").toString(), QStringLiteral("Período inválido"));
    EXPECT_EQ(hookCalls, 0);
}

TEST_F(AsideDecodeTest, AClientGoingAwayWhileAnAnswerIsDecodedEndsItAsCancelled)
{
    service().on("GET", "/v1/lista", FakeAnswer::json(entriesAnswer(3000)));
    auto client = std::make_unique<HttpClient>(service().origin());
    // The decoding threads wait at the gate until the client is on its way out.
    std::promise<void> gate;
    const std::shared_future<void> opened = gate.get_future().share();
    bool decoding = false;
    ApiRequest request = ApiRequest::get(QStringLiteral("/v1/lista"));
    request.whileDecoding = [&decoding] { decoding = true; };
    std::optional<RequestFailure::Kind> ended;
    bool answered = false;
    const auto watch = [&](QCoro::Task<ListWithRuns> task) -> QCoro::Task<> {
        try {
            co_await std::move(task);
            answered = true;
        } catch (const RequestFailure& failure) {
            ended = failure.kind();
        }
    };
    watch(ApiCaller(*client).fetchListReadingRuns(
        std::move(request), QStringLiteral("entries"), [opened](const JsonList& run) {
            opened.wait();
            return std::any(runLength(run));
        }));
    // Not an assertion: leaving here with the gate shut would leave the client's destructor waiting on it.
    EXPECT_TRUE(waitUntil([&] { return decoding; }));
    std::thread opener([&gate] {
        std::this_thread::sleep_for(50ms);
        gate.set_value();
    });
    client.reset();
    opener.join();
    ASSERT_TRUE(ended);
    EXPECT_EQ(*ended, RequestFailure::Kind::Cancelled);
    EXPECT_FALSE(answered);
    // Nothing that was posted for the decode comes back to a client that is gone.
    waitUntil([] { return false; }, 100ms);
    EXPECT_FALSE(answered);
}
