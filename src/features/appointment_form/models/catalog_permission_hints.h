#pragma once

#include "core/navigation/permissions.h"

#include <QString>

namespace oravela {

// The user may read none of the catalogue `area` ("rooms", "procedures"), the settings or the agenda.
bool appointmentCatalogBlocked(const UserMap& user, const QString& area);

QString roomsPermissionHint();
QString activitiesPermissionHint();

} // namespace oravela
