/*
 * Translates between a member's JSON record and access keys, and builds the update that a chosen
 * key or unit link needs. A key is resolved from the unit's own entry first and from the
 * member-wide role and profile after that. memberProfileUpdate() relies on the same resolution to
 * tell whether a choice changes anything, so reading and writing must keep to the same rules.
 * Nothing is stored or sent here.
 */
#include "features/auth/models/unit_member_access.h"

#include "core/time/service_instant.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela {

namespace {

QString unitAccessIdOf(const QJsonValue& value) { return jsonIdAsString(value).value_or(QString()); }

// Ids may come as numbers or texts; both are compared as texts.
QStringList unitAccessIdsOf(const QJsonObject& member)
{
    QStringList ids;
    for (const QJsonValue& id : readArray(member, u"unit_ids")) {
        const QString text = unitAccessIdOf(id);
        if (!text.isEmpty())
            ids.append(text);
    }
    return ids;
}

// Updates that leave the role alone still carry one, so a record without a role is sent as
// "staff".
QString unitAccessRoleOf(const QJsonObject& member) { return readText(member, u"role", QStringLiteral("staff")); }

} // namespace

bool isOwnerMember(const QJsonObject& member) { return readText(member, u"role") == u"owner"; }

QString memberWideAccessKey(const QJsonObject& member)
{
    // Tested before the profile, so a profile still present on an admin's record is ignored.
    if (readText(member, u"role") == UnitAccessKey::admin)
        return UnitAccessKey::admin;
    const QString profileId = unitAccessIdOf(readMap(member, u"access_profile").value(u"id"));
    return profileId.isEmpty() ? UnitAccessKey::custom : UnitAccessKey::profilePrefix + profileId;
}

QString memberUnitAccessKey(const QJsonObject& member, const QString& unitId, bool perUnitProfile)
{
    if (perUnitProfile) {
        for (const QJsonObject& entry : readList(member, u"unit_roles")) {
            if (unitAccessIdOf(entry.value(u"unit_id")) != unitId)
                continue;
            if (readText(entry, u"role") == UnitAccessKey::admin)
                return UnitAccessKey::admin;
            // An entry that is neither admin nor names a profile decides nothing, and the
            // member-wide key applies.
            const QString profileId = unitAccessIdOf(entry.value(u"access_profile_id"));
            if (!profileId.isEmpty())
                return UnitAccessKey::profilePrefix + profileId;
        }
    }
    return memberWideAccessKey(member);
}

bool memberSeesUnit(const QJsonObject& member, const QString& unitId)
{
    return readBool(member, u"all_units") || unitAccessIdsOf(member).contains(unitId);
}

std::optional<MemberUpdate> memberProfileUpdate(
    const QJsonObject& member, const QString& key, const QString& unitId, bool perUnitProfile)
{
    // "custom" describes a state and cannot be applied as a choice; the key already in force would
    // change nothing.
    if (key.isEmpty() || key == UnitAccessKey::custom || key == memberUnitAccessKey(member, unitId, perUnitProfile))
        return std::nullopt;
    const bool admin = key == UnitAccessKey::admin;
    // The prefix is cut off by length, without a check, so a key other than admin must start with
    // it: "profile:7" gives "7".
    const QString profileId = admin ? QString() : key.mid(UnitAccessKey::profilePrefix.size());
    MemberUpdate update;
    if (!perUnitProfile) {
        update.role = admin ? UnitAccessKey::admin : QStringLiteral("staff");
        // Admin leaves the profile id empty and sets the clear flag; a profile does the reverse.
        update.changes.access.accessProfileId = profileId;
        update.changes.access.clearAccessProfile = admin;
        return update;
    }
    update.role = unitAccessRoleOf(member);
    JsonList roles;
    for (const QJsonObject& entry : readList(member, u"unit_roles")) {
        // The list is rebuilt whole: other units' entries are copied as they are, and this unit's
        // old entry is left out even when no new one follows.
        if (unitAccessIdOf(entry.value(u"unit_id")) != unitId)
            roles.append(entry);
    }
    // The member-wide key needs no entry of its own: choosing it drops this unit's setting.
    if (key != memberWideAccessKey(member))
        roles.append(QJsonObject { { QStringLiteral("unit_id"), unitId },
            { QStringLiteral("role"), admin ? UnitAccessKey::admin : QStringLiteral("staff") },
            { QStringLiteral("access_profile_id"), admin ? QJsonValue(QJsonValue::Null) : QJsonValue(profileId) } });
    update.changes.unitRoles = roles;
    return update;
}

std::optional<MemberUpdate> memberUnitLinkUpdate(
    const QJsonObject& member, const QString& unitId, bool linked, const QStringList& allUnitIds)
{
    // Access to all units is first spelled out as a list, so that one can be taken away: with
    // units A, B and C, unlinking B leaves A and C and turns the all-units flag off.
    QStringList ids = readBool(member, u"all_units") ? allUnitIds : unitAccessIdsOf(member);
    if (!linked)
        ids.removeAll(unitId);
    else if (!ids.contains(unitId))
        ids.append(unitId);
    if (ids.isEmpty())
        return std::nullopt;
    MemberUpdate update;
    update.role = unitAccessRoleOf(member);
    update.changes.access.allUnits = false;
    update.changes.access.unitIds = ids;
    return update;
}

QStringList linkedUnitNames(const JsonList& units, const QString& unitId, bool stock)
{
    QStringList names;
    for (const QJsonObject& unit : units) {
        // A unit without "is_active" counts as active.
        if (unitAccessIdOf(unit.value(u"id")) == unitId || !readBool(unit, u"is_active", true))
            continue;
        // A unit that says nothing about patients counts as sharing them.
        const bool shares = stock ? readBool(unit, u"shares_stock") : readBool(unit, u"shares_patients", true);
        if (shares)
            names.append(readText(unit, u"name", QStringLiteral("Clínica")));
    }
    return names;
}

QString copyRecordLine(const QString& prefix, const QJsonObject& record)
{
    QString line = prefix + readText(record, u"from_unit_name", QStringLiteral("outra clínica"));
    // The date is left out when it cannot be read: the prefix "X: " with neither name nor date
    // gives "X: outra clínica."
    if (const std::optional<QDateTime> at = serviceClinicTime(record.value(u"at")))
        line += QStringLiteral(" em ") + at->toString(QStringLiteral("dd/MM/yyyy"));
    return line + u'.';
}

} // namespace oravela
