// The roadmap: votes text and status tones, and a user filtering by status and voting and unvoting, with
// the count and the vote as the service answers them.

#include "core/diagnostics/error_message.h"
#include "core/widgets/data/app_badge.h"
#include "features/roadmap/models/roadmap_items.h"
#include "features/roadmap/screens/roadmap_screen.h"

#include "hanging_refresh.h"
#include "keyboard_focus.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonDocument>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

// The mapping functions are called directly here, with no window or service, so a wrong text or
// tone fails apart from the screen's own behaviour.
TEST(RoadmapRules, VotesStatusesAndTheAnsweredItem)
{
    // Each row pairs an item's JSON with the text expected from it. A missing count reads as zero,
    // so "{}" and an explicit 0 both give "Sem votos"; 1 takes the singular and 12 the plural.
    const struct
    {
        const char* item;
        const char* votes;
    } cases[] = { { "{}", "Sem votos" }, { R"({"client_votes_count":0})", "Sem votos" },
        { R"({"client_votes_count":1})", "1 voto" }, { R"({"client_votes_count":12})", "12 votos" } };
    for (const auto& c : cases)
        EXPECT_EQ(roadmapVotesText(QJsonDocument::fromJson(c.item).object()), QString::fromUtf8(c.votes)) << c.item;
    EXPECT_EQ(roadmapStatusTone("launched"), BadgeTone::success);
    EXPECT_EQ(roadmapStatusTone("in_development"), BadgeTone::gold);
    EXPECT_EQ(roadmapStatusTone("research"), BadgeTone::info);
    // A status outside the known ones still gets a tone, the neutral one.
    EXPECT_EQ(roadmapStatusTone("other"), BadgeTone::neutral);
    const JsonList items { QJsonObject { { "id", "a" }, { "n", 1 } }, QJsonObject { { "id", "b" } } };
    // The answered item is matched by id and takes the old one's place: "a" goes in with n = 2 and
    // the front item's n turns from 1 to 2.
    EXPECT_EQ(replaceRoadmapItem(items, QJsonObject { { "id", "a" }, { "n", 2 } }).front().value("n").toInt(), 2);
    // An id that is not in the list leaves it equal to what it was; nothing is appended.
    EXPECT_EQ(replaceRoadmapItem(items, QJsonObject { { "id", "gone" } }), items);
    // Neither item carries a status, so filtering by "x" keeps none of them.
    EXPECT_EQ(filterRoadmapItems(items, QStringLiteral("x")).size(), 0);
}

namespace {

class RoadmapScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        session();
        resizeWindow(1366, 768);
    }

    // Finds the first card that shows the given text, or null, which lets the waits below poll for
    // a card appearing or going away. Tests call it again after each change instead of keeping the
    // pointer, because a redraw can replace the cards.
    static QWidget* cardOf(RoadmapScreen* screen, const QString& feature)
    {
        for (QWidget* card : screen->findChildren<QWidget*>("roadmapCard")) {
            // Visibility is asked relative to the screen, so a card hidden within it is passed
            // over even if its text matches.
            if (card->isVisibleTo(screen) && shows(card, feature))
                return card;
        }
        return nullptr;
    }

    static QStringList badges(QWidget* card)
    {
        QStringList labels;
        for (const AppBadge* badge : card->findChildren<AppBadge*>())
            labels.append(badge->label());
        return labels;
    }
};

} // namespace

