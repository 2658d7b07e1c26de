// The WhatsApp page against a loopback service: its list holding 5,000 conversations as every list page is
// measured, and 10,000 (also under the user's team, which the list picks itself), and a conversation of 5,000 messages,
// each from building the page to the first painted frame that shows them, against opening the patients page in the same
// run; then one scroll step of each, repainted, which must fit in a frame.

#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "features/whatsapp/screens/whatsapp_chat_screen.h"
#include "features/whatsapp/widgets/whatsapp_chat_panel.h"
#include "features/whatsapp/widgets/whatsapp_conversation_pane.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>
#include <QPointer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// The large list, the team list and the scroll benchmark all take their size from this one
// constant, so the rows served and the rows waited for change together.
constexpr int whatsAppBenchConversations = 10000;
constexpr int whatsAppBenchListPageRows = 5000;
constexpr int whatsAppBenchMessages = 5000;

// With `teams`, half the conversations are of the user's team "tm1", a quarter of another and a quarter of none
// (the default team's, "tm1" again).
QJsonArray whatsAppBenchConversationList(int count, bool teams = false)
{
    // Built once and shared by later calls; the index appended to each name below keeps the full
    // names distinct although only five are listed.
    static const QStringList names { "Ana Lima", "João Souza", "Maria Araújo", "José Pereira", "Lúcia Simões" };
    QJsonArray conversations;
    for (int i = 0; i < count; ++i) {
        // Values cycle with i so that neighbouring rows differ: every seventh conversation has
        // three unread messages, and the day runs from 1 to 16 and starts again, so i = 0 and i =
        // 16 both fall on 2026-12-01. The two-digit padding keeps the text a valid ISO date. The
        // rows are therefore not served in date order.
        QJsonObject conversation { { "id", QStringLiteral("wb%1").arg(i) }, { "channel", "whatsapp" },
            { "status", "open" }, { "is_archived", false }, { "unread_count", i % 7 == 0 ? 3 : 0 },
            { "messages_count", 12 }, { "last_message_preview", "Posso remarcar minha consulta para sexta?" },
            { "last_message_at", QStringLiteral("2026-12-%1T12:00:00Z").arg(1 + i % 16, 2, 10, QLatin1Char('0')) },
            { "patient",
                QJsonObject {
                    { "id", i }, { "full_name", QString(names.at(i % names.size()) + u' ' + QString::number(i)) } } },
            { "whatsapp_instance",
                QJsonObject { { "id", "w1" }, { "name", "Recepção" }, { "phone", "1133334444" } } } };
        // Remainders 0 and 2 get "tm1", remainder 1 gets "tm2" and remainder 3 gets no team key at
        // all. Of 10,000 conversations that makes 5,000, 2,500 and 2,500.
        if (teams && i % 4 != 3)
            conversation.insert("whatsapp_team_id", i % 2 == 0 ? "tm1" : "tm2");
        // One row in five carries a tag, so the list holds rows with and without one.
        if (i % 5 == 0)
            conversation.insert("tags", QJsonArray { QJsonObject { { "name", "Retorno" }, { "color", "#2E7D32" } } });
        conversations.append(conversation);
    }
    return conversations;
}

// Gives the messages oldest first. Direction repeats every three messages and text length every
// four, so both lengths occur in both directions within each run of twelve.
QJsonArray whatsAppBenchThread()
{
    QJsonArray messages;
    // Messages are 900 seconds apart from this UTC start, so the last one, i = 4999, is stamped
    // 2026-12-23T10:45:00Z and the thread spans many days.
    const QDateTime start(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < whatsAppBenchMessages; ++i) {
        messages.append(QJsonObject { { "id", QStringLiteral("mb%1").arg(i) },
            { "direction", i % 3 == 0 ? "in" : "out" },
            { "body",
                i % 4 == 0 ? QStringLiteral("Bom dia! Sua consulta está *confirmada* para amanhã às 10h, até lá.")
                           : QStringLiteral("Obrigada, até amanhã.") },
            { "delivery_status", "read" }, { "created_at", start.addSecs(qint64(i) * 900).toString(Qt::ISODate) } });
    }
    return messages;
}

