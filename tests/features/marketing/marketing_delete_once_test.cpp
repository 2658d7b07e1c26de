// Deleting from the marketing lists as a user in a hurry does it: Excluir pressed again while the first
// deletion travels asks and sends nothing more; a "no" or a refused deletion lets the record be deleted again.

#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/marketing/screens/landing_pages_screen.h"
#include "features/marketing/screens/marketing_forms_screen.h"
#include "features/marketing/screens/nps_surveys_screen.h"
#include "features/marketing/screens/social_posts_screen.h"
#include "features/marketing/widgets/marketing_record_cards.h"
#include "features/marketing/widgets/marketing_record_list_page.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QListView>

#include <functional>
#include <ostream>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Presses the record's Excluir menu entry on the shown screen.
using PressDelete = std::function<bool(const QString& name)>;

class MarketingDeleteOnceTest;

// Opens one marketing list against the development service.
using OpenList = std::function<PressDelete(MarketingDeleteOnceTest&)>;

struct DeleteOnceCase
{
    const char* name;
    OpenList open;
    // Two records of the list, by the name their card shows, and where their deletion goes.
    QString held;
    QString heldPath;
    QString refused;
    QString refusedPath;
};

void PrintTo(const DeleteOnceCase& c, std::ostream* out) { *out << c.name; }

class MarketingDeleteOnceTest : public ScreenTest, public ::testing::WithParamInterface<DeleteOnceCase>
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

public:
    template <typename T> T* shown(T* screen) { return show(screen); }

protected:
    size_t deletesTo(const QString& path) { return service().requestsTo("DELETE", path).size(); }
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

PressDelete pressOnCards(MarketingRecordCards* cards)
{
    return [cards](const QString& name) {
        const int row = rowNamed(cards, name);
        if (row < 0)
            return false;
        const QRect menu = cards->partRect(row, MarketingRecordCards::Part::menu);
        return chooseMenuEntry(cards->view()->viewport(), menu.center(), QStringLiteral("Excluir"));
    };
}

template <typename Screen> PressDelete openRecordList(MarketingDeleteOnceTest& test)
{
    auto* screen = test.shown(new Screen);
    EXPECT_TRUE(waitUntil([screen] { return screen->page()->state().load().status() == LoadStatus::ready; }));
    return pressOnCards(screen->page()->cards());
}

PressDelete openSurveys(MarketingDeleteOnceTest& test)
{
    auto* screen = test.shown(new NpsSurveysScreen);
    EXPECT_TRUE(waitUntil([screen] { return screen->state().status() == LoadStatus::ready; }));
    return pressOnCards(screen->cards());
}

PressDelete openSocialPosts(MarketingDeleteOnceTest& test)
{
    auto* screen = test.shown(new SocialPostsScreen);
    EXPECT_TRUE(waitUntil(
        [screen] { return screen->posts().status() == LoadStatus::ready && screen->postizConfig().has_value(); }));
    return [screen](const QString& content) {
        for (QWidget* card : screen->cards()) {
            if (!shownTexts(card).join(u' ').contains(content))
                continue;
            auto* actions = findNamed<QAbstractButton>(card, QStringLiteral("socialPostActions"));
            return actions && chooseMenuEntry(actions, QStringLiteral("Excluir"));
        }
        return false;
    };
}

} // namespace

TEST_P(MarketingDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing)
{
    const DeleteOnceCase& c = GetParam();
    service().replace("DELETE", c.heldPath, FakeAnswer::hanging());
    service().replace("DELETE", c.refusedPath, FakeAnswer::json(QJsonObject { { "message", "Em uso." } }, 409));
    const PressDelete press = c.open(*this);

    // A "no" lets the next press ask again.
    answers().answerNext(confirmDialogKey, false);
    ASSERT_TRUE(press(c.held));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(press(c.held));
    ASSERT_TRUE(waitUntil([&] { return deletesTo(c.heldPath) == 1; }));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(press(c.held));
    EXPECT_TRUE(answers().hasPending(confirmDialogKey)) << "the second press asks nothing";
    EXPECT_EQ(deletesTo(c.heldPath), 1u);
    answers().take(confirmDialogKey);

    // A refused deletion lets the record be deleted again.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(press(c.refused));
    ASSERT_TRUE(waitUntil([&] { return deletesTo(c.refusedPath) == 1 && !notices().isEmpty(); }));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(press(c.refused));
    ASSERT_TRUE(waitUntil([&] { return deletesTo(c.refusedPath) == 2; }));
    EXPECT_EQ(deletesTo(c.heldPath), 1u);
}

INSTANTIATE_TEST_SUITE_P(MarketingLists, MarketingDeleteOnceTest,
    ::testing::Values(DeleteOnceCase { "forms", openRecordList<MarketingFormsScreen>, "Anamnese inicial",
                          "/v1/marketing/forms/mf1", "Interesse em ortodontia", "/v1/marketing/forms/mf2" },
        DeleteOnceCase { "landingPages", openRecordList<LandingPagesScreen>, "Black Friday 2025",
            "/v1/marketing/landing-pages/lp3", "Implantes sem dor", "/v1/marketing/landing-pages/lp2" },
        DeleteOnceCase { "npsSurveys", openSurveys, "Recepção (kiosk)", "/v1/marketing/nps/n2",
            "Satisfação pós-consulta", "/v1/marketing/nps/n1" },
        DeleteOnceCase { "socialPosts", openSocialPosts, "nova sala", "/v1/marketing/social-posts/sp3",
            "Horário especial", "/v1/marketing/social-posts/sp4" }),
    [](const ::testing::TestParamInfo<DeleteOnceCase>& info) { return std::string(info.param.name); });
