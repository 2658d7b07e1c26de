// The team page's rules without widgets: labels of roles, units and names, who misses a profile's change,
// what each row offers each viewer, who may remove or hand over the clinic, the add member dialog's options
// and the invitation it sends, and the productivity table's order and dates.

#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/access/member_lifecycle.h"
#include "features/access/models/access_member_rules.h"
#include "features/access/models/access_profile_rules.h"
#include "features/access/models/collaborator_rows.h"
#include "features/access/widgets/permission_section.h"

#include "screenshot.h"

#include <QJsonArray>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The three base keys are inserted after the extras, so an "id", "name" or "role" passed in extra
// is overwritten by the argument of the same name. The id is stored as a JSON number, which
// matters to the tests that compare it with an id held as text.
QJsonObject accessMember(qint64 id, const QString& name, const QString& role, QJsonObject extra = {})
{
    extra.insert("id", id);
    extra.insert("name", name);
    extra.insert("role", role);
    return extra;
}

// Ids count up from 1, because the size is read before the new unit is appended: the first unit
// gets 0 + 1, the second 1 + 1.
QJsonArray accessUnits(const QStringList& names)
{
    QJsonArray units;
    for (const QString& name : names)
        units.append(QJsonObject { { "id", units.size() + 1 }, { "name", name } });
    return units;
}

} // namespace