// Registers the answers the page needs. The JSON arrays are built here, before a measured page
// exists, so making the test data is not part of the page's time. The thread answer has its full
// length whatever number of conversations is asked for.
void whatsAppBenchRoutes(tests::FakeService& service, int conversations, bool teams = false)
{
    using tests::FakeAnswer;
    service.on("GET", "/v1/atendimento/conversations",
        FakeAnswer::json(QJsonObject { { "conversations", whatsAppBenchConversationList(conversations, teams) } }));
    // A list of one holds just "wb0", the conversation that the thread page and the scroll
    // benchmark open by id.
    const QJsonObject open = whatsAppBenchConversationList(1).first().toObject();
    // The whole thread comes in one answer with nothing more to fetch, which lets the readiness
    // check wait for the full message count.
    service.on("GET", "/v1/atendimento/conversations/{id}/messages",
        FakeAnswer::json(
            QJsonObject { { "conversation", open }, { "messages", whatsAppBenchThread() }, { "has_more", false } }));
    service.on("GET", "/v1/whatsapp/templates", FakeAnswer::json(QJsonObject { { "templates", QJsonArray() } }));
    // The instance id "w1" is the one each generated conversation refers to.
    service.on("GET", "/v1/whatsapp/instances",
        FakeAnswer::json(QJsonObject { { "instances",
            QJsonArray { QJsonObject { { "id", "w1" }, { "name", "Recepção" }, { "provider", "meta" },
                { "status", "connected" }, { "phone", "1133334444" } } } } }));
    service.on("GET", "/v1/settings/organization", FakeAnswer::json(QJsonObject { { "organization", QJsonObject() } }));
    // "tm1" is both the default team and, below, the user's own, so conversations without a team
    // key belong to the user's list too.
    const QJsonArray teamList { QJsonObject { { "id", "tm1" }, { "name", "Recepção" }, { "is_default", true } },
        QJsonObject { { "id", "tm2" }, { "name", "Comercial" } } };
    service.on("GET", "/v1/whatsapp/teams",
        FakeAnswer::json(teams ? QJsonObject { { "teams", teamList }, { "my_team_id", "tm1" } }
                               : QJsonObject { { "teams", QJsonArray() } }));
}

QWidget* whatsAppBenchListPage(QWidget* window) { return new WhatsAppChatScreen({}, window); }

// The list once it holds its `rows`. Looked for, not asked of the page, which would make its list then; once
// found, kept, as this is asked at every turn of the loop.
std::function<QWidget*(QWidget*)> whatsAppBenchListReady(int rows = whatsAppBenchConversations)
{
    // The lambda is mutable because it keeps the list it found between calls. QPointer turns null
    // if that list is destroyed, so a later call searches again instead of using a dangling
    // pointer.
    return [list = QPointer<ConversationListView>(), rows](QWidget* page) mutable -> QWidget* {
        if (!list)
            list = page->findChild<ConversationListView*>();
        // Null means "not ready yet". The viewport is returned rather than the view because an
        // item view paints its rows there.
        return !list || list->conversations().conversationCount() < rows ? nullptr : list->viewport();
    };
}

QWidget* whatsAppBenchThreadPage(QWidget* window)
{
    WhatsAppChatRoute route;
    // Naming "wb0" in the route opens the thread without a click.
    route.conversation = QStringLiteral("wb0");
    return new WhatsAppChatScreen(route, window);
}

std::function<QWidget*(QWidget*)> whatsAppBenchThreadReady()
{
    return [thread = QPointer<MessageThreadView>()](QWidget* page) mutable -> QWidget* {
        if (!thread)
            thread = page->findChild<MessageThreadView*>();
        // A full model is not enough: a hidden view receives no paint, so the thread must also be
        // visible before its viewport is worth waiting on.
        return !thread || thread->thread().rowCount() < whatsAppBenchMessages || !thread->isVisible()
            ? nullptr
            : thread->viewport();
    };
}

qint64 whatsAppBenchListFirstFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), whatsAppBenchListPage, whatsAppBenchListReady());
}

// Waits for the smaller count, and so belongs with routes that serve whatsAppBenchListPageRows
// conversations; the default of 10,000 would not be reached with them.
qint64 whatsAppBenchListPageFirstFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), whatsAppBenchListPage, whatsAppBenchListReady(whatsAppBenchListPageRows));
}

// The user's team shows three conversations in four.
qint64 whatsAppBenchTeamListFirstFrame()
{
    // 10,000 * 3 / 4 is 7,500: the 5,000 of "tm1" plus the 2,500 without a team. Waiting for all
    // 10,000 would not end, as those of "tm2" are left out.
    return benchPageFirstFullFrame(
        QSize(1366, 768), whatsAppBenchListPage, whatsAppBenchListReady(whatsAppBenchConversations * 3 / 4));
}

qint64 whatsAppBenchThreadFirstFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), whatsAppBenchThreadPage, whatsAppBenchThreadReady());
}

void BM_WhatsAppListOfFiveThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    whatsAppBenchRoutes(setup.service(), whatsAppBenchListPageRows);
    // The routes are registered before this call, since the pages it opens get their data from
    // them.
    setup.compareWithPatientsPage(state, "whatsapp_list_5000", whatsAppBenchListPageFirstFrame);
}

void BM_WhatsAppListOfTenThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    whatsAppBenchRoutes(setup.service(), whatsAppBenchConversations);
    // The grab is given the same page builder and readiness check as the timing, so the picture
    // shows the state that is measured.
    benchGrabPage(QStringLiteral("whatsapp_list"), whatsAppBenchListPage, whatsAppBenchListReady());
    setup.compareWithPatientsPage(state, "whatsapp_list", whatsAppBenchListFirstFrame);
}

void BM_WhatsAppTeamListOfTenThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    whatsAppBenchRoutes(setup.service(), whatsAppBenchConversations, true);
    setup.compareWithPatientsPage(state, "whatsapp_team_list", whatsAppBenchTeamListFirstFrame);
}

void BM_WhatsAppThreadOfFiveThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    // One conversation keeps the list beside the thread small, so the time is mostly about the
    // 5,000 messages.
    whatsAppBenchRoutes(setup.service(), 1);
    benchGrabPage(QStringLiteral("whatsapp_thread"), whatsAppBenchThreadPage, whatsAppBenchThreadReady());
    setup.compareWithPatientsPage(state, "whatsapp_thread", whatsAppBenchThreadFirstFrame);
}

// One step of the wheel (three lines) on a shown list, to its repainted frame.
qint64 whatsAppBenchScrollStep(QAbstractItemView* view, QElapsedTimer& clock)
{
    QScrollBar* bar = view->verticalScrollBar();
    // The clock restarts before the bar moves, so the work done inside setValue counts as well as
    // the repaint.
    clock.restart();
    // setValue clamps to the bar's range, so a step moves the rows only while there is room left
    // below.
    bar->setValue(bar->value() + 3 * bar->singleStep());
    return benchUntilPainted(view->viewport(), clock);
}

void BM_WhatsAppScrollStep(benchmark::State& state)
{
    BenchPageSetup setup;
    whatsAppBenchRoutes(setup.service(), whatsAppBenchConversations);
    // Declared after setup, so the window and the screen it owns are destroyed before the service
    // they talk to.
    QWidget window;
    window.resize(1366, 768);
    WhatsAppChatRoute route;
    route.conversation = QStringLiteral("wb0");
    auto* screen = new WhatsAppChatScreen(route, &window);
    screen->resize(window.size());
    window.show();
    ConversationListView* list = screen->conversationPane()->list();
    MessageThreadView* thread = screen->chatPanel()->thread();
    // Both models must be full before timing starts, or loading would be mixed into the first
    // steps. Each turn handles events for up to about 5 ms.
    while (list->conversations().conversationCount() < whatsAppBenchConversations
        || thread->thread().rowCount() < whatsAppBenchMessages)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    // Starting halfway leaves room below for the steps to come.
    thread->verticalScrollBar()->setValue(thread->verticalScrollBar()->maximum() / 2);
    QElapsedTimer clock;
    qint64 listNs = 0;
    qint64 threadNs = 0;
    for (auto _ : state) {
        // Each iteration scrolls both views, so the benchmark's own time covers the pair; the
        // separate sums tell them apart.
        listNs += whatsAppBenchScrollStep(list, clock);
        threadNs += whatsAppBenchScrollStep(thread, clock);
    }
    // The rows drawn again as they scroll, for a comparison before and after a change of their painting.
    if (const QString directory = qEnvironmentVariable("ORAVELA_BENCH_GRAB_DIR"); !directory.isEmpty())
        window.grab().save(directory + QStringLiteral("/whatsapp_scrolled.png"));
    // Nanoseconds to milliseconds, then the mean: 200,000,000 ns over 50 iterations reports 4 ms.
    state.counters["list_step_ms"] = double(listNs) / 1e6 / double(state.iterations());
    state.counters["thread_step_ms"] = double(threadNs) / 1e6 / double(state.iterations());
}

} // namespace

BENCHMARK(BM_WhatsAppListOfFiveThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhatsAppListOfTenThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhatsAppTeamListOfTenThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WhatsAppThreadOfFiveThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
// The fixed count also bounds the scrolling: 50 iterations of three single steps move each bar by
// at most 150 single steps.
BENCHMARK(BM_WhatsAppScrollStep)->Iterations(50)->Unit(benchmark::kMillisecond);
