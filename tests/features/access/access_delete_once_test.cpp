// Removing a member or deleting an access profile as a user in a hurry does it (see pressDeleteInAHurry).

#include "features/access/screens/access_management_screen.h"

#include "hurried_deletion.h"
#include "wait_for.h"

#include <QJsonObject>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

class AccessDeleteOnceTest : public HurriedDeletionTest
{
};

AccessManagementScreen* openAccessPage(HurriedDeletionTest& test)
{
    auto* page = test.shown(new AccessManagementScreen(std::nullopt, std::nullopt));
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

INSTANTIATE_TEST_SUITE_P(AccessLists, AccessDeleteOnceTest,
    ::testing::Values(HurriedDeletionCase { "members", openMembers, "/v1/access/members/12" },
        HurriedDeletionCase { "accessProfiles", openProfiles, "/v1/access/profiles/3" }),
    hurriedDeletionCaseName);
