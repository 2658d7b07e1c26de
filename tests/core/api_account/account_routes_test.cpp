// The development service's demo clinic, read through the program's own endpoint methods.

#include "core/api/access_member/access_member_api.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/dashboard/dashboard_api.h"
#include "core/api/profile/profile_api.h"
#include "core/api/request_failure.h"
#include "core/api/unit/unit_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

using AccountRoutesTest = DemoClinicTest;

// Keeps the records' own order, so comparing the result with a list checks order and count as well
// as spelling. A record without a name adds an empty string instead of being skipped, which makes
// such a comparison fail.
QStringList namesOf(const JsonList& records)
{
    QStringList names;
    for (const QJsonObject& record : records)
        names.append(record.value(u"name").toString());
    return names;
}

TEST_F(AccountRoutesTest, TeamUnitsAndBranding)
{
    const JsonList members = waitForTask(api().accessMembers().getMembers());
    // Must be an ASSERT: it ends the test on a wrong count, so first() below is not called on an
    // empty list.
    ASSERT_EQ(members.size(), 9);
    EXPECT_EQ(members.first().value(u"role").toString(), QStringLiteral("owner"));
    EXPECT_FALSE(waitForTask(api().accessProfiles().getAccessProfiles()).isEmpty());

    EXPECT_EQ(namesOf(waitForTask(api().units().getUnits())), (QStringList { "Unidade Centro", "Unidade Jardins" }));

    const QJsonObject organization = waitForTask(api().units().getOrganization()).value(u"organization").toObject();
    EXPECT_EQ(organization.value(u"settings").toObject().value(u"brand_color").toString(), QStringLiteral("#0F766E"));
}

// The team's own routes: who an e-mail belongs to, the refused invitation, a profile still held, and whose
// permissions a profile's change reaches.
TEST_F(AccountRoutesTest, TeamLookupInvitesAndProfiles)
{
    // Membership and an account are separate answers: one row has only the first, one only the
    // second, and two have neither. The capitals in the third field's true row check that an
    // address typed that way still finds its account.
    const struct
    {
        const char* email;
        bool member;
        bool account;
    } lookups[] = { { "bruno@clinica-demo.dev", true, false }, { "PAULA@clinica-demo.dev", false, true },
        { "fernanda@clinica-demo.dev", false, false }, { "ninguem@clinica-demo.dev", false, false } };
    for (const auto& l : lookups) {
        const QJsonObject found = waitForTask(api().accessMembers().lookupMemberByEmail(QString::fromLatin1(l.email)));
        EXPECT_EQ(found.value(u"is_member").toBool(), l.member) << l.email;
        EXPECT_EQ(found.value(u"has_account").toBool(), l.account) << l.email;
    }

    // The parameter is auto because the endpoints' tasks need not share a type, and it is moved
    // because waitForTask takes the task over. A call that succeeds yields 0, so an expected 422
    // fails if the request is accepted.
    const auto statusOf = [](auto task) {
        try {
            waitForTask(std::move(task));
        } catch (...) {
            return failureStatus(std::current_exception());
        }
        return 0;
    };
    const MemberInvitation refused { "bloqueado@clinica-demo.dev", "Bloqueado", "staff" };
    EXPECT_EQ(statusOf(api().accessMembers().inviteMember(refused)), 422);

    // The removed member's agenda entry comes back to be offered.
    const QJsonObject removal = waitForTask(api().accessMembers().removeMember(3));
    // toString() gives an empty string for a JSON number, so this also requires the id to arrive
    // as text.
    EXPECT_EQ(removal.value(u"agenda_professional").toObject().value(u"id").toString(), u"303");

    const AccessProfileFields fields { "Profissional de saúde", { "dashboard.read", "agenda.read", "agenda.create" } };
    const QJsonObject kept = waitForTask(api().accessProfiles().updateAccessProfile(QStringLiteral("2"), fields));
    // The whole array is compared, so a second name in the reply would fail as surely as a missing
    // one.
    EXPECT_EQ(kept.value(u"customized_members").toArray(), (QJsonArray { "Dr. Diego Rocha" }));
    EXPECT_EQ(statusOf(api().accessProfiles().deleteAccessProfile(QStringLiteral("3"))), 422)
        << "Recepção still has members";
}

