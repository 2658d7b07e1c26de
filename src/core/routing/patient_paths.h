#pragma once

#include <QString>

namespace oravela {

// The address of a patient's clinical record; the id is one encoded path segment.
QString patientRecordPath(const QString& patientId);

} // namespace oravela
