/*
 * Checks the functions that read a member's stored JSON into an editable draft and turn a draft
 * back into the changes a save sends, along with the texts shown on the way. No window or service
 * takes part: the JSON constants below stand in for the offered profiles, clinics and catalogue.
 * Where a test walks a table of cases, SCOPED_TRACE adds the row's name to a failure.
 */
#include "core/time/clinic_clock.h"
#include "features/profile/models/member_access_rules.h"

#include <QJsonArray>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Covers one complete profile, one with an empty id and one with a number for an id and no name.
// The "bad" entry in the first one's meta holds a number where a map belongs.
const JsonList memberRulesProfiles {
    QJsonObject { { "id", "p1" }, { "name", "Recepção" }, { "permissions", QJsonArray { "agenda.read" } },
        { "permissions_meta", QJsonObject { { "agenda.read", QJsonObject { { "days", 7 } } }, { "bad", 3 } } } },
    QJsonObject { { "id", "" }, { "name", "Sem id" } },
    QJsonObject { { "id", 9 } },
};

// One id is text and the other a number, and the cases below ask for each in the opposite form
// too, so ids have to match by their text. The empty name of clinic 11 brings out the fallback
// word "Clínica".
const JsonList memberRulesUnits {
    QJsonObject { { "id", "10" }, { "name", "Centro" } },
    QJsonObject { { "id", 11 }, { "name", "" } },
};

const QJsonObject memberRulesCatalogue { { "role_defaults",
    QJsonObject { { "staff", QJsonArray { "dashboard.read", "patients.read" } } } } };

} // namespace

