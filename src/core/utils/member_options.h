#pragma once

#include "core/json/json_read.h"
#include "core/utils/app_select_option.h"

namespace oravela {

// Options and labels of team members (the service's member maps).

// The trimmed "display_name" when not empty; else "name" as stored (even empty); else "email"; else "Membro".
QString memberLabel(const QJsonObject& member);
// The empty text without a member.
QString memberLabelOf(const std::optional<QJsonObject>& member);

// Value: the member's id as text (absent without one).
AppSelectOption memberOption(const QJsonObject& member);
// Value: the member's id as an integer.
AppSelectOption memberOptionInt(const QJsonObject& member);
// Value: the id as text, the empty text without one (never absent).
AppSelectOption memberOptionRequired(const QJsonObject& member);
// Value: "user_id" as it is; no subtitle.
AppSelectOption memberOptionUserId(const QJsonObject& member);
// Value: "name" when not empty; label "Membro" without a name, else the display name or the name.
AppSelectOption memberOptionByName(const QJsonObject& member);

// A value-less option labelled `emptyLabel`, then one option per member.
QList<AppSelectOption> memberSelectOptions(
    const JsonList& members, const QString& emptyLabel = QStringLiteral("Ninguém"));
QList<AppSelectOption> memberSelectOptionsInt(
    const JsonList& members, const QString& emptyLabel = QStringLiteral("Nenhum"));

// "Dr. João Silva Santos" → "Dr. João": a title and the first name, for names of three words or more.
QString shortProfessionalName(const QString& name);
// The display name of the member named exactly `name`, else the trimmed name.
QString professionalDisplayName(const JsonList& members, const QString& name);
// The "avatar_url" of the member named exactly `name`.
std::optional<QString> avatarUrlForMemberName(const JsonList& members, const QString& name);
// The board label of unassigned tasks: the one owner's label, else the clinic owner.
QString unassignedTaskLabel(const JsonList& members);

} // namespace oravela
