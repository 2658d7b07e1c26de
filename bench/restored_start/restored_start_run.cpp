// The restored start's own part, for bench/startup/measure_restored_start.py: the program (main.cpp) loads it, and
// with it app.so, on a thread while it makes the application object, as the host loads app.so; it then runs
// Program::launch with the session keys in the in-memory secure store the tests use and the service at
// ORAVELA_BENCH_ORIGIN. It prints the moment the home page has been painted with its data (the dashboard built
// from its loads, and every answer of the home page's GETs in, the list the bare program sends too), then every
// GET the main client sent before it ("get <sent> <answered> <path and query>", moments on the monotonic clock, 0
// for no answer yet), and quits. The moment the routed content was first drawn comes before ("first-frame-ns").
// With ORAVELA_BENCH_GRAB set to a file path, the window is written there as a PNG at that moment, to compare how
// the home page looks. With ORAVELA_BENCH_HOLD_FRAMES set, no window paints until the dashboard is built from its
// data: under callgrind, which runs one thread at a time, the answers come after the first frame, while in a real
// run they are in before it; holding the frames profiles the order of a real run. With ORAVELA_BENCH_LINGER_MS set,
// it quits that many milliseconds later, to profile what runs just after the home page is up.

#include "restored_start_run.h"

#include "app/app_entry.h"
#include "app/program.h"
#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/http_client.h"
#include "core/api/http_interceptor.h"
#include "core/api/secure_store.h"
#include "features/dashboard/screens/dashboard_screen.h"

#include "startup/home_request_list.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

using namespace oravela;

namespace {

QString environmentText(const char* name) { return qEnvironmentVariable(name); }

long long nowNs()
{
    return static_cast<long long>(
        std::chrono::nanoseconds(std::chrono::steady_clock::now().time_since_epoch()).count());
}

// One GET of the main client: its path and query, when it left and when its answer came (0: not yet).
struct SentGet
{
    QString path;
    long long sentNs = 0;
    long long answeredNs = 0;
};

using SentGets = QList<SentGet>;

// Notes every GET of the main client, so the run can show what the start asked for and when.
class GetRecorder final : public HttpInterceptor
{
public:
    GetRecorder(const HttpClient& client, SentGets& sent, std::function<void()> answered)
        : m_client(client)
        , m_sent(sent)
        , m_answered(std::move(answered))
    {
    }

    QCoro::Task<ApiRequest> onRequest(ApiRequest request) override
    {
        if (request.verb == HttpVerb::Get)
            m_sent.append({ pathOf(request), nowNs() });
        co_return request;
    }
    void onAnswer(const ApiRequest& request, const ApiResponse&) override
    {
        const QString path = pathOf(request);
        for (SentGet& get : m_sent) {
            if (get.path == path && get.answeredNs == 0) {
                get.answeredNs = nowNs();
                m_answered();
                return;
            }
        }
    }
    bool hasFailurePhase() const override { return false; }

private:
    QString pathOf(const ApiRequest& request) const
    {
        return m_client.urlFor(request).toString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    }

    const HttpClient& m_client;
    SentGets& m_sent;
    std::function<void()> m_answered;
};

std::unique_ptr<CachedSecureStorage> storedSession()
{
    auto store = std::make_unique<MemorySecureStore>();
    store->values.insert(SecureKeys::authToken, environmentText("ORAVELA_BENCH_TOKEN"));
    store->values.insert(SecureKeys::tenantId, environmentText("ORAVELA_BENCH_TENANT"));
    store->values.insert(SecureKeys::unitId, environmentText("ORAVELA_BENCH_UNIT"));
    return std::make_unique<CachedSecureStorage>(std::move(store));
}

ProgramOptions benchOptions(SentGets& sent, const std::function<void()>& answered)
{
    const QUrl origin(environmentText("ORAVELA_BENCH_ORIGIN"));
    return ProgramOptions { .configureScope = [origin, &sent, answered](ProviderScope& scope) {
        scope.overrideWith(secureStorageProvider, [](ProviderScope&) { return storedSession(); });
        scope.overrideWith(
            apiConfigProvider, [origin](ProviderScope&) { return std::make_unique<ApiConfig>(ApiConfig { origin }); });
        scope.overrideWith(httpClientProvider, [&sent, answered](ProviderScope& inner) {
            std::unique_ptr<HttpClient> client = createHttpClient(inner);
            client->addInterceptor(std::make_unique<GetRecorder>(*client, sent, answered));
            return client;
        });
    } };
}

// Waits for the dashboard to be built from its data and for every answer of the home page's GETs sent so far,
// then for a paint inside the dashboard, and reports the moment its frame has reached the window: that of the first
// event after the frame's paints, which follow each other. A queued call would come later than that, behind what the
// page left for after its frame.
class HomePaintedQuit final : public QObject
{
public:
    HomePaintedQuit(SentGets& sent, QStringList homeGets)
        : m_sent(sent)
        , m_homeGets(std::move(homeGets))
    {
        qApp->installEventFilter(this);
    }

