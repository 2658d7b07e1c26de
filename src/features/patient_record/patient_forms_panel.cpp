/*
 * Creates the forms panel behind a plain QWidget pointer, so callers need not know its class.
 */
#include "features/patient_record/patient_forms_panel.h"

#include "features/patient_record/widgets/patient_formularios_panel.h"

namespace oravela {

QWidget* createPatientFormsPanel(const QString& patientId, QWidget* parent)
{
    return new PatientFormulariosPanel(patientId, true, parent);
}

} // namespace oravela
