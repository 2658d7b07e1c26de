#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// "owner" "Proprietário", "admin" "Administrador", anything else "Equipe".
QString accessRoleLabel(const QString& role);
// The member's access profile name when the profile has one, else the role's label.
QString memberRoleLabel(const QJsonObject& member);
// "Todas as clínicas" for the owner or a member of every unit; else the named units ("A, B", "A, B +3"), or
// "Nenhuma clínica atribuída".
QString unitAccessLabel(const QJsonObject& member);
// "A", "A e B", "A, B e C", "A, B e mais 2" (never called without a name).
QString namesList(const QStringList& names);
// The names of the members on the profile who keep permissions of their own and would not get what changed
// between the two lists ("Membro" for a member without a name). Nothing when the lists hold the same keys.
QStringList customizedMembersMissingProfileChange(const QStringList& newPermissions, const QStringList& oldPermissions,
    const JsonList& members, const QString& profileId);

// Who looks at the members list, and what that person may do there.
struct MemberViewer
{
    std::optional<qint64> currentUserId;
    bool currentUserIsOwner = false;
    bool mayUpdate = false;
    bool mayDelete = false;
    bool hasAccessWrite = false;

    bool operator==(const MemberViewer&) const = default;
};

// True when a loaded member with the user's id is the owner.
bool currentUserIsOwner(const JsonList& members, const std::optional<qint64>& currentUserId);

// What one row of the list is, for the viewer.
struct MemberRowFlags
{
    bool owner = false;
    bool currentUser = false;
    // The viewer may open the member's profile from the row.
    bool editable = false;
    bool invitePending = false;
    // Never signed in since the invitation was accepted; never for a pending invite or the viewer's own row.
    bool neverSignedIn = false;
};
MemberRowFlags memberRowFlags(const QJsonObject& member, const MemberViewer& viewer);

enum class MemberBadgeTone { sage, gold, neutral, success, danger };
struct MemberBadge
{
    QString label;
    MemberBadgeTone tone;

    bool operator==(const MemberBadge&) const = default;
};
// "Você", then the invitation or sign-in state or the member's status, then the role label.
QList<MemberBadge> memberBadges(const QJsonObject& member, const MemberRowFlags& row);
// "inativo" "Inativo", "ferias" "Férias", "afastado" "Afastado", anything else "Ativo".
MemberBadge memberStatusBadge(const QString& status);

// What stands at the end of a row.
enum class MemberTrailing { ownProfileButton, none, menu };
MemberTrailing memberTrailing(const MemberRowFlags& row, const MemberViewer& viewer, bool compact);
// What a tap on a row opens.
enum class MemberTap { none, ownProfile, profile };
MemberTap memberTap(const MemberRowFlags& row);

struct MemberMenuEntry
{
    QString label;
    QString value;

    bool operator==(const MemberMenuEntry&) const = default;
};
// "Meu perfil", "Reenviar convite" / "Enviar acesso de novo", "Editar dados e acesso",
// "Transferir titularidade", "Remover", each only where the viewer may.
QList<MemberMenuEntry> memberMenuEntries(const MemberRowFlags& row, const MemberViewer& viewer);

// The members whose name, e-mail or role label holds the trimmed search (letter case aside, accents as
// typed), in the given order; everyone for an empty search.
JsonList filteredMembers(const JsonList& members, const QString& search);

} // namespace oravela
