// Removing a member or deleting an access profile as a user in a hurry does it (see pressDeleteInAHurry), or while
// its answer is lost (loseTheDeletionsAnswer).

#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "features/access/screens/access_management_screen.h"

#include "fake_service.h"
#include "hurried_deletion.h"
#include "wait_for.h"

#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs the two deletions of the access page, a member's and an access profile's, through checks
// shared with other lists. An opener loads the page and hands back a press: a function that finds
// its record when called, starts the deletion and returns whether the record was there. The
// parameterized test takes its opener and address from the cases at the end, while the two
// lost-answer tests call an opener themselves.
class AccessDeleteOnceTest : public HurriedDeletionTest
{
};

AccessManagementScreen* openAccessPage(HurriedDeletionTest& test)
{
    auto* page = test.shown(new AccessManagementScreen(std::nullopt, std::nullopt));
    // Both lists must be ready, since a press made earlier would find no record and return false.
    EXPECT_TRUE(waitUntil([page] {
        return page->members().status() == LoadStatus::ready && page->profiles().status() == LoadStatus::ready;
    }));
    return page;
}

// The first record of `list` named `name`.
std::optional<QJsonObject> recordNamed(const LoadState<JsonList>& list, const QString& name)
{
    for (const QJsonObject& record : list.value().value_or(JsonList()))
        if (record.value(u"name").toString() == name)
            return record;
    return std::nullopt;
}

std::function<bool()> openMembers(HurriedDeletionTest& test)
{
    AccessManagementScreen* page = openAccessPage(test);
    // The record is looked up at the press itself, so a press after a reload goes by the list as
    // it then stands and gives false once Igor Nunes has left it.
    return [page] {
        const std::optional<QJsonObject> member = recordNamed(page->members(), QStringLiteral("Igor Nunes"));
        if (member)
            page->removeMember(*member);
        return member.has_value();
    };
}

std::function<bool()> openProfiles(HurriedDeletionTest& test)
{
    AccessManagementScreen* page = openAccessPage(test);
    page->showTab(AccessManagementScreen::profilesTab);
    return [page] {
        const std::optional<QJsonObject> profile = recordNamed(page->profiles(), QStringLiteral("Recepção"));
        if (profile)
            page->confirmDeleteProfile(*profile);
        return profile.has_value();
    };
}

} // namespace

TEST_P(AccessDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

TEST_F(AccessDeleteOnceTest, AMemberWhoseRemovalLostItsAnswerIsToldAsUnknownAndTheListReadAgain)
{
    loseTheDeletionsAnswer({ service(), answers(), [this] { return notices(); }, openMembers(*this),
        QStringLiteral("/v1/access/members/12") });
}

// The demo's profiles all have members, so the service keeps this one: the list read again still shows it.
TEST_F(AccessDeleteOnceTest, AProfileWhoseDeletionLostItsAnswerIsToldAsUnknownAndTheListReadAgain)
{
    const std::function<bool()> press = openProfiles(*this);
    // Counted once the page has loaded, so the last check needs a read made after this point.
    const size_t reads = service().requestsTo("GET", "/v1/access/profiles").size();
    service().injectFault("DELETE", "/v1/access/profiles/3", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(press());
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.begin(), shown.end(), [](const QString& text) { return tellsOfLostAnswer(text); });
    })) << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/access/profiles").size() > reads; }));
}

// Each case pairs an opener with the address its deletion goes to: member 12 is Igor Nunes,
// profile 3 is Recepção.
INSTANTIATE_TEST_SUITE_P(AccessLists, AccessDeleteOnceTest,
    ::testing::Values(HurriedDeletionCase { "members", openMembers, "/v1/access/members/12" },
        HurriedDeletionCase { "accessProfiles", openProfiles, "/v1/access/profiles/3" }),
    hurriedDeletionCaseName);
