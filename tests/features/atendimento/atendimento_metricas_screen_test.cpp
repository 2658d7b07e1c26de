// The attendance figures page against the development service: the figures, the channels' bars against the
// largest, a late answer overtaken by a newer load, and a failed refresh with its retry.

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/page/loading_state.h"
#include "features/atendimento/screens/atendimento_metricas_screen.h"

#include "answered.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// The tests share a wide window and a session made in SetUp, and read the page through two
// helpers: one finds the refresh button, the other the card texts.
class AtendimentoMetricasScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // This override hides the base set-up, so that one has to be called by hand before the
        // rest.
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    static QWidget* refreshButton(QWidget* screen)
    {
        // The button is known by its tooltip, at whatever depth it sits; null comes back when none
        // matches, so a test asserts on it before the first use.
        for (AppIconButton* candidate : screen->findChildren<AppIconButton*>()) {
            if (candidate->toolTip() == u"Atualizar")
                return candidate;
        }
        return nullptr;
    }

    // The texts keep the order of cards(), which the tests rely on when they index: 0 is the
    // total, 3 the average answer time.
    static QStringList values(AtendimentoMetricasScreen* screen)
    {
        QStringList shown;
        for (const KpiCard* card : screen->cards())
            shown.append(card->value());
        return shown;
    }
};

} // namespace

TEST_F(AtendimentoMetricasScreenTest, TheFiguresTheChannelsAndTheStatuses)
{
    // The fax entry has no count and has to read as 0. The largest count is 10, so the bars come
    // to 10/10, 5/10 and 0/10.
    service().replace("GET", "/v1/atendimento/metrics",
        FakeAnswer::json(QJsonObject { { "total_conversations", 20 }, { "open_count", 15 }, { "closed_count", 5 },
            { "avg_response_seconds", 125 }, { "total_messages", 1234 },
            { "counts_by_channel",
                QJsonArray { QJsonObject { { "channel", "whatsapp" }, { "count", 10 } },
                    QJsonObject { { "channel", "instagram" }, { "count", 5 } },
                    QJsonObject { { "channel", "fax" } } } } }));
    auto* created = new AtendimentoMetricasScreen;
    // Before the first answer: five placeholder cards and the refresh held back.
    const QList<LoadingState*> placeholders = created->findChildren<LoadingState*>();
    ASSERT_EQ(placeholders.size(), 1);
    EXPECT_EQ(placeholders.first()->variant(), LoadingState::Variant::cards);
    EXPECT_EQ(placeholders.first()->count(), 5);
    ASSERT_NE(refreshButton(created), nullptr);
    EXPECT_FALSE(refreshButton(created)->isEnabled());
    auto* screen = show(created);
    ASSERT_TRUE(waitUntil([screen] { return screen->metrics().has_value() && !screen->isLoading(); }));
    // 125 seconds hold two whole minutes, hence "2min". The parentheses are needed because a macro
    // splits its arguments at commas inside braces.
    EXPECT_EQ(values(screen), (QStringList { "20", "15", "5", "2min", "1234" }));
    QStringList icons;
    for (const KpiCard* card : screen->cards())
        icons.append(card->shownIconName());
    EXPECT_EQ(icons, (QStringList { "forum", "mark_chat_unread", "check_circle", "timer", "chat" }));
    EXPECT_TRUE(refreshButton(screen)->isEnabled());
    QStringList channels;
    QList<double> fractions;
    for (QWidget* block : screen->findChildren<QWidget*>(QStringLiteral("metricsChannel"))) {
        channels.append(shownTexts(block).join(u' '));
        // property() gives an invalid QVariant for a name the widget does not have, so the labels
        // and other children of the block are skipped.
        for (QWidget* bar : block->findChildren<QWidget*>()) {
            if (bar->property("fraction").isValid())
                fractions.append(bar->property("fraction").toDouble());
        }
    }
    EXPECT_EQ(channels, (QStringList { "WhatsApp 10", "Instagram 5", "fax 0" }));
    // These three fractions are exact in binary, so comparing doubles with == holds.
    EXPECT_EQ(fractions, (QList<double> { 1.0, 0.5, 0.0 }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Abertas (15)")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Fechadas (5)")));
    grabToPng(&window(), "inbox_metrics_1366");
}

TEST_F(AtendimentoMetricasScreenTest, TheNewestLoadWinsAndAFailureOffersARetry)
{
    // The count picks the answer: 1 gives 100, 2 gives a slow 2, 3 gives 300, 4 fails and 5 gives
    // 500.
    int asked = 0;
    service().replace("GET", "/v1/atendimento/metrics",
        std::function<FakeAnswer(const RecordedRequest&)>([&asked](const RecordedRequest&) {
            ++asked;
            if (asked == 2)
                return FakeAnswer::json(QJsonObject { { "total_conversations", 2 } }).after(500ms);
            if (asked == 4)
                return FakeAnswer::json(QJsonObject(), 500);
            return FakeAnswer::json(QJsonObject { { "total_conversations", asked * 100 } }).after(20ms);
        }));
    auto* screen = show(new AtendimentoMetricasScreen);
    ASSERT_TRUE(waitUntil([screen] { return screen->metrics().has_value(); }));
    EXPECT_EQ(values(screen).first(), u"100");
    // The answer carried just the total: no channels shows the empty text, and a missing average
    // reads as zero seconds.
    EXPECT_TRUE(shows(screen, QStringLiteral("Sem dados por canal")));
    EXPECT_EQ(values(screen).at(3), u"0s");
    // Two loads with no wait between them: the first takes 500 ms, the second 20 ms, so the older
    // answer arrives last.
    screen->load();
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return values(screen).first() == u"300"; }));
    // Without waiting for the third answer the next check would run before the late one was in and
    // prove nothing.
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/atendimento/metrics"), 3))
        << "the older answer came";
    EXPECT_EQ(values(screen).first(), u"300") << "the older answer came later";

    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return screen->error().has_value(); }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível carregar as métricas.")));
    ASSERT_TRUE(click(screen, QStringLiteral("Tentar novamente")));
    // The retry is request five, so 500 here is the total 5 * 100 and not the failed status code.
    ASSERT_TRUE(waitUntil([screen] { return !screen->error() && values(screen).first() == u"500"; }));
}
