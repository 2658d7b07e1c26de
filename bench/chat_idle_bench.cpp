// Each chat left open on a conversation of the demo clinic, idle, its polling running on the real clock: what
// a minute of it costs (see IdleMeter), against a bare window idle the same way. The loopback service answers
// on a thread of its own: "cpu" is the window's thread, "process_cpu" adds the service. Minutes idle come from
// ORAVELA_CHAT_IDLE_MINUTES (three by default, 30 for the long run), after a warm-up of a few polls. One at a
// time, e.g.
//   ORAVELA_CHAT_IDLE_MINUTES=30 oravela_bench --benchmark_filter=ChatIdle/WhatsApp/

#include "core/api/api_config.h"
#include "core/api/cached_secure_storage.h"
#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "features/atendimento/screens/atendimento_conversas_screen.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/home/shell_support_chat.h"
#include "features/team_chat/support_chat_controller.h"
#include "features/team_chat/support_chat_panel.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/widgets/chat_window.h"
#include "features/whatsapp/screens/whatsapp_chat_screen.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"

#include "bench_service_thread.h"
#include "dev_context.h"
#include "fake_service.h"
#include "idle_meter.h"
#include "routes/routes.h"
#include "wait_for.h"

#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace oravela;
using namespace std::chrono_literals;

// Long enough for a few polls of every chat before the meter starts.
constexpr auto idleBenchWarmUp = 16s;

// The demo clinic behind a loopback service, the demo owner signed in, preferences in a folder of its own,
// and a shown window of 1366×768 for the chat.
class IdleDemoClinic
{
public:
    IdleDemoClinic()
    {
        dev::registerAllRoutes(m_dev);
        const QUrl origin = m_service.origin();
        m_scope.overrideWith(apiConfigProvider, [origin](ProviderScope&) {
            return std::make_unique<ApiConfig>(ApiConfig { origin, 1.0 });
        });
        m_scope.overrideWith(secureStorageProvider, [](ProviderScope&) {
            return std::make_unique<CachedSecureStorage>(std::make_unique<MemorySecureStore>());
        });
        const QString preferences = preferencesFilePath(m_folder.path());
        m_scope.overrideWith(
            preferencesProvider, [preferences](ProviderScope&) { return std::make_unique<Preferences>(preferences); });
        AuthNotifier& auth = m_scope.read(authProvider);
        tests::waitUntil([&] { return !auth.isRestoring(); });
        m_signedIn = tests::waitForTask(auth.login(QStringLiteral("demo@oravela.dev"), QStringLiteral("demo1234")));
        m_window.resize(1366, 768);
        auto* column = new QVBoxLayout(&m_window);
        column->setContentsMargins(0, 0, 0, 0);
    }

    ~IdleDemoClinic()
    {
        delete m_window.layout();
        qDeleteAll(m_window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly));
        m_service.stop();
    }

    bool signedIn() const { return m_signedIn; }
    ProviderScope& scope() { return m_scope; }
    QWidget& window() { return m_window; }

    void place(QWidget* content)
    {
        m_window.layout()->addWidget(content);
        m_window.show();
    }

    // Lets the opened chat settle, then meters it idle.
    void meter(benchmark::State& state, bool opened)
    {
        if (!m_signedIn || !opened) {
            state.SkipWithError("the chat did not open");
            return;
        }
        QEventLoop settle;
        QTimer::singleShot(idleBenchWarmUp, &settle, &QEventLoop::quit);
        settle.exec();
        IdleMeter meter(m_window);
        QObject::connect(
            &m_service.running(), &tests::FakeService::requestReceived, &meter, [&meter] { meter.countRequest(); },
            Qt::DirectConnection);
        meter.run(state, idleBenchMinutes());
    }

private:
    BenchServiceThread m_service;
    // Its routes are declared while the service's thread waits, until the first turn of the loop.
    dev::DevContext m_dev { m_service.routes() };
    QTemporaryDir m_folder;
    ProviderScope m_scope;
    ProviderScope::Installed m_installed { m_scope };
    bool m_signedIn = false;
    QWidget m_window;
};

void BM_ChatIdle_BareWindow(benchmark::State& state)
{
    IdleDemoClinic clinic;
    clinic.place(new QWidget);
    for (auto _ : state)
        clinic.meter(state, true);
}

// The page once loaded, its first conversation opened as a click on it does (the WhatsApp page and the inbox
// hold their chat the same way).
template <typename Page> bool idleBenchOpenFirst(IdleDemoClinic& clinic, Page* page)
{
    clinic.place(page);
    auto& chat = page->state();
    return tests::waitUntil([&] { return !chat.isLoading() && !chat.conversations().isEmpty(); }, 20s)
        && (chat.selectConversation(chat.conversations().first()),
            tests::waitUntil([&] { return chat.selected() && !chat.isLoadingMessages(); }, 20s));
}

void BM_ChatIdle_WhatsApp(benchmark::State& state)
{
    IdleDemoClinic clinic;
    const bool opened = idleBenchOpenFirst(clinic, new WhatsAppChatScreen({}));
    for (auto _ : state)
        clinic.meter(state, opened);
}

void BM_ChatIdle_Inbox(benchmark::State& state)
{
    IdleDemoClinic clinic;
    const bool opened = idleBenchOpenFirst(clinic, new AtendimentoConversasScreen(std::nullopt));
    for (auto _ : state)
        clinic.meter(state, opened);
}

// The team chat over a page, the first conversation's window open.
void BM_ChatIdle_TeamChat(benchmark::State& state)
{
    IdleDemoClinic clinic;
    auto* page = new QWidget;
    clinic.place(page);
    auto* dock = new TeamChatDock(page);
    dock->setGeometry(page->rect());
    dock->show();
    TeamChatConversationsController& conversations = clinic.scope().read(teamChatConversationsProvider);
    conversations.ensureStarted();
    bool opened
        = tests::waitUntil([&] { return !conversations.conversations().isEmpty() && !conversations.loading(); }, 20s);
    if (opened) {
        const QString id = conversations.conversations().first().id;
        clinic.scope().read(teamChatDockProvider).open(id);
        opened = tests::waitUntil([&] { return dock->windowOf(id) && dock->windowOf(id)->isVisible(); }, 20s);
    }
    for (auto _ : state)
        clinic.meter(state, opened);
}

// The support chat opened in the shell's side column.
void BM_ChatIdle_Support(benchmark::State& state)
{
    IdleDemoClinic clinic;
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    new ShellSupportChat(*row, *host, host);
    clinic.place(host);
    SupportChatController& chat = clinic.scope().read(supportChatProvider);
    chat.open();
    const bool opened = tests::waitUntil(
        [&] {
            auto* panel = host->findChild<SupportChatPanel*>();
            return panel && panel->isVisible() && chat.isPolling();
        },
        20s);
    for (auto _ : state)
        clinic.meter(state, opened);
}

} // namespace

BENCHMARK(BM_ChatIdle_BareWindow)->Name("ChatIdle/BareWindow")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ChatIdle_WhatsApp)->Name("ChatIdle/WhatsApp")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ChatIdle_Inbox)->Name("ChatIdle/Inbox")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ChatIdle_TeamChat)->Name("ChatIdle/TeamChat")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ChatIdle_Support)->Name("ChatIdle/Support")->Iterations(1)->Unit(benchmark::kSecond);
