// Deleting from the marketing lists as a user in a hurry does it (see pressDeleteInAHurry), or while its answer is
// lost (loseTheDeletionsAnswer).

#include "features/marketing/screens/landing_pages_screen.h"
#include "features/marketing/screens/marketing_forms_screen.h"
#include "features/marketing/screens/nps_surveys_screen.h"
#include "features/marketing/screens/social_posts_screen.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/marketing_record_list_page.h"

#include "hurried_deletion.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QListView>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Presses the Excluir menu entry of the record named so on the shown screen.
using PressDelete = std::function<bool()>;

// Runs each deletion case through both tests below. A case pairs an opener with the service path
// of one record; the opener shows the screen, waits for its data and returns a PressDelete, which
// can be called again for a further press. The class adds nothing to its base: it gives the suite
// its name.
class MarketingDeleteOnceTest : public HurriedDeletionTest
{
};

int rowNamed(const MarketingRecordCards* cards, const QString& name)
{
    const JsonList& records = cards->model()->records();
    for (int row = 0; row < records.size(); ++row) {
        if (records.at(row).value(u"name").toString() == name)
            return row;
    }
    return -1;
}

// Holds cards as a bare pointer, so the screen must outlive the returned function. The row is
// searched for at each press, not once here, since a list read again may have moved or lost the
// record; a lost one gives false.
PressDelete pressOnCards(MarketingRecordCards* cards, const QString& name)
{
    return [cards, name] {
        const int row = rowNamed(cards, name);
        if (row < 0)
            return false;
        // The menu is a rectangle inside a row, not a widget, so the press goes to the viewport at
        // that point.
        const QRect menu = cards->partRect(row, MarketingRecordCards::Part::menu);
        return chooseMenuEntry(cards->view()->viewport(), menu.center(), QStringLiteral("Excluir"));
    };
}

// Fits a Screen whose page() has both the load state and the cards. EXPECT_TRUE is used because
// ASSERT_TRUE cannot stand in a function that returns a value: after a timeout the test is marked
// failed but goes on.
template <typename Screen> PressDelete openRecordList(HurriedDeletionTest& test, const QString& name)
{
    auto* screen = test.shown(new Screen);
    EXPECT_TRUE(waitUntil([screen] { return screen->page()->state().load().status() == LoadStatus::ready; }));
    return pressOnCards(screen->page()->cards(), name);
}

PressDelete openSurveys(HurriedDeletionTest& test, const QString& name)
{
    auto* screen = test.shown(new NpsSurveysScreen);
    EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    return pressOnCards(screen->cards(), name);
}

PressDelete openSocialPosts(HurriedDeletionTest& test, const QString& content)
{
    auto* screen = test.shown(new SocialPostsScreen);
    // Both the posts and postizConfig() must have arrived before a press is made.
    EXPECT_TRUE(waitUntil(
        [screen] { return screen->posts().status() == LoadStatus::ready && screen->postizConfig().has_value(); }));
    return [screen, content] {
        for (QWidget* card : screen->cards()) {
            // Looks for a substring in the card's shown texts, so the content given must occur on
            // one card only; the first match is taken.
            if (!shownTexts(card).join(u' ').contains(content))
                continue;
            auto* actions = findNamed<QAbstractButton>(card, QStringLiteral("socialPostActions"));
            return actions && chooseMenuEntry(actions, QStringLiteral("Excluir"));
        }
        return false;
    };
}

} // namespace

TEST_P(MarketingDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

TEST_P(MarketingDeleteOnceTest, ADeletionWhoseAnswerIsLostIsToldAsUnknownAndTheListReadAgain) { loseTheCasesAnswer(); }

INSTANTIATE_TEST_SUITE_P(MarketingLists, MarketingDeleteOnceTest,
    ::testing::Values(HurriedDeletionCase { "forms",
                          [](HurriedDeletionTest& test) {
                              return openRecordList<MarketingFormsScreen>(test, QStringLiteral("Anamnese inicial"));
                          },
                          "/v1/marketing/forms/mf1" },
        HurriedDeletionCase { "landingPages",
            [](HurriedDeletionTest& test) {
                return openRecordList<LandingPagesScreen>(test, QStringLiteral("Black Friday 2025"));
            },
            "/v1/marketing/landing-pages/lp3" },
        HurriedDeletionCase { "npsSurveys",
            [](HurriedDeletionTest& test) { return openSurveys(test, QStringLiteral("Recepção (kiosk)")); },
            "/v1/marketing/nps/n2" },
        HurriedDeletionCase { "socialPosts",
            [](HurriedDeletionTest& test) { return openSocialPosts(test, QStringLiteral("nova sala")); },
            "/v1/marketing/social-posts/sp3" }),
    hurriedDeletionCaseName);
