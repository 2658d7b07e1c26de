#pragma once

#include <QString>

namespace oravela {

// "mm:ss": minutes with at least two digits (75:03, 125:07), seconds always two.
QString recordingClockText(int seconds);

// The history tab of the patient's record, where the consultation goes on.
QString consultationLocation(const QString& patientId);

} // namespace oravela