TEST_F(RoadmapScreenTest, AUserFiltersVotesAndTakesTheVoteBack)
{
    auto* screen = show(new RoadmapScreen);
    // The page state and the card are waited for separately, since cards can show a turn after the
    // data is in.
    ASSERT_TRUE(waitUntil([screen] { return screen->pageStatus() == PageStatus::data; }));
    ASSERT_TRUE(waitUntil([screen] { return cardOf(screen, QString::fromUtf8("Prontuário por voz")); }));
    settleLayouts();
    grabToPng(screen, "roadmap");
    QWidget* voice = cardOf(screen, QString::fromUtf8("Prontuário por voz"));
    EXPECT_TRUE(badges(voice).contains("12 votos"));
    // A bare badge with the same label and tone is the yardstick: any extra width must come from
    // something beside the text. The check above has already made sure that a "12 votos" badge
    // exists for this loop to find.
    for (const AppBadge* badge : voice->findChildren<AppBadge*>()) {
        if (badge->label() == u"12 votos") {
            const AppBadge plain(badge->label(), badge->tone());
            EXPECT_GT(badge->sizeHint().width(), plain.sizeHint().width()) << "the votes wear a thumb";
        }
    }
    EXPECT_FALSE(button(voice, "Votar")->property("roadmapVoted").toBool());
    EXPECT_EQ(button(voice, "Votar")->property("variant").toString(), u"tonal");
    click(voice, "Votar");
    // Button and count are tested on the same card in the same pass, so a half-updated card does
    // not end the wait. The vote takes 12 to 13.
    ASSERT_TRUE(waitUntil([screen] {
        QWidget* card = cardOf(screen, QString::fromUtf8("Prontuário por voz"));
        return card && button(card, "Votado") && badges(card).contains("13 votos");
    }));
    EXPECT_TRUE(
        button(cardOf(screen, QString::fromUtf8("Prontuário por voz")), "Votado")->property("roadmapVoted").toBool())
        << "a voted item's button in the sage colours";
    // The same button takes the vote back, so the count returns from 13 to 12 and the label to
    // "Votar".
    click(cardOf(screen, QString::fromUtf8("Prontuário por voz")), "Votado");
    ASSERT_TRUE(waitUntil([screen] {
        QWidget* card = cardOf(screen, QString::fromUtf8("Prontuário por voz"));
        return card && button(card, "Votar") && badges(card).contains("12 votos");
    }));
    // Voting and unvoting are the same POST to the same path, hence two requests for the two
    // clicks.
    EXPECT_EQ(service().requestsTo("POST", "/v1/experience/roadmap/items/rm-1/vote").size(), 2u);
    EXPECT_EQ(button(cardOf(screen, QString::fromUtf8("Emissão de NFS-e em lote")), "Votar"), nullptr)
        << "an item that cannot be voted has no button";

    click(screen, QString::fromUtf8("Lançada"));
    ASSERT_TRUE(waitUntil([screen] { return !cardOf(screen, QString::fromUtf8("Prontuário por voz")); }));
    // The empty answer is set while the "Lançada" filter is on, so the message about this status
    // comes first. Clearing the filter with "Ver todas" must then give the message about the whole
    // roadmap.
    service().replace("GET", "/v1/experience/roadmap", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { "items", QJsonArray {} } });
    });
    // Replacing the answer changes nothing on screen until the list is read again.
    screen->load();
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Nenhuma funcionalidade neste status"); }));
    click(screen, "Ver todas");
    ASSERT_TRUE(waitUntil([screen] { return shows(screen, "Nenhuma funcionalidade no roadmap"); }));
}

TEST_F(RoadmapScreenTest, AFailedVoteIsSaidAndTheButtonComesBack)
{
    // The refusal comes a little late so the button can be seen while the vote travels.
    service().replace("POST", "/v1/experience/roadmap/items/{id}/vote", [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject {}, 500).after(std::chrono::milliseconds(3000));
    });
    auto* screen = show(new RoadmapScreen);
    ASSERT_TRUE(waitUntil([screen] { return cardOf(screen, QString::fromUtf8("Prontuário por voz")); }));
    click(cardOf(screen, QString::fromUtf8("Prontuário por voz")), "Votar");
    // Checked without a wait: the item's id must be in the voting set as soon as the click
    // returns, well before the 3-second answer.
    EXPECT_TRUE(screen->voting().contains("rm-1"));
    // Filled in by the wait below and used right after it, before another redraw could replace the
    // button.
    const QAbstractButton* sending = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget* card = cardOf(screen, QString::fromUtf8("Prontuário por voz"));
        return card && (sending = button(card, "Votar")) != nullptr;
    })) << "the label stays while a ring turns in place of the icon";
    EXPECT_FALSE(sending->isEnabled());
    ASSERT_TRUE(
        waitUntil([this] { return notices().contains(QString::fromUtf8("Não foi possível registrar o voto.")); }));
    // The label must still be "Votar", as the refused vote was not counted, and the button must be
    // enabled so the user can try again.
    ASSERT_TRUE(waitUntil([screen] {
        QWidget* card = cardOf(screen, QString::fromUtf8("Prontuário por voz"));
        return card && button(card, "Votar") && button(card, "Votar")->isEnabled();
    }));
}

