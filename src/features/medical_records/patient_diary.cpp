/*
 * Turns the record page's context into a PatientDiaryPanel and the callbacks it can run. The
 * patient id and the write right are read once, when the panel is built, while the patient's name
 * is read from the record's state each time a dialog opens. The callbacks hold raw pointers to the
 * state and the page, so both must still exist when one of them runs.
 */
#include "features/medical_records/patient_diary.h"

#include "core/async/while_alive.h"
#include "core/json/json_read.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/widgets/diary_documents_dialog.h"
#include "features/medical_records/widgets/diary_financial_dialog.h"
#include "features/medical_records/widgets/diary_legal_dialog.h"
#include "features/medical_records/widgets/patient_diary_panel.h"
#include "features/tasks/quick_task_dialog.h"

namespace oravela {

QWidget* createPatientDiaryPanel(const MedicalRecordPanelContext& record, QWidget* parent)
{
    MedicalRecordPageMoves* page = record.page;
    PatientDiaryInputs inputs { .patientId = record.state->patientId(), .canWrite = record.rights.canWrite };
    // With no page in the context the callback stays empty, as there is no tab to switch to.
    if (page)
        inputs.openTreatment = [page] { page->showTab(QStringLiteral("Tratamento")); };
    // The dialogs open over the panel; the record's name when it has one.
    const MedicalRecordState* state = record.state;
    // Read on demand, so a patient loaded or renamed after the panel was built appears under the
    // current name. A blank name, spaces included, becomes "Paciente".
    const auto nameOf = [state] {
        const QString name = readText(state->patient(), u"full_name").trimmed();
        return name.isEmpty() ? QStringLiteral("Paciente") : name;
    };
    const QString patientId = inputs.patientId;
    // A task about the patient, its origin the record it was made from.
    inputs.openTask = [patientId, nameOf, state](QWidget* context) {
        // Read apart from nameOf because the label needs a lowercase fallback inside its phrase:
        // with no name the task's patient is "Paciente" but its origin reads "Prontuário de
        // paciente".
        const QString name = readText(state->patient(), u"full_name").trimmed();
        QuickTaskOptions options;
        options.initialPatient = QJsonObject { { "id", patientId }, { "full_name", nameOf() } };
        options.origin = QJsonObject { { "route", QStringLiteral("/pacientes/%1/prontuario").arg(patientId) },
            { "label",
                QString(QStringLiteral("Prontuário de ") + (name.isEmpty() ? QStringLiteral("paciente") : name)) } };
        showQuickTaskDialog(context, std::move(options));
    };
    inputs.openDocuments = [patientId, nameOf](QWidget* context) {
        whileAlive(context, showDiaryDocumentsDialog(context, patientId, nameOf()), [] {});
    };
    inputs.openFinancial = [patientId, nameOf](QWidget* context) {
        whileAlive(context, showDiaryFinancialDialog(context, patientId, nameOf()), [] {});
    };
    inputs.openLegal = [patientId, nameOf](QWidget* context) {
        whileAlive(context, showDiaryLegalDialog(context, patientId, nameOf()), [] {});
    };
    return new PatientDiaryPanel(std::move(inputs), parent);
}

} // namespace oravela
