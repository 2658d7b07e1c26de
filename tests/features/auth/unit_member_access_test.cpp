// A member's access key in a unit and the member updates the unit setup dialog sends.

#include "features/auth/models/unit_member_access.h"

#include "machine_time_zone.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Checks, without any window, which access key a member has in a unit and which update a change of
// profile or unit link produces. Most tests start from this member, who works in two units, and
// turn the resulting update into JSON with unitAccessBody, so they compare whole request bodies.
// Ids come as numbers and as strings, and the last unit entry is not an object, so the code has to
// accept both forms and pass over the stray entry.
const QJsonObject unitAccessCarla { { "id", 3 }, { "role", "staff" }, { "unit_ids", QJsonArray { 10, 11 } },
    { "access_profile", QJsonObject { { "id", "2" }, { "name", "Profissional" } } },
    { "unit_roles",
        QJsonArray { QJsonObject { { "unit_id", "11" }, { "role", "staff" }, { "access_profile_id", "3" } },
            QJsonObject { { "unit_id", "10" }, { "role", "staff" } }, "not a map" } } };

// Writes only what the update sets, so an unchanged part is missing from the body instead of null.
// No update at all gives an empty object, which the tables write as "{}".
QJsonObject unitAccessBody(const std::optional<MemberUpdate>& update)
{
    if (!update)
        return {};
    QJsonObject body { { "role", update->role } };
    const MemberChanges& changes = update->changes;
    if (changes.access.allUnits)
        body.insert("all_units", *changes.access.allUnits);
    if (changes.access.unitIds)
        body.insert("unit_ids", QJsonArray::fromStringList(*changes.access.unitIds));
    // Clearing comes first: a null tells the service to remove the profile, while leaving the key
    // out would say nothing of it.
    if (changes.access.clearAccessProfile)
        body.insert("access_profile_id", QJsonValue::Null);
    else if (changes.access.accessProfileId)
        body.insert("access_profile_id", *changes.access.accessProfileId);
    if (changes.unitRoles)
        body.insert("unit_roles", toJsonArray(*changes.unitRoles));
    return body;
}

} // namespace

TEST(UnitMemberAccess, TheUnitKeyComesFromTheUnitsOwnEntryOnlyWithSeveralUnits)
{
    // The entry of unit 11 names profile 3 and the member as a whole has profile 2. The flag for
    // several units decides which of them is read.
    EXPECT_EQ(memberUnitAccessKey(unitAccessCarla, "11", true), "profile:3");
    EXPECT_EQ(memberUnitAccessKey(unitAccessCarla, "11", false), "profile:2");
    // The entry of unit 10 says nothing: the member-wide key decides.
    EXPECT_EQ(memberUnitAccessKey(unitAccessCarla, "10", true), "profile:2");
    EXPECT_EQ(memberWideAccessKey(QJsonObject { { "role", "admin" } }), "admin");
    // Staff without a profile has permissions of its own, hence "custom".
    EXPECT_EQ(memberWideAccessKey(QJsonObject { { "role", "staff" } }), "custom");
}

TEST(UnitMemberAccess, ProfileChangesSendTheRoleAndEitherTheProfileOrTheUnitEntries)
{
    struct Case
    {
        const char* name;
        QString key;
        QString unitId;
        bool perUnit;
        QByteArray body;
    };
    // With one unit the member's own role and profile change. With several, the role stays "staff"
    // and the whole entry list is sent: the changed unit goes to the end, and the stray entry is
    // dropped.
    const Case cases[] = {
        { "single unit, a profile", "profile:1", "10", false, R"({"role":"staff","access_profile_id":"1"})" },
        { "single unit, administrator", "admin", "10", false, R"({"role":"admin","access_profile_id":null})" },
        { "several units, a new entry after the others", "admin", "10", true,
            R"({"role":"staff","unit_roles":[{"unit_id":"11","role":"staff","access_profile_id":"3"},)"
            R"({"unit_id":"10","role":"admin","access_profile_id":null}]})" },
        { "several units, the member-wide key drops the entry", "profile:2", "11", true,
            R"({"role":"staff","unit_roles":[{"unit_id":"10","role":"staff"}]})" },
        { "the current key sends nothing", "profile:3", "11", true, "{}" },
        { "custom sends nothing", "custom", "10", true, "{}" },
    };
    for (const Case& c : cases) {
        const QJsonObject body = unitAccessBody(memberProfileUpdate(unitAccessCarla, c.key, c.unitId, c.perUnit));
        EXPECT_EQ(body, QJsonDocument::fromJson(c.body).object()) << c.name;
    }
}

TEST(UnitMemberAccess, LinkingKeepsAtLeastOneUnitAndTurnsAllUnitsIntoAList)
{
    const QStringList all { "10", "11", "12" };
    const QJsonObject everywhere { { "role", "admin" }, { "all_units", true } };
    // Unlinking 10 from a member with all units spells out the rest of the list, 11 and 12, and
    // turns the flag off.
    EXPECT_EQ(unitAccessBody(memberUnitLinkUpdate(everywhere, "10", false, all)),
        QJsonDocument::fromJson(R"({"role":"admin","all_units":false,"unit_ids":["11","12"]})").object());
    const QJsonObject onlyHere { { "unit_ids", QJsonArray { 10 } } };
    // Removing the last unit gives no update at all, so there is nothing to send.
    EXPECT_FALSE(memberUnitLinkUpdate(onlyHere, "10", false, all));
    EXPECT_EQ(unitAccessBody(memberUnitLinkUpdate(onlyHere, "12", true, all)),
        QJsonDocument::fromJson(R"({"role":"staff","all_units":false,"unit_ids":["10","12"]})").object());
}

TEST(UnitMemberAccess, LinkedNamesLeaveOutThisUnitAndInactiveOnes)
{
    // Unit 12 shares stock but is inactive, and unit 13 refuses to share patients and says nothing
    // of stock. The last argument chooses stock instead of patients.
    const JsonList units { QJsonObject { { "id", 10 }, { "name", "Centro" }, { "shares_stock", true } },
        QJsonObject { { "id", 11 }, { "name", "Jardins" }, { "shares_stock", true } },
        QJsonObject { { "id", 12 }, { "name", "Moema" }, { "is_active", false }, { "shares_stock", true } },
        QJsonObject { { "id", 13 }, { "shares_patients", false } } };
    EXPECT_EQ(linkedUnitNames(units, "10", false), QStringList { "Jardins" });
    // Unit 13's own refusal does not empty its list: the other units are judged by their own
    // records.
    EXPECT_EQ(linkedUnitNames(units, "13", false), (QStringList { "Centro", "Jardins" }));
    EXPECT_EQ(linkedUnitNames(units, "10", true), QStringList { "Jardins" });
}

TEST(UnitMemberAccess, ACopyLineNamesTheSourceAndTheDayWhenKnown)
{
    // Without a signed-in clinic the day is the computer's: 23:30 UTC is already the 5th in Auckland.
    const tests::MachineTimeZone zone("America/Sao_Paulo");
    // In São Paulo, three hours behind UTC, this is 20:30 on the 4th, the day the line shows.
    const QString at = QStringLiteral("2026-03-04T23:30:00Z");
    EXPECT_EQ(copyRecordLine("Já copiado de ", QJsonObject { { "from_unit_name", "Centro" }, { "at", at } }),
        "Já copiado de Centro em 04/03/2026.");
    // A date that cannot be read drops the day, and a missing name becomes "outra clínica".
    EXPECT_EQ(copyRecordLine("Já copiado de ", QJsonObject { { "at", "ontem" } }), "Já copiado de outra clínica.");
}
