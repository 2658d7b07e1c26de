#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

namespace oravela {

class UnitApi;

// The clinic's organisation record (the map under "organization"); an answer without it is a failed load,
// so no screen takes an empty record for the clinic's data.
QCoro::Task<QJsonObject> fetchOrganizationRecord(const UnitApi* units);

// The record's "settings", or an empty map when it has none.
QJsonObject organizationSettingsOf(const QJsonObject& record);

} // namespace oravela
