// The API round trip: sequential GETs through a service area (session headers, call log, error interceptors,
// result helper) against the same GETs through a bare QNetworkAccessManager, both on the loopback fake
// service; and 200 requests in flight at once, all of which must complete.

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/file/file_api.h"
#include "core/state/provider_scope.h"

#include "bench_session_scope.h"
#include "fake_service.h"
#include "wait_for.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <qcoro/qcoronetworkreply.h>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace oravela;

constexpr int sequentialCount = 1000;
constexpr int concurrentCount = 200;

// A fake service and a scope whose API points at it, with a session in the secure storage.
class ApiBenchSetup
{
public:
    ApiBenchSetup()
    {
        m_service.setRecording(false);
        m_service.on("GET", QStringLiteral("/v1/files/config"),
            tests::FakeAnswer::json(
                QJsonObject { { QStringLiteral("enabled"), true }, { QStringLiteral("max_size_bytes"), 52428800 } }));
        m_service.start();
        pointBenchScopeAt(m_scope, m_service.origin());
    }

    FileApi& files() { return m_scope.read(fileApiProvider); }
    QUrl configUrl() const { return QUrl(m_service.origin().toString() + QStringLiteral("/v1/files/config")); }

private:
    tests::FakeService m_service;
    ProviderScope m_scope;
};

QCoro::Task<int> apiGets(const FileApi* files, int count)
{
    int enabled = 0;
    for (int i = 0; i < count; ++i)
        enabled += (co_await files->getFilesStorageConfig()).value(u"enabled").toBool() ? 1 : 0;
    co_return enabled;
}

QCoro::Task<int> bareGets(QNetworkAccessManager* network, QUrl url, int count)
{
    int enabled = 0;
    for (int i = 0; i < count; ++i) {
        QNetworkRequest request(url);
        // The same request the client sends, so that only the client's own work is compared.
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Authorization", "Bearer bench-token");
        request.setRawHeader("X-Tenant-ID", "1");
        request.setRawHeader("X-Unit-ID", "10");
        request.setRawHeader("X-Device-Key", "bench-device-key-0000000000000000");
        request.setRawHeader("X-Client-Platform", "windows");
        QNetworkReply* reply = network->get(request);
        co_await reply;
        enabled += QJsonDocument::fromJson(reply->readAll()).object().value(u"enabled").toBool() ? 1 : 0;
        reply->deleteLater();
    }
    co_return enabled;
}

QCoro::Task<> oneGet(const FileApi* files, int* completed)
{
    co_await files->getFilesStorageConfig();
    ++*completed;
}

qint64 elapsedNs(const std::function<void()>& run)
{
    QElapsedTimer clock;
    clock.start();
    run();
    return clock.nsecsElapsed();
}

// Both clients in the same iteration, so the ratio compares like with like on a busy machine.
void BM_ApiGetsVersusBareNetwork(benchmark::State& state)
{
    ApiBenchSetup setup;
    const FileApi& files = setup.files();
    QNetworkAccessManager network;
    tests::waitForTask(apiGets(&files, 10)); // connections and the device key
    tests::waitForTask(bareGets(&network, setup.configUrl(), 10));
    qint64 apiNs = 0;
    qint64 bareNs = 0;
    for (auto _ : state) {
        bareNs += elapsedNs([&] { tests::waitForTask(bareGets(&network, setup.configUrl(), sequentialCount)); });
        apiNs += elapsedNs([&] { tests::waitForTask(apiGets(&files, sequentialCount)); });
    }
    state.counters["api_ms_per_1000"] = double(apiNs) / 1e6 / double(state.iterations());
    state.counters["bare_ms_per_1000"] = double(bareNs) / 1e6 / double(state.iterations());
    state.counters["ratio"] = double(apiNs) / double(bareNs);
}

void BM_ApiSequentialGets(benchmark::State& state)
{
    ApiBenchSetup setup;
    const FileApi& files = setup.files();
    tests::waitForTask(apiGets(&files, 10));
    for (auto _ : state)
        benchmark::DoNotOptimize(tests::waitForTask(apiGets(&files, sequentialCount)));
}

void BM_BareSequentialGets(benchmark::State& state)
{
    ApiBenchSetup setup;
    QNetworkAccessManager network;
    tests::waitForTask(bareGets(&network, setup.configUrl(), 10));
    for (auto _ : state)
        benchmark::DoNotOptimize(tests::waitForTask(bareGets(&network, setup.configUrl(), sequentialCount)));
}

void BM_ApiConcurrentRequests(benchmark::State& state)
{
    ApiBenchSetup setup;
    const FileApi& files = setup.files();
    for (auto _ : state) {
        int completed = 0;
        for (int i = 0; i < concurrentCount; ++i)
            oneGet(&files, &completed);
        if (!tests::waitUntil([&completed] { return completed == concurrentCount; }, std::chrono::seconds(60))) {
            state.SkipWithError("requests were lost");
            return;
        }
        state.counters["completed"] = completed;
    }
}

} // namespace

BENCHMARK(BM_ApiGetsVersusBareNetwork)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiSequentialGets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareSequentialGets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApiConcurrentRequests)->Unit(benchmark::kMillisecond);