TEST(MemberAccessRules, OtherClinicNotesNameTheClinicAndWhatTheMemberIsThere)
{
    struct Case
    {
        const char* name;
        QJsonArray unitRoles;
        QStringList notes;
    };
    // A note is the clinic's name and then the access held there. Unit 10 with role admin finds
    // "Centro" and gives "Centro: Administrador"; an unknown profile and a missing one both end in
    // "Perfil". A clinic outside the list gives no note, and an entry that is no map is passed
    // over without stopping the ones after it.
    const Case cases[] = {
        { "absent clinic gives none", { QJsonObject { { "unit_id", "99" }, { "role", "admin" } } }, {} },
        { "admin", { QJsonObject { { "unit_id", 10 }, { "role", "admin" } } }, { "Centro: Administrador" } },
        { "known profile", { QJsonObject { { "unit_id", "10" }, { "role", "staff" }, { "access_profile_id", "p1" } } },
            { "Centro: Recepção" } },
        { "profile not offered", { QJsonObject { { "unit_id", "11" }, { "access_profile_id", "zz" } } },
            { "Clínica: Perfil" } },
        { "no profile", { QJsonObject { { "unit_id", "11" }, { "role", "staff" } } }, { "Clínica: Perfil" } },
        { "not a map", { "10", QJsonObject { { "unit_id", "10" }, { "role", "admin" } } },
            { "Centro: Administrador" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QJsonObject member { { "unit_roles", c.unitRoles } };
        EXPECT_EQ(memberUnitRoleNotes(member, memberRulesUnits, memberRulesProfiles), c.notes);
    }
}

TEST(MemberAccessRules, TheAccessChoicesSkipProfilesWithoutAnId)
{
    // The two fixed choices come first, then the profiles in their list order. The key is
    // "profile:" before the id, so the number 9 becomes "profile:9", and a profile without a name
    // is shown as "Perfil".
    const QList<std::pair<QString, QString>> expected { { "admin", "Administrador" }, { "staff", "Equipe (padrão)" },
        { "profile:p1", "Recepção" }, { "profile:9", "Perfil" } };
    EXPECT_EQ(memberEditorAccessOptions(memberRulesProfiles), expected);
}

TEST(MemberAccessRules, StoredMetaKeepsOnlyItsMapEntries)
{
    struct Case
    {
        const char* name;
        QJsonValue stored;
        QJsonObject decoded;
    };
    // A value that is no map as a whole decodes to an empty map. Within a map each entry is judged
    // alone: "a" holds a map and stays, while "b" and "c" are dropped.
    const Case cases[] = {
        { "not a map", QJsonArray { 1 }, {} },
        { "null", QJsonValue::Null, {} },
        { "mixed", QJsonObject { { "a", QJsonObject { { "x", 1 } } }, { "b", 2 }, { "c", "t" } },
            QJsonObject { { "a", QJsonObject { { "x", 1 } } } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodePermissionsMeta(c.stored), c.decoded);
    }
}

TEST(MemberAccessRules, TheSaveCarriesUnitsAndMarksByTheRoleChosen)
{
    struct Case
    {
        const char* name;
        QString key;
        bool allUnits;
        bool pending;
        bool showTree;
        QString role;
        bool sentAllUnits;
        QStringList unitIds;
        std::optional<QString> profileId;
        bool marksSent;
    };
    // Owner and admin go out with every clinic and an empty id list, even though the draft has
    // allUnits off and two clinics chosen. Marks are sent when the role is staff, marks are
    // pending and the tree is shown; the last row has the first two but no tree, so it sends none.
    const Case cases[] = {
        { "owner", "owner", false, true, false, "owner", true, {}, std::nullopt, false },
        { "admin", "admin", false, true, false, "admin", true, {}, std::nullopt, false },
        { "staff, clinics", "staff", false, true, true, "staff", false, { "10", "11" }, std::nullopt, true },
        { "staff, untouched marks", "staff", false, false, true, "staff", false, { "10", "11" }, std::nullopt, false },
        { "staff, every clinic", "staff", true, false, true, "staff", true, {}, std::nullopt, false },
        { "profile", "profile:p1", false, true, true, "staff", false, { "10", "11" }, QString("p1"), true },
        { "profile, no catalogue", "profile:p1", false, true, false, "staff", false, { "10", "11" }, QString("p1"),
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemberDraft draft;
        draft.accessKey = c.key;
        draft.allUnits = c.allUnits;
        // A set has no order, yet the ids are expected as "10", "11", so the list that is sent has
        // to be sorted.
        draft.selectedUnitIds = { "11", "10" };
        draft.permissions = { "agenda.read" };
        draft.pending = c.pending;
        const MemberSaveInputs inputs { .showTree = c.showTree,
            .editorMeta = QJsonObject { { "agenda.read", QJsonObject { { "days", 3 } } } } };
        const MemberChanges changes = memberSaveChanges(draft, {}, inputs);
        EXPECT_EQ(draft.role(), c.role);
        EXPECT_EQ(changes.access.allUnits, c.sentAllUnits);
        EXPECT_EQ(changes.access.unitIds, c.unitIds);
        EXPECT_EQ(changes.access.accessProfileId, c.profileId);
        // A save either carries a profile id or asks for the stored one to be cleared, so the two
        // fields must always disagree.
        EXPECT_EQ(changes.access.clearAccessProfile, !c.profileId.has_value());
        EXPECT_EQ(changes.access.permissions.has_value(), c.marksSent);
        EXPECT_EQ(changes.access.permissionsMeta.has_value(), c.marksSent);
        if (c.marksSent) {
            // The draft was given no meta here, so these 3 days can come only from the inputs'
            // editorMeta.
            EXPECT_EQ(changes.access.permissionsMeta->value(u"agenda.read").toObject().value(u"days"), 3);
        }
    }
}

TEST(MemberAccessRules, SeedingReadsTheMemberAsStored)
{
    // The values are mixed on purpose: ids as text and as numbers, a 1 for a flag, empty texts,
    // and a date in the display format where the ISO one is read.
    const QJsonObject member { { "id", "12" }, { "role", "staff" },
        { "access_profile", QJsonObject { { "id", "p1" } } }, { "all_units", 1 },
        { "unit_ids", QJsonArray { 10, "11" } }, { "member_status", "" }, { "agenda_color", "" },
        { "birth_date", "1990-03-05" }, { "admission_date", "05/03/1990" }, { "rqe", "44" },
        { "certificate", QJsonValue::Null } };
    const MemberDraft draft = MemberDraft::seed(member, memberRulesProfiles, memberRulesCatalogue);
    EXPECT_EQ(draft.memberId, 12);
    EXPECT_EQ(draft.accessKey, QStringLiteral("profile:p1"));
    EXPECT_EQ(draft.role(), QStringLiteral("staff"));
    // Only a true flag counts.
    EXPECT_FALSE(draft.allUnits);
    EXPECT_EQ(draft.selectedUnitIds, (QSet<QString> { "10", "11" }));
    // The member has no marks of its own, so those of its profile p1 are taken, ahead of the
    // catalogue's staff defaults.
    EXPECT_EQ(draft.permissions, QStringList { "agenda.read" });
    // An empty status or colour counts as missing and gets the default. The has_agenda key is
    // absent altogether, and the draft's flag is then on.
    EXPECT_EQ(draft.status, QStringLiteral("ativo"));
    EXPECT_TRUE(draft.hasAgenda);
    EXPECT_EQ(draft.agendaColor, QStringLiteral("#3B82F6"));
    EXPECT_TRUE(draft.isDoctor);
    EXPECT_FALSE(draft.certificate);
    const MemberTexts texts = MemberTexts::of(member);
    // The stored 1990-03-05 is turned round for display. The admission date is stored as
    // 05/03/1990, which is not ISO, and therefore gives an empty text.
    EXPECT_EQ(texts.birth, QStringLiteral("05/03/1990"));
    EXPECT_TRUE(texts.admission.isEmpty());
    // A team member without marks starts from the catalogue's staff defaults, or none without a catalogue.
    const QJsonObject staff { { "role", "staff" } };
    EXPECT_EQ(MemberDraft::seed(staff, {}, memberRulesCatalogue).permissions,
        (QStringList { "dashboard.read", "patients.read" }));
    EXPECT_TRUE(MemberDraft::seed(staff, {}, std::nullopt).permissions.isEmpty());
}

TEST(MemberAccessRules, TypedDatesAreStrict)
{
    // An empty text is no error, since a date may be left out. 31/02 has the right shape but is no
    // day of the calendar, and a two-digit year is refused too.
    EXPECT_FALSE(memberDateError(""));
    EXPECT_FALSE(memberDateError("05/03/1990"));
    EXPECT_TRUE(memberDateError("31/02/1990"));
    EXPECT_TRUE(memberDateError("05/03/19"));
    EXPECT_TRUE(memberDateError("00/13/2020"));
}

TEST(MemberAccessRules, TheCertificateLineFallsBackToItsFileNameThenAWord)
{
    ClinicClock clock;
    // Three hours behind UTC, 2026-06-01T01:00Z is still 22:00 on 31 May, so the second case below
    // tells the clinic's day from the UTC one.
    clock.setOffsetMinutes(-180);
    // The lambda hides the function of the same name, so its body has to call that one by its
    // qualified name.
    const auto memberCertificateStatus
        = [&clock](const QJsonObject& certificate) { return oravela::memberCertificateStatus(certificate, clock); };
    EXPECT_EQ(memberCertificateStatus({ { "certificate_cn", "ANA" }, { "valid_until", "2026-05-31T23:59:59Z" } }),
        QStringLiteral("ANA · válido até 31/05/2026"));
    // The validity is the clinic's day, not the computer's nor UTC's.
    EXPECT_EQ(memberCertificateStatus({ { "certificate_name", "a.pfx" }, { "valid_until", "2026-06-01T01:00:00Z" } }),
        QStringLiteral("a.pfx · válido até 31/05/2026"));
    EXPECT_EQ(memberCertificateStatus({ { "certificate_name", "a.pfx" } }), QStringLiteral("a.pfx"));
    EXPECT_EQ(memberCertificateStatus({}), QStringLiteral("Certificado"));
    // A validity that cannot be read as a time is shown as it was stored instead of being dropped.
    EXPECT_EQ(
        memberCertificateStatus({ { "valid_until", "depois" } }), QStringLiteral("Certificado · válido até depois"));
}

} // namespace oravela::tests
