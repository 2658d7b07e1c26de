#include "features/medical_records/patient_diary.h"

#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/widgets/patient_diary_panel.h"

namespace oravela {

QWidget* createPatientDiaryPanel(const MedicalRecordPanelContext& record, QWidget* parent)
{
    MedicalRecordPageMoves* page = record.page;
    PatientDiaryInputs inputs { .patientId = record.state->patientId(), .canWrite = record.rights.canWrite };
    if (page)
        inputs.openTreatment = [page] { page->showTab(QStringLiteral("Tratamento")); };
    return new PatientDiaryPanel(std::move(inputs), parent);
}

} // namespace oravela
