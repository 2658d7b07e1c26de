#include "core/routing/patient_paths.h"

#include "core/routing/route_location.h"

namespace oravela {

QString patientRecordPath(const QString& patientId)
{
    return QStringLiteral("/pacientes/") + encodePathSegment(patientId) + QStringLiteral("/prontuario");
}

} // namespace oravela
