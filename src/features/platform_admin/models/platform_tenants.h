#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// The console's columns, in order.
enum class PlatformTenantColumn { name, owner, lastSeen, online, users };

// The clinics whose name or slug holds the search (trimmed, letter case ignored, accents kept), in order.
JsonList filterPlatformTenants(const JsonList& tenants, const QString& search);
// A sorted copy by one column; absent values go last when ascending.
JsonList sortPlatformTenants(JsonList tenants, PlatformTenantColumn column, bool ascending);

// A tenant's recent users, those online first.
JsonList platformPresenceUsers(const QJsonObject& tenant);
bool platformUserOnline(const QJsonObject& user);
QString platformUserId(const QJsonObject& user);
// "em Agenda · há 2 min", "online", "visto ontem 14:05", "nunca acessou".
QString platformPresenceLine(const QJsonObject& user, const ClinicClock& clock);
// "nunca acessou" or how long ago the clinic was last active.
QString platformTenantLastSeen(const QJsonObject& tenant, const ClinicClock& clock);

struct PlatformRoleBadge
{
    QString label;
    BadgeTone tone;
};
PlatformRoleBadge platformRoleBadge(const QJsonObject& user);

} // namespace oravela
