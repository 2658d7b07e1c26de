// The social inbox against a loopback service: its list holding 5,000 conversations of every channel, from
// building the page to the first painted frame that shows them, against opening the patients page in the
// same run.

#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "features/marketing/screens/social_inbox_screen.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Fabricates a conversation list, registers it as the answer to the inbox's GET, then hands two
// callbacks to the measuring helpers: one builds the screen, the other says when its list is
// filled. The grab and the timed run take the same pair, so both wait for the same state. This
// constant sizes the answer and is also the count the readiness check waits for, so the two must
// stay tied.
constexpr int socialBenchConversations = 5000;

QJsonArray socialBenchConversationList()
{
    static const QStringList channels { "whatsapp", "email", "phone", "in_person" };
    static const QStringList states { "ok", "warning", "late" };
    QJsonArray conversations;
    // The remainders mix the data predictably: i = 17 gives channel 17 % 4 = 1 (email), state 17 %
    // 3 = 2 (late) and day 1 + 17 % 16 = 2, padded to 02.
    for (int i = 0; i < socialBenchConversations; ++i) {
        QJsonObject conversation { { "id", QStringLiteral("sb%1").arg(i) }, { "channel", channels.at(i % 4) },
            { "status", "open" }, { "subject", QStringLiteral("Dúvida sobre o orçamento %1").arg(i) },
            { "last_message_preview", "Recebi o orçamento, mas fiquei com uma dúvida." },
            { "last_message_at", QStringLiteral("2026-12-%1T12:00:00Z").arg(1 + i % 16, 2, 10, QLatin1Char('0')) },
            { "sla", QJsonObject { { "state", states.at(i % 3) } } },
            { "tags", QJsonArray { QJsonObject { { "id", "t1" }, { "name", "Retorno" }, { "color", "gold" } } } } };
        // Uses the same remainder as the sla state, so the conversations with an assignee are
        // exactly those whose state is "ok".
        if (i % 3 == 0)
            conversation.insert("assignee", QJsonObject { { "name", "Ana Souza" } });
        conversations.append(conversation);
    }
    return conversations;
}

QWidget* socialBenchPage(QWidget* window) { return new SocialInboxScreen(window); }

QWidget* socialBenchReadyList(QWidget* page)
{
    ConversationListView* list = static_cast<SocialInboxScreen*>(page)->list();
    // Null means "not ready yet". An item view paints its rows on its viewport, so that child is
    // returned rather than the list itself.
    return list->conversations().conversationCount() < socialBenchConversations || !list->isVisible()
        ? nullptr
        : list->viewport();
}

qint64 socialBenchListFirstFrame()
{
    return benchPageFirstFullFrame(QSize(1366, 768), socialBenchPage, socialBenchReadyList);
}

void BM_SocialInboxOfFiveThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    using tests::FakeAnswer;
    BenchPageSetup setup;
    setup.service().on("GET", "/v1/atendimento/conversations",
        FakeAnswer::json(QJsonObject { { "conversations", socialBenchConversationList() } }));
    setup.service().on(
        "GET", "/v1/atendimento/conversation-tags", FakeAnswer::json(QJsonObject { { "tags", QJsonArray() } }));
    setup.service().on("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }));
    benchGrabPage(QStringLiteral("social_inbox"), socialBenchPage, socialBenchReadyList);
    setup.compareWithPatientsPage(state, "social_inbox", socialBenchListFirstFrame);
}

} // namespace

BENCHMARK(BM_SocialInboxOfFiveThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
