/*
 * Answers what the current user may do with patients and how a patient's status is shown. The
 * permission functions fetch the user from authProvider on every call and keep no copy, so a later
 * call sees a changed session. The status functions depend only on the patient's JSON.
 */
#include "features/patients/models/patient_rights.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "features/patients/models/patient_list_query.h"

namespace oravela {

namespace {

bool patientRightOf(const QString& action)
{
    return canTenantAction(readProvider(authProvider).user(), QStringLiteral("patients"), action);
}

} // namespace

bool patientsCanCreate() { return patientRightOf(QStringLiteral("create")); }

bool patientsCanUpdate() { return patientRightOf(QStringLiteral("update")); }

bool patientsCanDelete() { return patientRightOf(QStringLiteral("delete")); }

bool patientsCanManage()
{
    // Any one of the three is enough, so a user with the update right passes without the export
    // right.
    return patientRightOf(QStringLiteral("export")) || patientsUserIsAdministrator() || patientsCanUpdate();
}

bool patientsUserIsAdministrator() { return isAdminRole(readProvider(authProvider).user()); }

bool patientsCanManageLists()
{
    // The hub shows its lists, partnerships and field settings to administrators only: the right to write
    // patients alone would open it without the tab asked for.
    return patientsUserIsAdministrator()
        && hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("patients.write"));
}

bool patientsWhatsappAvailable()
{
    return canViewModule(readProvider(authProvider).user(), QStringLiteral("whatsapp"));
}

QString patientStatusText(const QJsonObject& patient)
{
    // Any string wins over the active flag, even an empty one.
    if (patient.value(u"status").isString())
        return patient.value(u"status").toString();
    return isInactivePatient(patient) ? QStringLiteral("Inativo") : QStringLiteral("Ativo");
}

BadgeTone patientStatusTone(const QJsonObject& patient)
{
    const QString text = patientStatusText(patient);
    // Tested before the flag, so a lead with is_active false still gets the gold badge.
    if (text == u"Lead")
        return BadgeTone::gold;
    // Text and flag can disagree: "Ativo" with is_active false is muted. A missing flag counts as
    // active.
    const bool inactive = text == u"Inativo" || !patient.value(u"is_active").toBool(true);
    return inactive ? BadgeTone::neutral : BadgeTone::success;
}

} // namespace oravela