// A vote whose answer was lost is told as unknown, and the roadmap is read again: the card shows the vote the
// service counted, so a second press does not take it back unawares.
TEST_F(RoadmapScreenTest, AVoteWhoseAnswerWasLostReadsTheRoadmapAgain)
{
    auto* screen = show(new RoadmapScreen);
    ASSERT_TRUE(waitUntil([screen] { return cardOf(screen, QString::fromUtf8("Prontuário por voz")); }));
    // Counted once the first list is shown, so a higher number at the end proves a further read.
    const size_t reads = service().requestsTo("GET", "/v1/experience/roadmap").size();
    // The service counts the vote and then drops the answer, so the screen cannot tell success
    // from failure by itself.
    service().injectFault("POST", "/v1/experience/roadmap/items/{id}/vote", { FakeFault::Kind::dropAfterWork });
    click(cardOf(screen, QString::fromUtf8("Prontuário por voz")), "Votar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([screen] {
        QWidget* card = cardOf(screen, QString::fromUtf8("Prontuário por voz"));
        return card && button(card, "Votado");
    })) << "the counted vote is shown";
    EXPECT_GT(service().requestsTo("GET", "/v1/experience/roadmap").size(), reads);
}

// Pressed again before the list read after a lost vote has come, the toggle would undo the vote it may have
// counted: the button stays off until the read tells.
TEST_F(RoadmapScreenTest, AVoteWhoseAnswerWasLostCannotBePressedAgainUntilTheRoadmapIsRead)
{
    using namespace std::chrono_literals;
    auto* screen = show(new RoadmapScreen);
    const QString feature = QString::fromUtf8("Prontuário por voz");
    ASSERT_TRUE(waitUntil([&] { return cardOf(screen, feature); }));
    const QString votePath = QStringLiteral("/v1/experience/roadmap/items/{id}/vote");
    service().injectFault("POST", votePath, { FakeFault::Kind::dropAfterWork });
    // Set after the first list has arrived, so the delay falls on the read that follows the lost
    // vote. Those 4 seconds are the window in which the disabled button is checked.
    service().injectFault("GET", "/v1/experience/roadmap", { FakeFault::Kind::late, 4000ms });
    click(cardOf(screen, feature), "Votar");
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The read after the lost vote redraws the cards, which show a turn later.
    QAbstractButton* vote = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        QWidget* card = cardOf(screen, feature);
        vote = card ? button(card, "Votar") : nullptr;
        return vote != nullptr;
    })) << "the card still shows the state before the vote";
    EXPECT_FALSE(vote->isEnabled()) << "no second toggle while the outcome is unknown";
    // The new label and the enabled state are required together: the button may only come back
    // once it shows the counted vote.
    ASSERT_TRUE(waitUntil([&] {
        QWidget* shown = cardOf(screen, feature);
        QAbstractButton* voted = shown ? button(shown, "Votado") : nullptr;
        return voted && voted->isEnabled();
    })) << "the read shows the counted vote and gives the button back";
    EXPECT_TRUE(screen->voting().isEmpty());
    // One POST in all: the lost vote is not sent again, since a repeat would toggle it off.
    EXPECT_EQ(service().requestsTo("POST", "/v1/experience/roadmap/items/rm-1/vote").size(), 1u);
}

TEST_F(RoadmapScreenTest, ARefreshKeepsTheListShownAndTheKeyboardOnItsButton)
{
    auto* screen = show(new RoadmapScreen);
    ASSERT_TRUE(waitUntil([screen] { return cardOf(screen, QString::fromUtf8("Prontuário por voz")); }));
    QAbstractButton* refresh = buttonWithTip(screen, "Atualizar");
    ASSERT_TRUE(refresh && refresh->isEnabled());
    // The checks below hold while the refresh is still unanswered, so they cover the waiting state
    // and not the finished one.
    ASSERT_TRUE(refreshWhileReadHangs(service(), "/v1/experience/roadmap", refresh));
    EXPECT_EQ(screen->pageStatus(), PageStatus::data) << "no loading placeholder over a shown list";
    EXPECT_TRUE(cardOf(screen, QString::fromUtf8("Prontuário por voz")));
    // Disabling a focused widget in Qt takes its focus away, so the button has to stay enabled for
    // the keyboard to remain on it.
    EXPECT_TRUE(refresh->isEnabled());
    EXPECT_TRUE(refresh->hasFocus()) << "the keyboard stays on the button it pressed";
}