// Up to three names are written out. From four on, the first two stay and the rest become a
// number, so five names give 5 - 2 = 3 in "A, B e mais 3". A list of exactly three must not become
// "A, B e mais 1".
TEST(AccessLabels, NamesListShortensFromFourNames)
{
    const struct
    {
        QStringList names;
        const char* text;
    } cases[] = {
        { { "A" }, "A" },
        { { "A", "B" }, "A e B" },
        { { "A", "B", "C" }, "A, B e C" },
        { { "A", "B", "C", "D" }, "A, B e mais 2" },
        { { "A", "B", "C", "D", "E" }, "A, B e mais 3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesList(c.names), QString::fromUtf8(c.text)) << c.names.join(u',').toStdString();
}

// The role and the all_units flag are each enough for the "all" label: an owner whose list is
// empty still reads as having every unit, while a staff member with no list reads as having none.
// Past two units the rest is counted, so five units give 5 - 2 = "+3".
TEST(AccessLabels, UnitLabelNamesAtMostTwoUnits)
{
    const struct
    {
        // Names the case when an expectation fails, since the loop reports the same source line
        // for all of them.
        const char* trace;
        QJsonObject member;
        const char* label;
    } cases[] = {
        { "owner without units", accessMember(1, "Ana", "owner", { { "units", QJsonArray() } }), "Todas as clínicas" },
        { "all units", accessMember(2, "Bia", "staff", { { "all_units", true } }), "Todas as clínicas" },
        { "no list", accessMember(3, "Caio", "staff"), "Nenhuma clínica atribuída" },
        { "only empty names",
            accessMember(4, "Davi", "staff",
                { { "units", QJsonArray { QJsonObject { { "id", 1 } }, QJsonObject { { "name", "" } } } } }),
            "Nenhuma clínica atribuída" },
        { "two", accessMember(5, "Eva", "staff", { { "units", accessUnits({ "Centro", "Jardins" }) } }),
            "Centro, Jardins" },
        { "three", accessMember(6, "Fábio", "staff", { { "units", accessUnits({ "A", "B", "C" }) } }), "A, B +1" },
        { "five", accessMember(7, "Gil", "staff", { { "units", accessUnits({ "A", "B", "C", "D", "E" }) } }),
            "A, B +3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(unitAccessLabel(c.member), QString::fromUtf8(c.label)) << c.trace;
}

// The label falls back in steps: the profile's name, then the label of the role, then "Equipe".
// The object with neither profile nor role covers the last step.
TEST(AccessLabels, RoleLabelPrefersTheProfileName)
{
    const QJsonObject profile { { "id", "2" }, { "name", "Recepção" } };
    EXPECT_EQ(memberRoleLabel(accessMember(1, "Ana", "staff", { { "access_profile", profile } })), u"Recepção");
    // A null name must not yield an empty label. The member is an admin here so that the fallback
    // to the role can be told apart from the final default, which reads the same as "staff".
    const QJsonObject nameless { { "id", "2" }, { "name", QJsonValue::Null } };
    EXPECT_EQ(memberRoleLabel(accessMember(1, "Ana", "admin", { { "access_profile", nameless } })), u"Administrador");
    EXPECT_EQ(memberRoleLabel(accessMember(1, "Ana", "owner")), u"Proprietário");
    EXPECT_EQ(memberRoleLabel(accessMember(1, "Ana", "staff")), u"Equipe");
    EXPECT_EQ(memberRoleLabel(QJsonObject {}), u"Equipe");
}

// A member is named when his own keys lack something the profile gained or still hold something it
// lost. Those with an empty permissions list follow the profile and are left out, and so are
// members of another profile.
TEST(AccessProfileChange, OnlyMembersWithOwnKeysThatMissTheChangeAreNamed)
{
    const QJsonObject onProfile { { "id", "p1" }, { "name", "Recepção" } };
    // Traced for "c added, b removed": member 2 has c and no b, so nothing is missed; member 3
    // lacks c; member 5 has c but keeps b; member 6 lacks c and has no name, so he appears as
    // "Membro". With only b removed, member 5 is the one left, being the sole holder of b.
    const JsonList members {
        accessMember(1, "Sem ajustes", "staff", { { "access_profile", onProfile }, { "permissions", QJsonArray() } }),
        accessMember(2, "Já tem", "staff",
            { { "access_profile", onProfile }, { "permissions", QJsonArray { "a.read", "c.read" } } }),
        accessMember(
            3, "Falta", "staff", { { "access_profile", onProfile }, { "permissions", QJsonArray { "a.read" } } }),
        accessMember(4, "Outro perfil", "staff",
            { { "access_profile", QJsonObject { { "id", "p2" } } }, { "permissions", QJsonArray { "a.read" } } }),
        accessMember(5, "Guarda o removido", "staff",
            { { "access_profile", onProfile }, { "permissions", QJsonArray { "b.read", "c.read" } } }),
        QJsonObject { { "id", 6 }, { "access_profile", onProfile }, { "permissions", QJsonArray { "x" } } },
    };
    const struct
    {
        const char* trace;
        // The new keys come before the old ones, in the same order as the function's parameters.
        // Both are plain string lists, so a swap would compile and turn additions into removals.
        QStringList after;
        QStringList before;
        QStringList names;
    } cases[] = {
        { "same keys in another order", { "b.read", "a.read" }, { "a.read", "b.read" }, {} },
        { "c added, b removed", { "a.read", "c.read" }, { "a.read", "b.read" },
            { "Falta", "Guarda o removido", "Membro" } },
        { "only b removed", { "a.read" }, { "a.read", "b.read" }, { "Guarda o removido" } },
    };
    for (const auto& c : cases) {
        // The result is compared as a list, so the names must also come out in the order of the
        // members.
        EXPECT_EQ(customizedMembersMissingProfileChange(c.after, c.before, members, QStringLiteral("p1")), c.names)
            << c.trace;
    }
}

// The verb has to agree with the number of names: "segue" and "tem" for one, "seguem" and "têm"
// for two. An empty applied_members list reads like a missing one and adds no "também para" part.
TEST(AccessProfileChange, NoticesAndQuestionCountTheNames)
{
    EXPECT_EQ(accessProfileUpdateNotice(QJsonObject {}), u"Perfil atualizado");
    EXPECT_EQ(accessProfileUpdateNotice(QJsonObject { { "applied_members", QJsonArray { "Ana", "Bia" } } }),
        u"Perfil atualizado, também para Ana e Bia");
    EXPECT_EQ(accessProfileUpdateNotice(
                  QJsonObject { { "applied_members", QJsonArray() }, { "customized_members", QJsonArray { "Ana" } } }),
        u"Perfil atualizado. Ana segue com os próprios ajustes");
    EXPECT_EQ(accessProfileUpdateNotice(QJsonObject { { "customized_members", QJsonArray { "Ana", "Bia" } } }),
        u"Perfil atualizado. Ana e Bia seguem com os próprios ajustes");
    // Only the opening is checked, up to the point where the number of names stops mattering. The
    // wording after it can change without breaking this test.
    EXPECT_TRUE(accessProfilePropagationQuestion({ "Ana" }).startsWith(u"Ana tem permissões ajustadas na própria ficha "
                                                                       u"e não recebe o que"));
    EXPECT_TRUE(accessProfilePropagationQuestion({ "Ana", "Bia" })
                    .startsWith(u"Ana e Bia têm permissões ajustadas na "
                                u"própria ficha e não recebem o que"));
}

namespace {

// One viewer looking at one row, with the layout as a third input. The expected entries are
// compared only when the expected trailing is the menu; for the other kinds they are not read.
struct MemberRowCase
{
    const char* trace;
    QJsonObject member;
    MemberViewer viewer;
    bool compact;
    MemberTrailing trailing;
    MemberTap tap;
    QStringList entries;
};

// Keeps the order of the entries, so comparing the labels checks the sequence in the menu as well
// as the wording.
QStringList memberEntryLabels(const QList<MemberMenuEntry>& entries)
{
    QStringList labels;
    for (const MemberMenuEntry& entry : entries)
        labels.append(entry.label);
    return labels;
}

} // namespace

TEST(AccessMemberRows, MenuEntriesFollowTheViewer)
{
    // The fields are filled by position: an id, then four flags of the same type. A swapped pair
    // of flags would still compile, so check the order against the struct when it changes. Ids 1
    // and 2 equal those of the owner and admin rows below, which is what makes the "own row"
    // cases.
    const MemberViewer owner { 1, true, true, true, true };
    const MemberViewer admin { 2, false, true, false, false };
    const MemberViewer deleter { 3, false, false, true, true };
    const QJsonObject ownerRow = accessMember(1, "Ana", "owner");
    const QJsonObject adminRow = accessMember(2, "Bruno", "admin");
    const QJsonObject staff = accessMember(5, "Elisa", "staff");
    // Both flags are set, as the invited person has not signed in either. The pending state must
    // win, giving "Reenviar convite" and not "Enviar acesso de novo".
    const QJsonObject pending
        = accessMember(6, "Fernanda", "staff", { { "invite_pending", true }, { "never_logged_in", true } });
    const QJsonObject neverIn = accessMember(7, "Gustavo", "staff", { { "never_logged_in", true } });
    // The compact cases pair with the wide ones. For the owner on a plain staff row the menu gives
    // way to the tap alone, but a pending row keeps its menu, and so does the staff row seen by
    // the admin. The tap target stays the same in both layouts.
    const MemberRowCase cases[] = {
        { "owner on his own row", ownerRow, owner, false, MemberTrailing::ownProfileButton, MemberTap::ownProfile, {} },
        { "owner on a staff row", staff, owner, false, MemberTrailing::menu, MemberTap::profile,
            { "Editar dados e acesso", "Transferir titularidade", "Remover" } },
        { "admin on the owner's row", ownerRow, admin, false, MemberTrailing::none, MemberTap::none, {} },
        { "admin on his own row", adminRow, admin, false, MemberTrailing::menu, MemberTap::ownProfile,
            { "Meu perfil", "Editar dados e acesso" } },
        { "delete without update", staff, deleter, false, MemberTrailing::none, MemberTap::none, {} },
        { "pending invite", pending, owner, false, MemberTrailing::menu, MemberTap::profile,
            { "Reenviar convite", "Editar dados e acesso", "Transferir titularidade", "Remover" } },
        { "never signed in", neverIn, admin, false, MemberTrailing::menu, MemberTap::profile,
            { "Enviar acesso de novo", "Editar dados e acesso" } },
        { "compact, active, access write", staff, owner, true, MemberTrailing::none, MemberTap::profile,
            { "Editar dados e acesso", "Transferir titularidade", "Remover" } },
        { "compact, pending", pending, owner, true, MemberTrailing::menu, MemberTap::profile,
            { "Reenviar convite", "Editar dados e acesso", "Transferir titularidade", "Remover" } },
        { "compact without access write", staff, admin, true, MemberTrailing::menu, MemberTap::profile,
            { "Editar dados e acesso" } },
    };
    for (const MemberRowCase& c : cases) {
        SCOPED_TRACE(c.trace);
        // The flags are worked out once per row and viewer and then feed the trailing, the tap and
        // the menu. The layout is passed to the trailing alone, so it cannot alter the tap or the
        // entries.
        const MemberRowFlags row = memberRowFlags(c.member, c.viewer);
        EXPECT_EQ(memberTrailing(row, c.viewer, c.compact), c.trailing);
        EXPECT_EQ(memberTap(row), c.tap);
        if (c.trailing == MemberTrailing::menu) {
            EXPECT_EQ(memberEntryLabels(memberMenuEntries(row, c.viewer)), c.entries);
        }
    }
}

// A row shows one badge for the state of its account, even when several flags apply, and the role
// label closes the list. The viewer's own row starts with "Você".
TEST(AccessMemberRows, BadgesTellTheStateOnce)
{
    // Id 5 matches the third member checked below and neither of the other two.
    const MemberViewer viewer { 5, false, true, false, false };
    const auto labels = [&viewer](const QJsonObject& member) {
        QStringList shown;
        for (const MemberBadge& badge : memberBadges(member, memberRowFlags(member, viewer)))
            shown.append(badge.label);
        return shown;
    };
    // With both flags set, only the pending invitation is told; "Nunca entrou" would say the same
    // thing twice.
    EXPECT_EQ(labels(accessMember(6, "F", "staff", { { "invite_pending", true }, { "never_logged_in", true } })),
        (QStringList { "Convite pendente", "Equipe" }));
    EXPECT_EQ(labels(accessMember(7, "G", "staff", { { "never_logged_in", true } })),
        (QStringList { "Nunca entrou", "Equipe" }));
    EXPECT_EQ(labels(accessMember(5, "E", "staff", { { "never_logged_in", true }, { "member_status", "ferias" } })),
        (QStringList { "Você", "Férias", "Equipe" }))
        << "the viewer's own row never says it never signed in";
    // The stored status is a plain code without accents ("ferias"), while the badge carries the
    // written form ("Férias"). An empty status counts as active.
    const struct
    {
        const char* status;
        const char* label;
        MemberBadgeTone tone;
    } statuses[] = { { "inativo", "Inativo", MemberBadgeTone::danger }, { "ferias", "Férias", MemberBadgeTone::gold },
        { "afastado", "Afastado", MemberBadgeTone::gold }, { "active", "Ativo", MemberBadgeTone::success },
        { "", "Ativo", MemberBadgeTone::success } };
    for (const auto& s : statuses) {
        EXPECT_EQ(
            memberStatusBadge(QString::fromLatin1(s.status)), (MemberBadge { QString::fromUtf8(s.label), s.tone }))
            << s.status;
    }
}

// A member matches if the search text is found in any of the three. "administrador" finds Bruno
// though his stored role is "admin", so it is the displayed label that is searched, not the raw
// value.
TEST(AccessMemberRows, SearchReadsNameEmailAndRoleLabel)
{
    const JsonList members {
        accessMember(1, "Ana Souza", "owner", { { "email", "ana@x.dev" } }),
        accessMember(2, "Bruno", "admin", { { "email", "bruno@x.dev" } }),
        accessMember(3, "Carla", "staff",
            { { "email", "carla@x.dev" }, { "access_profile", QJsonObject { { "id", "3" }, { "name", "Recepção" } } } })
    };
    const auto names = [&members](const QString& search) {
        QStringList shown;
        for (const QJsonObject& member : filteredMembers(members, search))
            shown.append(member.value(u"name").toString());
        return shown;
    };
    // Blanks alone count as no search: everyone is returned, in the given order.
    EXPECT_EQ(names(QStringLiteral("  ")), (QStringList { "Ana Souza", "Bruno", "Carla" }));
    EXPECT_EQ(names(QStringLiteral("administrador")), (QStringList { "Bruno" }));
    // Case is ignored for accented letters too, so the upper-case Ç and à match the profile's
    // "Recepção".
    EXPECT_EQ(names(QStringLiteral("RECEPÇÃO")), (QStringList { "Carla" }));
    EXPECT_EQ(names(QStringLiteral("recepcao")), QStringList()) << "accents are compared as typed";
    EXPECT_EQ(names(QStringLiteral("x.dev")), (QStringList { "Ana Souza", "Bruno", "Carla" }));
}

// Two missing or empty ids must not count as equal, or a member without an id would pass for a
// user without one. Numbers and texts are compared by what they spell, so 42 equals "42".
TEST(AccessLifecycle, SameMemberIdNeedsAFirstId)
{
    EXPECT_FALSE(sameMemberId(QJsonValue(), QJsonValue()));
    EXPECT_FALSE(sameMemberId(QJsonValue(""), QJsonValue("")));
    EXPECT_TRUE(sameMemberId(QJsonValue(42), QJsonValue("42")));
    EXPECT_FALSE(sameMemberId(QJsonValue(42), QJsonValue(43)));
}

TEST(AccessLifecycle, RemoveAndTransferByViewer)
{
    const QJsonObject ownerUser { { "id", 1 }, { "role", "owner" } };
    // This id is text while accessMember stores a number. The check for oneself has to bridge the
    // two, or the admin would be offered his own removal.
    const QJsonObject adminUser { { "id", "2" }, { "role", "admin" } };
    // Being able to read and update members does not bring removal with it; that takes the delete
    // key held by the next user.
    const QJsonObject staffUser { { "id", 9 }, { "role", "staff" },
        { "permissions", QJsonArray { "access.read", "access.members.update" } } };
    const QJsonObject deleterUser { { "id", 9 }, { "role", "staff" },
        { "permissions", QJsonArray { "access.members.delete" } } };
    const struct
    {
        const char* trace;
        QJsonObject user;
        QJsonObject member;
        // The first value is removal, the second the handover. In these cases the handover is
        // offered solely to the owner, and nobody gets either action on himself.
        MemberLifecycle lifecycle;
    } cases[] = {
        { "owner on another member", ownerUser, accessMember(5, "E", "staff"), { true, true } },
        { "owner on himself", ownerUser, accessMember(1, "A", "owner"), { false, false } },
        { "admin on another member", adminUser, accessMember(5, "E", "staff"), { true, false } },
        { "admin on himself, id as text", adminUser, accessMember(2, "B", "admin"), { false, false } },
        { "admin on the owner", adminUser, accessMember(1, "A", "owner"), { true, false } },
        { "staff without delete", staffUser, accessMember(5, "E", "staff"), { false, false } },
        { "staff with delete", deleterUser, accessMember(5, "E", "staff"), { true, false } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(lifecycleForMember(c.member, c.user), c.lifecycle) << c.trace;
}

// With nothing ahead the text has no sentence about appointments at all, rather than "Há 0". One
// and four check the agreement of number, down to "nele" and "neles". The expected parts end in a
// space, which keeps them apart from the sentence that follows.
TEST(AccessLifecycle, AgendaOfferCountsTheAppointmentsAhead)
{
    EXPECT_EQ(agendaRemovalOfferText(QStringLiteral("Ana"), 0),
        u"Ana ainda aparece na agenda (filtro de profissionais e colunas). Dá para ligar de novo em Configurações › "
        u"Profissionais na agenda.");
    EXPECT_TRUE(agendaRemovalOfferText(QStringLiteral("Ana"), 1)
                    .contains(u"Há 1 agendamento futuro nesse nome; troque o profissional nele. "));
    EXPECT_TRUE(agendaRemovalOfferText(QStringLiteral("Ana"), 4)
                    .contains(u"Há 4 agendamentos futuros nesse nome; troque o profissional neles. "));
}

TEST(AccessAddMember, OptionsSeedsAndAssignment)
{
    // Each profile carries one special case: the first may not be assigned and has a malformed
    // meta entry, the second has no name and no assignable flag, the third has a numeric id and
    // the fourth an empty one.
    const JsonList profiles {
        QJsonObject { { "id", "1" }, { "name", "Gestão" }, { "assignable_by_me", false },
            { "permissions", QJsonArray { "medical_records.read", "patients.view_sensitive_data" } },
            { "permissions_meta",
                QJsonObject { { "financial.discount", QJsonObject { { "max_percentage", 10 } } }, { "bad", 3 } } } },
        QJsonObject { { "id", "2" }, { "permissions", QJsonArray { "patients.read" } } },
        QJsonObject { { "id", 3 }, { "name", "Número" } },
        QJsonObject { { "id", "" }, { "name", "Vazio" } },
    };
    const QList<std::pair<QString, QString>> options = memberAccessOptions(profiles);
    // The fixed admin option plus profiles 1 and 2 makes three. Profile 1 is listed although this
    // user may not assign it; that is decided separately by canAssignAccessOption. The assertion
    // is fatal so that at(2) is not reached on a shorter list.
    ASSERT_EQ(options.size(), 3) << "profiles whose id is not a non-empty text are not offered";
    EXPECT_EQ(options.at(0), (std::pair<QString, QString>("admin", "Administrador")));
    // A profile's option value is its id behind "profile:", which keeps it apart from "admin". The
    // functions below take the same value. A profile without a name is shown as "Perfil".
    EXPECT_EQ(options.at(2), (std::pair<QString, QString>("profile:2", "Perfil")));

    EXPECT_EQ(seedPermissionsFor(QStringLiteral("profile:2"), profiles), (QStringList { "patients.read" }));
    EXPECT_TRUE(seedPermissionsFor(QStringLiteral("admin"), profiles).isEmpty());
    // The entry "bad" holds a number instead of an object and is dropped, so only well-formed
    // entries reach the seed.
    EXPECT_EQ(
        seedPermissionsMetaFor(QStringLiteral("profile:1"), profiles).keys(), (QStringList { "financial.discount" }));

    // The last argument decides the admin option alone. It does not override a profile's own
    // false, and a profile stays assignable without it when the flag is absent or the id is not in
    // the list.
    EXPECT_FALSE(canAssignAccessOption(QStringLiteral("admin"), profiles, false));
    EXPECT_TRUE(canAssignAccessOption(QStringLiteral("admin"), profiles, true));
    EXPECT_FALSE(canAssignAccessOption(QStringLiteral("profile:1"), profiles, true));
    EXPECT_TRUE(canAssignAccessOption(QStringLiteral("profile:2"), profiles, false)) << "no value counts as assignable";
    EXPECT_TRUE(canAssignAccessOption(QStringLiteral("profile:9"), profiles, false));

    // Profile 1 holds both sensitive keys, so both parts are joined with "e" in one sentence. A
    // seed without such keys gives an empty text, meaning there is no warning to show.
    EXPECT_EQ(sensitiveSeedWarning(seedPermissionsFor(QStringLiteral("profile:1"), profiles)),
        u"Este perfil já vem com o prontuário dos pacientes e os dados sensíveis da ficha marcado. Se o acesso for "
        u"para contador, marketing ou fornecedor, desmarque em Permissões, abaixo.");
    EXPECT_TRUE(sensitiveSeedWarning({ "patients.read" }).isEmpty());

    // Spaces around the address are tolerated, but one inside it is not. A domain without a dot
    // and an address with nothing before the @ are refused.
    for (const char* valid : { "a@b.co", " ana.souza@clinica.dev " })
        EXPECT_TRUE(isValidMemberEmail(QString::fromLatin1(valid))) << valid;
    for (const char* invalid : { "", "ana", "ana@clinica", "a b@c.dev", "@c.dev" })
        EXPECT_FALSE(isValidMemberEmail(QString::fromLatin1(invalid))) << invalid;
}

// A key missing from the dialog's result must stay distinguishable from one that is present but
// empty. Without a password or permissions the fields are unset; an empty permissions_meta object
// still counts as set.
TEST(AccessAddMember, InvitationSendsWhatTheResultCarries)
{
    // The result holds both an id and the clear flag, so the two contradict each other and the
    // flag has to decide.
    const MemberInvitation cleared = memberInvitationOf(
        QJsonObject { { "email", "a@b.co" }, { "name", "Ana" }, { "role", "admin" }, { "access_profile_id", "3" },
            { "clear_access_profile", true }, { "all_units", true }, { "unit_ids", QJsonArray() } });
    EXPECT_TRUE(cleared.access.clearAccessProfile) << "a clear wins over an id";
    EXPECT_FALSE(cleared.password);
    EXPECT_FALSE(cleared.access.permissions);
    EXPECT_EQ(cleared.access.unitIds, QStringList());

    const MemberInvitation created
        = memberInvitationOf(QJsonObject { { "email", "a@b.co" }, { "name", "Ana" }, { "password", "Segredo123!" },
            { "role", "staff" }, { "access_profile_id", "2" }, { "clear_access_profile", false },
            { "permissions", QJsonArray { "patients.read" } }, { "permissions_meta", QJsonObject {} } });
    EXPECT_EQ(created.password, u"Segredo123!");
    EXPECT_FALSE(created.access.clearAccessProfile);
    EXPECT_EQ(created.access.accessProfileId, u"2");
    EXPECT_EQ(created.access.permissions, (QStringList { "patients.read" }));
    EXPECT_TRUE(created.access.permissionsMeta);
}

// Absent values go last when ascending and first when descending. Rows that tie keep their input
// order in both directions: by status, Bia comes before Caio going up and going down, which simply
// reversing the sorted list would break.
TEST(AccessProductivity, SortsAbsentValuesLastGoingUp)
{
    // The data sets traps for a plain comparison. "ana" is lower case and must still come before
    // "Bia". The session counts mix numbers with the text "9" and must sort as 2, 9, 10, whereas
    // as text "10" would come first. No row has overdue tasks, so that column leaves the order
    // untouched.
    const JsonList rows {
        QJsonObject { { "name", "Bia" }, { "is_online", false }, { "last_active_at", "2026-12-15T10:00:00Z" },
            { "session_count", 10 } },
        QJsonObject { { "name", "ana" }, { "is_online", true }, { "session_count", 2 } },
        QJsonObject { { "name", "Caio" }, { "is_online", false }, { "last_active_at", "2026-12-16T09:00:00Z" },
            { "session_count", "9" } },
    };
    const auto names = [](const JsonList& sorted) {
        QStringList shown;
        for (const QJsonObject& row : sorted)
            shown.append(row.value(u"name").toString());
        return shown;
    };
    const struct
    {
        CollaboratorColumn column;
        bool ascending;
        QStringList names;
    } cases[] = {
        { CollaboratorColumn::name, true, { "ana", "Bia", "Caio" } },
        { CollaboratorColumn::status, true, { "ana", "Bia", "Caio" } },
        { CollaboratorColumn::status, false, { "Bia", "Caio", "ana" } },
        { CollaboratorColumn::lastActive, true, { "Bia", "Caio", "ana" } },
        { CollaboratorColumn::lastActive, false, { "ana", "Caio", "Bia" } },
        { CollaboratorColumn::sessions, true, { "ana", "Caio", "Bia" } },
        { CollaboratorColumn::overdueTasks, true, { "Bia", "ana", "Caio" } },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(names(sortedCollaborators(rows, c.column, c.ascending)), c.names)
            << int(c.column) << (c.ascending ? " up" : " down");
    }
}

// A missing or null date means there was no activity, while a text that is not a date gives a
// dash, so unreadable data is not reported as "nunca".
TEST(AccessProductivity, LastActivityOnTheClinicsClock)
{
    ClinicClock clock;
    // Three hours behind UTC: 01:30 less 180 minutes is 22:30 on the 16th, so the date has to be
    // taken after the shift and not before.
    clock.setOffsetMinutes(-180);
    EXPECT_EQ(collaboratorLastActive(QJsonValue(), clock), u"nunca");
    EXPECT_EQ(collaboratorLastActive(QJsonValue(QJsonValue::Null), clock), u"nunca");
    EXPECT_EQ(collaboratorLastActive(QJsonValue("ontem"), clock), u"—");
    // 01:30 UTC is still the day before at the clinic.
    EXPECT_EQ(collaboratorLastActive(QJsonValue("2026-12-17T01:30:00Z"), clock), u"16/12 22:30");
    // A count missing from the row reads as zero.
    EXPECT_EQ(collaboratorCount(QJsonObject {}, u"tasks_open"), 0);
}

TEST(AccessLifecycle, TheBarShowsOnlyWhatIsAllowed)
{
    // The co_return is what makes this lambda a coroutine; with an empty body it would return no
    // task.
    const auto nothing = []() -> QCoro::Task<> { co_return; };
    MemberLifecycleBar none({ false, false }, nothing, nothing);
    EXPECT_EQ(none.maximumHeight(), 0) << "no room taken";
    EXPECT_TRUE(none.findChildren<QPushButton*>().isEmpty());
    // Declared before the bar that captures it by reference, so it outlives the callback.
    int removed = 0;
    MemberLifecycleBar both(
        { true, true },
        [&removed]() -> QCoro::Task<> {
            ++removed;
            co_return;
        },
        nothing);
    QStringList labels;
    for (const QPushButton* button : both.findChildren<QPushButton*>())
        labels.append(button->text());
    EXPECT_EQ(labels, (QStringList { "Remover", "Transferir titularidade" }));
    const QPushButton* remove = both.findChildren<QPushButton*>().first();
    // Icons are compared by their pixels at one size. The expected one must use the bar's own
    // button text colour, since a different tint would fail even with the right shape.
    EXPECT_EQ(remove->icon().pixmap(18).toImage(),
        themedIcon(u"person_remove", both.palette().color(QPalette::ButtonText)).pixmap(18).toImage())
        << "a person with a minus";
    // The bar is never shown here, so it is given its preferred size before the picture is taken.
    both.resize(both.sizeHint());
    tests::grabToPng(&both, QStringLiteral("member_lifecycle_bar"));
    // The first button is "Remover", as the labels checked above establish. The callback awaits
    // nothing, so it has finished by the time click() returns and the counter can be read at once.
    both.findChildren<QPushButton*>().first()->click();
    EXPECT_EQ(removed, 1);
    MemberLifecycleBar transferOnly({ false, true }, nothing, nothing);
    EXPECT_EQ(transferOnly.findChildren<QPushButton*>().size(), 1);
}

// A group's mark: a ticked circle when all is on, a partly filled box when some is, an empty ring when none;
// all three in the primary colour.
TEST(PermissionGroupMark, TellsAllSomeOrNone)
{
    // Zero of zero is the edge case: enabled equals total there, yet the mark must be the empty
    // ring, so "none" has to be decided before "all".
    const struct
    {
        int enabled;
        int total;
        const char16_t* icon;
    } cases[] = {
        { 3, 3, u"check_circle" },
        { 1, 3, u"indeterminate_check_box" },
        { 0, 3, u"radio_button_unchecked" },
        { 0, 0, u"radio_button_unchecked" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled);
        // The expected mark is drawn with the same icon function, colour and size, then both are
        // turned into images, because QPixmap has no comparison by content.
        const QImage expected = iconPixmap(QStringView(c.icon), appColors().sage600, 20).toImage();
        EXPECT_EQ(permissionGroupMark(c.enabled, c.total).toImage(), expected);
    }
}
