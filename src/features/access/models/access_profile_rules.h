#pragma once

#include "core/api/access_member/access_member_api.h"
#include "core/api/access_profile/access_profile_api.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

class PermissionTreeEditorState;

// What the profile form's result sends: the fields, and whether an absent panel clears the stored one
// (an edit does, a creation has nothing to clear).
AccessProfileFields accessProfileFieldsOf(const QJsonObject& result);
// The notice after an edit, from the service's "applied_members" and "customized_members".
QString accessProfileUpdateNotice(const QJsonObject& reply);
// The question asked before saving a profile whose change some members would not get.
QString accessProfilePropagationQuestion(const QStringList& names);
// The set grants the dashboard but none of the listed cards.
bool dashboardCardMissing(const PermissionTreeEditorState& state);

// A profile's name as shown: "Perfil" for one stored without a name, an empty one too.
QString accessProfileName(const QJsonObject& profile);

// The access options of a new member: "admin" first, then "profile:" and each profile's id.
QList<std::pair<QString, QString>> memberAccessOptions(const JsonList& profiles);
// What a chosen option starts the member's own permissions with.
QStringList seedPermissionsFor(const QString& option, const JsonList& profiles);
QJsonObject seedPermissionsMetaFor(const QString& option, const JsonList& profiles);
// Whether the viewer may give the option: "admin" only by an owner or administrator, a profile unless the
// service marked it as not assignable by the viewer.
bool canAssignAccessOption(const QString& option, const JsonList& profiles, bool viewerIsAdmin);
// The warning about sensitive permissions the chosen profile starts with; empty when there are none.
QString sensitiveSeedWarning(const QStringList& seed);
bool isValidMemberEmail(const QString& text);
// The invitation sent from the add member dialog's result: every key present is sent, and a result
// without a profile clears the member's profile.
MemberInvitation memberInvitationOf(const QJsonObject& result);

} // namespace oravela
