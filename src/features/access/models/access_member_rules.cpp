/*
 * Holds the rules of the team's member list: labels, badges, what each row offers the viewer, and
 * the search. Everything is computed from the member's JSON and the arguments, without stored
 * state or requests. memberRowFlags comes first, since the badges, row end, tap and menu are all
 * chosen from its flags. The permission comparison is separate: it finds who would miss a change
 * made to a profile.
 */
#include "features/access/models/access_member_rules.h"

#include <QJsonArray>
#include <QSet>

namespace oravela {

namespace {

QString memberRole(const QJsonObject& member) { return readText(member, u"role"); }

// A value that is not an array gives an empty list, and an entry that is no id becomes an empty
// text.
QStringList permissionTexts(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts.append(jsonIdAsString(entry).value_or(QString()));
    return texts;
}

} // namespace

QString accessRoleLabel(const QString& role)
{
    if (role == u"owner")
        return QStringLiteral("Proprietário");
    if (role == u"admin")
        return QStringLiteral("Administrador");
    return QStringLiteral("Equipe");
}

QString memberRoleLabel(const QJsonObject& member)
{
    // A member without a profile gives an empty object here, whose name is undefined, so the
    // role's label is used.
    const QJsonValue name = member.value(u"access_profile").toObject().value(u"name");
    if (!name.isUndefined() && !name.isNull())
        return jsonIdAsString(name).value_or(QString());
    return accessRoleLabel(memberRole(member));
}

QString unitAccessLabel(const QJsonObject& member)
{
    // The owner counts as having every unit whatever the unit list says.
    if (memberRole(member) == u"owner" || member.value(u"all_units").toBool())
        return QStringLiteral("Todas as clínicas");
    QStringList names;
    for (const QJsonObject& unit : readList(member, u"units")) {
        const QString name = readText(unit, u"name");
        if (!name.isEmpty())
            names.append(name);
    }
    if (names.isEmpty())
        return QStringLiteral("Nenhuma clínica atribuída");
    // Only named units are counted, so three named and one unnamed give "A, B +1", not "+2".
    if (names.size() <= 2)
        return names.join(u", ");
    return names.mid(0, 2).join(u", ") + QStringLiteral(" +") + QString::number(names.size() - 2);
}

QString namesList(const QStringList& names)
{
    // value(0) returns an empty text for an empty list, where first() would need at least one
    // element.
    if (names.size() <= 1)
        return names.value(0);
    if (names.size() <= 3)
        return names.mid(0, names.size() - 1).join(u", ") + QStringLiteral(" e ") + names.last();
    // From four names on, two are shown and the rest counted: A, B, C and D give "A, B e mais 2".
    return names.mid(0, 2).join(u", ") + QStringLiteral(" e mais ") + QString::number(names.size() - 2);
}

QStringList customizedMembersMissingProfileChange(const QStringList& newPermissions, const QStringList& oldPermissions,
    const JsonList& members, const QString& profileId)
{
    // Sets make order and repeats irrelevant. Going from {a, b} to {b, c} adds {c} and removes
    // {a}.
    const QSet<QString> after(newPermissions.begin(), newPermissions.end());
    const QSet<QString> before(oldPermissions.begin(), oldPermissions.end());
    const QSet<QString> added = after - before;
    const QSet<QString> removed = before - after;
    if (added.isEmpty() && removed.isEmpty())
        return {};
    QStringList names;
    for (const QJsonObject& member : members) {
        const QJsonValue id = member.value(u"access_profile").toObject().value(u"id");
        if (jsonIdAsString(id).value_or(QString()) != profileId)
            continue;
        const QStringList ownList = permissionTexts(member.value(u"permissions"));
        // An empty list means no permissions of the member's own, so there is nothing that would
        // hold the profile's change back.
        if (ownList.isEmpty())
            continue;
        const QSet<QString> own(ownList.begin(), ownList.end());
        // Skips a member who already matches the change. With c added and a removed, own {b, c} is
        // skipped, while {a, b, c} is named because a is still there.
        if (own.contains(added) && !own.intersects(removed))
            continue;
        names.append(readText(member, u"name", QStringLiteral("Membro")));
    }
    return names;
}

bool currentUserIsOwner(const JsonList& members, const std::optional<qint64>& currentUserId)
{
    // Leaves before the search, so an unknown user is never compared with a member's id.
    if (!currentUserId)
        return false;
    return std::any_of(members.begin(), members.end(), [&currentUserId](const QJsonObject& member) {
        return jsonIdAsInt(member.value(u"id")) == currentUserId && memberRole(member) == u"owner";
    });
}

MemberRowFlags memberRowFlags(const QJsonObject& member, const MemberViewer& viewer)
{
    MemberRowFlags row;
    row.owner = memberRole(member) == u"owner";
    row.currentUser = viewer.currentUserId && jsonIdAsInt(member.value(u"id")) == viewer.currentUserId;
    // The owner's row opens only for a viewer who is the owner, and not when it is the viewer's
    // own. Other rows, the viewer's own included, need just mayUpdate.
    row.editable = viewer.mayUpdate && (!row.owner || (viewer.currentUserIsOwner && !row.currentUser));
    row.invitePending = member.value(u"invite_pending").toBool();
    row.neverSignedIn = !row.invitePending && !row.currentUser && member.value(u"never_logged_in").toBool();
    return row;
}

MemberBadge memberStatusBadge(const QString& status)
{
    if (status == u"inativo")
        return { QStringLiteral("Inativo"), MemberBadgeTone::danger };
    if (status == u"ferias")
        return { QStringLiteral("Férias"), MemberBadgeTone::gold };
    if (status == u"afastado")
        return { QStringLiteral("Afastado"), MemberBadgeTone::gold };
    return { QStringLiteral("Ativo"), MemberBadgeTone::success };
}

QList<MemberBadge> memberBadges(const QJsonObject& member, const MemberRowFlags& row)
{
    QList<MemberBadge> badges;
    if (row.currentUser)
        badges.append({ QStringLiteral("Você"), MemberBadgeTone::sage });
    // A pending invitation replaces the status. The viewer's own row never reads "Nunca entrou",
    // whatever the stored flag says.
    if (row.invitePending)
        badges.append({ QStringLiteral("Convite pendente"), MemberBadgeTone::gold });
    else if (row.currentUser || !member.value(u"never_logged_in").toBool())
        badges.append(memberStatusBadge(readText(member, u"member_status")));
    else
        badges.append({ QStringLiteral("Nunca entrou"), MemberBadgeTone::gold });
    badges.append({ memberRoleLabel(member), MemberBadgeTone::neutral });
    return badges;
}

MemberTrailing memberTrailing(const MemberRowFlags& row, const MemberViewer& viewer, bool compact)
{
    // The order matters: rows that cannot be edited are settled first, so the compact rule only
    // ever hides the menu of an editable row.
    if (!row.editable)
        return row.currentUser ? MemberTrailing::ownProfileButton : MemberTrailing::none;
    // On a narrow window a plain row opens the profile with a tap; the menu stays for the rows that offer more.
    if (compact && !row.invitePending && !row.neverSignedIn && !row.currentUser && viewer.hasAccessWrite)
        return MemberTrailing::none;
    return MemberTrailing::menu;
}

MemberTap memberTap(const MemberRowFlags& row)
{
    // Tested before `editable`, so a tap on one's own row opens one's own profile even when the
    // menu also offers editing.
    if (row.currentUser)
        return MemberTap::ownProfile;
    return row.editable ? MemberTap::profile : MemberTap::none;
}

QList<MemberMenuEntry> memberMenuEntries(const MemberRowFlags& row, const MemberViewer& viewer)
{
    QList<MemberMenuEntry> entries;
    if (row.currentUser)
        entries.append({ QStringLiteral("Meu perfil"), QStringLiteral("profile") });
    // This entry and the next share the value "resend", so one handler serves both. memberRowFlags
    // never sets both flags, so a row gets at most one of them.
    if (row.invitePending)
        entries.append({ QStringLiteral("Reenviar convite"), QStringLiteral("resend") });
    if (row.neverSignedIn)
        entries.append({ QStringLiteral("Enviar acesso de novo"), QStringLiteral("resend") });
    // Added without a check: the list is meant for rows where memberTrailing gives the menu, and
    // those are editable.
    entries.append({ QStringLiteral("Editar dados e acesso"), QStringLiteral("edit") });
    if (viewer.currentUserIsOwner && !row.currentUser && !row.owner)
        entries.append({ QStringLiteral("Transferir titularidade"), QStringLiteral("transfer") });
    if (!row.currentUser && viewer.mayDelete)
        entries.append({ QStringLiteral("Remover"), QStringLiteral("remove") });
    return entries;
}

JsonList filteredMembers(const JsonList& members, const QString& search)
{
    // Query and fields are both lowered before comparing, so "ANA" finds "Mariana" as well as
    // "Ana".
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return members;
    JsonList matches;
    for (const QJsonObject& member : members) {
        if (readText(member, u"name").toLower().contains(query) || readText(member, u"email").toLower().contains(query)
            || memberRoleLabel(member).toLower().contains(query))
            matches.append(member);
    }
    return matches;
}

} // namespace oravela
