#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the signed-in user may see or do, decided from the user map alone (nullopt without a session).
// Every test is recomputed from the map it is given, so a refreshed map takes effect at the next redraw.
using UserMap = std::optional<QJsonObject>;

// The modules whose entry a user without access still sees, locked, and may ask access for.
const QStringList& requestableModuleKeys();

// True when the user's list names the key. No list at all means the old role-based access (owner and
// admin only); an empty list is a deliberate "nothing".
bool hasTenantPermission(const UserMap& user, const QString& key);
bool isAdminRole(const UserMap& user);
bool isOwnerRole(const UserMap& user);
// module + "." + action; "create" and "update" also accept module + ".write".
bool canTenantAction(const UserMap& user, const QString& module, const QString& action);
// Without a "modules" map every module is viewable; with one, only a key set to true.
bool canViewModule(const UserMap& user, const QString& moduleKey);
bool canViewDashboardCard(const UserMap& user, const QString& cardKey);
// The settings slugs a user may open through a settings sub-permission, in table order.
QStringList grantedSettingsTabs(const UserMap& user);
bool canOpenModule(const UserMap& user, const QString& moduleKey);
bool hasFlag(const UserMap& user, const QString& flag);
bool canManagePatientFinancials(const UserMap& user);
bool canAddClinicalPhotos(const UserMap& user);
bool canEditClinicalPhotos(const UserMap& user);
bool canCreateRecordDocuments(const UserMap& user);
bool canCreateRecordKind(const UserMap& user, const QString& kind);

} // namespace oravela
