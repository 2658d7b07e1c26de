/*
 * Builds the record page's history, documents and procedures widgets behind plain functions, so
 * callers work with QWidget and the context types instead of the concrete panel classes. Each
 * factory passes its context and parent straight to a new widget.
 */
#include "features/clinical_history/clinical_history_panels.h"

#include "features/clinical_history/models/history_entries.h"
#include "features/clinical_history/widgets/clinical_history_panel.h"
#include "features/clinical_history/widgets/generate_documents_panel.h"
#include "features/clinical_history/widgets/procedures_panel.h"
#include "features/clinical_history/widgets/record_card_slot.h"
#include "features/medical_records/medical_record_state.h"

namespace oravela {

QWidget* createClinicalHistoryPanel(const MedicalRecordPanelContext& record, QWidget* parent)
{
    return new ClinicalHistoryPanel(record, parent);
}

int clinicalHistoryEntryCount(const MedicalRecordState& state)
{
    // Unanswered forms are left out of this number, because the size function applies the same
    // test as the merge.
    return int(clinicalHistorySize(state.records(), state.documents(), state.prescriptions(), state.formularios()));
}

QWidget* createHistoryComposerSlot(const MedicalRecordPanelContext& record, QWidget* history,
    const std::function<QWidget*(QWidget*)>& makeComposer, QWidget* parent)
{
    // The history widget should be the one createClinicalHistoryPanel gave. A widget of another
    // type, or null, casts to null, and the slot is then built without a history panel.
    return new RecordCardSlot(record, qobject_cast<ClinicalHistoryPanel*>(history), makeComposer, parent);
}

QWidget* createGenerateDocumentsPanel(
    const MedicalRecordPanelContext& record, const DocumentPanelSlots& documentSlots, QWidget* parent)
{
    return new GenerateDocumentsPanel(record, documentSlots, parent);
}

QWidget* createProceduresPanel(const MedicalRecordPanelContext& record, QWidget* parent)
{
    return new ProceduresPanel(record, parent);
}

} // namespace oravela
