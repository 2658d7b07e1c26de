/*
 * Both entry points go through one helper and differ only in the compact flag, so the tab and the
 * side panel share the same patient and the same edit rule.
 */
#include "features/medical_records/patient_notes.h"

#include "core/auth/auth_notifier.h"
#include "core/state/provider_scope.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/widgets/patient_notes_tab.h"

namespace oravela {

namespace {

QWidget* notesPanel(const MedicalRecordPanelContext& record, bool compact, QWidget* parent)
{
    // Writing notes is open to record writers and to whoever may update the patients' notes.
    const bool canEdit = record.rights.canWrite
        || canTenantAction(
            readProvider(authProvider).user(), QStringLiteral("patients.notes"), QStringLiteral("update"));
    // The edit right is settled here, once, and passed as a plain value: a later change of the
    // user's rights reaches these notes only when the panel is built again.
    return new PatientNotesTab({ .patientId = record.state->patientId(),
                                   .compact = compact,
                                   .canEdit = canEdit,
                                   .patient = record.state->patient() },
        parent);
}

} // namespace

QWidget* createPatientNotesTab(const MedicalRecordPanelContext& record, QWidget* parent)
{
    return notesPanel(record, false, parent);
}

QWidget* createPatientNotesSidePanel(const MedicalRecordPanelContext& record, QWidget* parent)
{
    return notesPanel(record, true, parent);
}

} // namespace oravela