TEST_F(AccountRoutesTest, ChangesAreKept)
{
    const QJsonObject profile
        = waitForTask(api().profile().updateProfile(QJsonObject { { "specialty", "Endodontia" } }));
    EXPECT_EQ(profile.value(u"user").toObject().value(u"specialty").toString(), QStringLiteral("Endodontia"));
    // The update's reply could merely echo what was sent; a separate read shows that the value was
    // kept.
    EXPECT_EQ(waitForTask(api().profile().getProfile()).value(u"user").toObject().value(u"specialty").toString(),
        QStringLiteral("Endodontia"));

    // One settings section at a time leaves the others in place.
    waitForTask(
        api().units().updateOrganization(QJsonObject { { "settings", QJsonObject { { "brand_color", "#1D4ED8" } } } }));
    const QJsonObject settings
        = waitForTask(api().units().getOrganization()).value(u"organization").toObject().value(u"settings").toObject();
    EXPECT_EQ(settings.value(u"brand_color").toString(), QStringLiteral("#1D4ED8"));
    // The update sent only brand_color. Had it replaced the whole settings object, branding would
    // be gone here.
    EXPECT_TRUE(settings.contains(u"branding"));

    // Saving has to come before the reset: the source first reads "user", so "default" afterwards
    // shows that the reset changed something.
    const QJsonObject saved = waitForTask(api().dashboard().saveDashboardLayout({ "tasks_open" }, { "agenda_today" }));
    EXPECT_EQ(saved.value(u"source").toString(), QStringLiteral("user"));
    EXPECT_EQ(
        waitForTask(api().dashboard().resetDashboardLayout()).value(u"source").toString(), QStringLiteral("default"));

    const QJsonObject user = waitForTask(api().units().switchUnit("11")).value(u"user").toObject();
    EXPECT_EQ(user.value(u"unit").toObject().value(u"name").toString(), QStringLiteral("Unidade Jardins"));
}

TEST_F(AccountRoutesTest, EachTopicIsCopiedIntoAUnitOnlyOnce)
{
    // The target comes first and the source second: unit 10 receives rooms and stock from unit 11.
    // The record read back is therefore the first unit's, and its from_unit_name is that of unit
    // 11.
    const QJsonObject reply = waitForTask(api().units().duplicateUnit("10", "11", { "rooms", "stock" }));
    EXPECT_FALSE(reply.value(u"message").toString().isEmpty());
    const QJsonObject copied = waitForTask(api().units().getUnits()).first().value(u"duplicated").toObject();
    // keys() returns the names sorted, so the expected list must be alphabetical whatever order
    // the topics were requested in.
    EXPECT_EQ(copied.keys(), (QStringList { "rooms", "stock" }));
    EXPECT_EQ(copied.value(u"rooms").toObject().value(u"from_unit_name").toString(), QStringLiteral("Unidade Jardins"));

    // Unlike a catch-all, this handles only RequestFailure; another exception leaves the lambda
    // and fails the test. A call that does not throw counts as 200.
    const auto statusOf = [this](const QString& target, const QString& source, const QStringList& topics) {
        try {
            waitForTask(api().units().duplicateUnit(target, source, topics));
        } catch (const RequestFailure& failure) {
            return failure.status();
        }
        return 200;
    };
    // Relies on the copy at the start of this test, which already gave unit 10 its rooms.
    EXPECT_EQ(statusOf("10", "11", { "rooms" }), 422) << "already copied";
    // Uses procedures, not yet copied into unit 10, so the refusal cannot come from the once-only
    // rule.
    EXPECT_EQ(statusOf("10", "10", { "procedures" }), 422) << "from itself";
    EXPECT_EQ(statusOf("10", "11", {}), 422) << "nothing to copy";
    // Source and topic are usable here, leaving the unknown target 99 as the reason for a 404
    // instead of a 422.
    EXPECT_EQ(statusOf("99", "11", { "procedures" }), 404);
}

} // namespace
