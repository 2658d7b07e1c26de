/*
 * Builds record addresses from encoded ids: "a/b" gives "/pacientes/a%2Fb/prontuario".
 */
#include "core/routing/patient_paths.h"

#include "core/routing/route_location.h"

namespace oravela {

QString patientRecordPath(const QString& patientId)
{
    return QStringLiteral("/pacientes/") + encodePathSegment(patientId) + QStringLiteral("/prontuario");
}

QString patientPlansTabPath(const QString& patientId, const std::optional<QString>& planId)
{
    QString path = patientRecordPath(patientId) + QStringLiteral("?tab=tratamento");
    // A plan id that is present but empty still adds "&plan=" to the address; only nullopt leaves
    // it out.
    if (planId)
        path += QStringLiteral("&plan=") + encodeQueryComponent(*planId);
    return path;
}

} // namespace oravela