    // An answer that changes nothing on screen paints nothing: the page is painted again once all are in.
    void answered()
    {
        if (m_screen && m_shown && homeAnswered())
            m_screen->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            watchDashboard(watched);
        if (m_holdFrames && !m_shown && event->type() == QEvent::UpdateRequest) {
            m_held.append(static_cast<QWidget*>(watched));
            return true;
        }
        if (m_framePainted && event->type() != QEvent::Paint) {
            m_frameNs = nowNs();
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] { reportAndQuit(); });
        }
        if (event->type() == QEvent::Paint && m_shown && isInsideDashboard(watched) && homeAnswered())
            m_framePainted = true;
        return QObject::eventFilter(watched, event);
    }

private:
    void watchDashboard(QObject* object)
    {
        auto* screen = qobject_cast<DashboardScreen*>(object);
        if (!screen || screen == m_screen)
            return;
        m_screen = screen;
        connect(screen, &DashboardScreen::contentShown, this, [this] {
            m_shown = true;
            releaseFrames();
            answered();
        });
    }

    // A window whose update request was held asks for none until it is handled: it is sent again.
    void releaseFrames()
    {
        for (const QPointer<QWidget>& window : std::exchange(m_held, {})) {
            if (window)
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        }
    }

    bool homeAnswered() const
    {
        return std::ranges::all_of(
            m_sent, [this](const SentGet& get) { return get.answeredNs != 0 || !m_homeGets.contains(get.path); });
    }

    bool isInsideDashboard(const QObject* object) const
    {
        const auto* widget = qobject_cast<const QWidget*>(object);
        return widget && m_screen && (widget == m_screen || m_screen->isAncestorOf(widget));
    }

    void reportAndQuit()
    {
        std::printf("home-painted-ns %lld\n", m_frameNs);
        grabWindow();
        for (const SentGet& get : m_sent)
            std::printf("get %lld %lld %s\n", get.sentNs, get.answeredNs, qPrintable(get.path));
        std::fflush(stdout);
        if (const int linger = qEnvironmentVariableIntValue("ORAVELA_BENCH_LINGER_MS"); linger > 0)
            QTimer::singleShot(linger, qApp, &QApplication::quit);
        else
            QApplication::quit();
    }

    static void grabWindow()
    {
        const QString path = environmentText("ORAVELA_BENCH_GRAB");
        if (path.isEmpty())
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->grab().save(path);
        }
    }

    const SentGets& m_sent;
    const QStringList m_homeGets;
    QPointer<DashboardScreen> m_screen;
    bool m_shown = false;
    bool m_framePainted = false;
    long long m_frameNs = 0;
    const bool m_holdFrames = qEnvironmentVariableIsSet("ORAVELA_BENCH_HOLD_FRAMES");
    QList<QPointer<QWidget>> m_held;
};

} // namespace

const void* oravelaRestoredStartAppAddress() { return reinterpret_cast<const void*>(&oravelaAppMain); }

int oravelaRestoredStartRun()
{
    SentGets sent;
    HomePaintedQuit quit(sent, oravela::bench::homeRequestList());
    Program::Launch launched = Program::launch({}, benchOptions(sent, [&quit] { quit.answered(); }));
    if (!launched.runtime)
        return launched.exitCode;
    QObject::connect(launched.runtime.get(), &AppRuntime::routedContentDrawn, &quit,
        [] { std::printf("first-frame-ns %lld\n", nowNs()); });
    const int status = QApplication::exec();
    launched.runtime.reset();
    return status;
}
