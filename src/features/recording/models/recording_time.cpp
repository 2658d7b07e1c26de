/*
 * Formats a recording's length as clock text and builds the location of a patient's history tab.
 */
#include "features/recording/models/recording_time.h"

#include "core/routing/patient_paths.h"

#include <algorithm>

namespace oravela {

QString recordingClockText(int seconds)
{
    // A negative count shows as 00:00.
    const int whole = std::max(seconds, 0);
    return QStringLiteral("%1:%2").arg(whole / 60, 2, 10, QLatin1Char('0')).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString consultationLocation(const QString& patientId)
{
    return patientRecordPath(patientId) + QStringLiteral("?tab=historico");
}

} // namespace oravela
