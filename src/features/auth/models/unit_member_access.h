#pragma once

#include "core/api/access_member/access_member_api.h"
#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// A member's access in one unit, told as a key: "admin", "profile:<id>" or "custom" (own permissions).
namespace UnitAccessKey {
inline const QString admin = QStringLiteral("admin");
inline const QString custom = QStringLiteral("custom");
inline const QString profilePrefix = QStringLiteral("profile:");
} // namespace UnitAccessKey

// The key the member holds everywhere, from the role and the member's access profile.
QString memberWideAccessKey(const QJsonObject& member);
// The key in `unitId`: the unit's own entry of "unit_roles" when the clinic has several units and one
// decides, else the member-wide key.
QString memberUnitAccessKey(const QJsonObject& member, const QString& unitId, bool perUnitProfile);
bool memberSeesUnit(const QJsonObject& member, const QString& unitId);
bool isOwnerMember(const QJsonObject& member);

// What to send for a member's update: the role and the changed access.
struct MemberUpdate
{
    QString role;
    MemberChanges changes;
};

// The update that gives the member `key` in `unitId`; nullopt when there is nothing to send.
std::optional<MemberUpdate> memberProfileUpdate(
    const QJsonObject& member, const QString& key, const QString& unitId, bool perUnitProfile);
// The update that links the member to `unitId` or unlinks it; nullopt when the member would be left
// without any unit.
std::optional<MemberUpdate> memberUnitLinkUpdate(
    const QJsonObject& member, const QString& unitId, bool linked, const QStringList& allUnitIds);

// Names of the other active units that share patients (or, with `stock`, that share stock).
QStringList linkedUnitNames(const JsonList& units, const QString& unitId, bool stock);

// "<prefix><from_unit_name> em dd/MM/yyyy." for a copy record (the date only when "at" reads as one).
QString copyRecordLine(const QString& prefix, const QJsonObject& record);

} // namespace oravela
