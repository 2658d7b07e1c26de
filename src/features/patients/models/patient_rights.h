#pragma once

#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// What the signed-in user may do with the patient register, read from the session each time.
bool patientsCanCreate();
bool patientsCanUpdate();
bool patientsCanDelete();
// Export and the other register-wide tools: the export right, an administrator, or the update right.
bool patientsCanManage();
bool patientsUserIsAdministrator();
// The clinic's option lists, partnerships and field settings may be edited from the patients' screens (their
// "Gerenciar …" entries): the right to write patients, for an administrator.
bool patientsCanManageLists();
bool patientsWhatsappAvailable();

// The status a row shows: its own text, else derived from the active flag.
QString patientStatusText(const QJsonObject& patient);
// A lead stands out; an inactive patient (by text or flag) is muted.
BadgeTone patientStatusTone(const QJsonObject& patient);

} // namespace oravela
