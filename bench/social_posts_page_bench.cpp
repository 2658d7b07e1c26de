// The social posts page against a loopback service: 5,000 posts with the scheduler connected, from building
// the page to the first painted frame of its cards, against opening the patients page in the same run.

#include "core/state/load_state.h"
#include "features/marketing/screens/social_posts_screen.h"

#include "bench_page_setup.h"

#include <QJsonArray>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

// Builds a posts answer and a matching scheduler configuration, serves both, and times the page
// until its state and its widgets agree that the load is done. The two answers are linked by
// channel ids: the posts target ids that the configuration declares. The readiness lambda ties the
// run together by requiring the full post count, the configuration and at least one card before it
// names a widget to watch.
constexpr int socialPostsBenchRows = 5000;

QJsonArray socialPostsBenchList()
{
    static const QStringList statuses { "draft", "scheduled", "published" };
    QJsonArray posts;
    // For i = 4 the status is 4 % 3 = 1 (scheduled), the time falls on day 1 + 4 % 28 = 5, and the
    // even index gives the post both target channels; odd indexes get an empty array.
    for (int i = 0; i < socialPostsBenchRows; ++i) {
        QJsonObject post { { "id", QStringLiteral("sp%1").arg(i) },
            { "content",
                QStringLiteral("Sorria sem medo: agende sua avaliação %1! Um texto de post mais longo, que quebra em "
                               "mais de uma linha no cartão e mostra as hashtags da campanha.")
                    .arg(i) },
            { "status", statuses.at(i % 3) }, { "networks", QJsonArray { "instagram", "facebook" } },
            { "target_channel_ids", i % 2 == 0 ? QJsonArray { "ch_ig", "ch_li" } : QJsonArray() } };
        // Remainder 1 is the index of "scheduled" in the statuses, so reordering that list means
        // changing this test too.
        if (i % 3 == 1)
            post.insert(
                "scheduled_at", QStringLiteral("2026-12-%1T15:00:00Z").arg(1 + i % 28, 2, 10, QLatin1Char('0')));
        posts.append(post);
    }
    return posts;
}

QJsonObject socialPostsBenchConfig()
{
    // The channel ids must stay equal to those in the posts' target_channel_ids, or the targets
    // would match no configured channel.
    return QJsonObject { { "configured", true }, { "connected", true },
        { "channels",
            QJsonArray { QJsonObject { { "id", "ch_ig" }, { "provider", "instagram" }, { "name", "@clinica" } },
                QJsonObject { { "id", "ch_li" }, { "provider", "linkedin-page" }, { "name", "Clínica" } } } } };
}

qint64 socialPostsBenchFirstFrame()
{
    return benchPageFirstFullFrame(
        QSize(1366, 768), [](QWidget* window) { return new SocialPostsScreen(window); },
        [](QWidget* page) -> QWidget* {
            auto* screen = static_cast<SocialPostsScreen*>(page);
            const LoadState<JsonList>& posts = screen->posts();
            // The order matters: value() is dereferenced only once the status is ready, and
            // first() below is reached only when there is a card. The post count is checked on the
            // loaded data, not on the number of cards.
            if (posts.status() != LoadStatus::ready || posts.value()->size() < socialPostsBenchRows
                || !screen->postizConfig() || screen->cards().isEmpty())
                return nullptr;
            return screen->cards().first();
        });
}

void BM_SocialPostsFiveThousandFirstFrameVersusPatientsPage(benchmark::State& state)
{
    using tests::FakeAnswer;
    BenchPageSetup setup;
    setup.service().on(
        "GET", "/v1/marketing/social-posts", FakeAnswer::json(QJsonObject { { "posts", socialPostsBenchList() } }));
    setup.service().on("GET", "/v1/marketing/postiz/config", FakeAnswer::json(socialPostsBenchConfig()));
    setup.compareWithPatientsPage(state, "social_posts", socialPostsBenchFirstFrame);
}

} // namespace

BENCHMARK(BM_SocialPostsFiveThousandFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
