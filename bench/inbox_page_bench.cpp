// The conversation inbox against a loopback service: its list holding 5,000 conversations of every channel,
// from building the page to the first painted frame that shows them, against opening the patients page in
// the same run.

#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "features/atendimento/screens/atendimento_conversas_screen.h"
#include "features/atendimento/widgets/inbox_list_column.h"

#include "bench_page_setup.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Fills the inbox from one loopback answer and times it from construction to a frame with every
// conversation in its list. The list answer is built once, before the comparison starts, and
// served again for each page opened. Stages, tags and members are answered with empty lists, which
// keeps the conversation list as the one large load. A page counts as ready only when its model is
// full and the list itself is on show.
constexpr int inboxBenchConversations = 5000;

QJsonArray inboxBenchConversationList()
{
    static const QStringList channels { "whatsapp", "email", "phone", "instagram" };
    static const QStringList names { "Ana Lima", "João Souza", "Maria Araújo", "José Pereira", "Lúcia Simões" };
    QJsonArray conversations;
    for (int i = 0; i < inboxBenchConversations; ++i) {
        // Four channels and five names share no factor, so all twenty pairs occur. Every seventh
        // conversation has two unread messages, the others none.
        QJsonObject conversation { { "id", QStringLiteral("ib%1").arg(i) }, { "channel", channels.at(i % 4) },
            { "status", "open" }, { "is_archived", false }, { "unread_count", i % 7 == 0 ? 2 : 0 },
            { "subject", QStringLiteral("Dúvida sobre o orçamento %1").arg(i) },
            { "last_message_preview", "Recebi o orçamento, mas fiquei com uma dúvida." },
            { "last_message_at", QStringLiteral("2026-12-%1T12:00:00Z").arg(1 + i % 16, 2, 10, QLatin1Char('0')) },
            { "patient",
                QJsonObject {
                    { "id", i }, { "full_name", QString(names.at(i % names.size()) + u' ' + QString::number(i)) } } } };
        // Tags come on every fifth conversation and an assignee on every third, so rows appear
        // with both (i = 15), with one (i = 5 or 3) and with neither (i = 1).
        if (i % 5 == 0)
            conversation.insert("tags", QJsonArray { QJsonObject { { "name", "Retorno" }, { "color", "#2E7D32" } } });
        if (i % 3 == 0)
            conversation.insert("assignee", QJsonObject { { "name", "Ana Souza" } });
        conversations.append(conversation);
    }
    return conversations;
}

qint64 inboxBenchListFirstFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new AtendimentoConversasScreen(std::nullopt, window); },
        [](QWidget* page) -> QWidget* {
            ConversationListView* list = static_cast<AtendimentoConversasScreen*>(page)->listColumn()->list();
            // Both tests are needed: the model can be full while the list is still hidden, and a
            // hidden widget gets no paint to time. Null means not ready yet.
            return list->conversations().conversationCount() < inboxBenchConversations || !list->isVisible()
                ? nullptr
                : list->viewport();
        });
}

void BM_InboxOfFiveThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    using tests::FakeAnswer;
    // The setup holds the service, so it must live until the comparison is over. All routes are
    // set before the first page asks for them.
    BenchPageSetup setup;
    setup.service().on("GET", "/v1/atendimento/conversations",
        FakeAnswer::json(QJsonObject { { "conversations", inboxBenchConversationList() } }));
    setup.service().on("GET", "/v1/atendimento/stages", FakeAnswer::json(QJsonObject { { "stages", QJsonArray() } }));
    setup.service().on(
        "GET", "/v1/atendimento/conversation-tags", FakeAnswer::json(QJsonObject { { "tags", QJsonArray() } }));
    setup.service().on("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }));
    setup.compareWithPatientsPage(state, "inbox", inboxBenchListFirstFrame);
}

} // namespace

// A fixed count of five replaces the library's own choice of how often to repeat.
BENCHMARK(BM_InboxOfFiveThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
