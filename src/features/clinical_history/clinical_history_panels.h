#pragma once

#include "features/clinical_history/models/document_kinds.h"
#include "features/medical_records/medical_record_slots.h"

#include <functional>

class QWidget;

namespace oravela {

// The record page's "Histórico" tab.
QWidget* createClinicalHistoryPanel(const MedicalRecordPanelContext& record, QWidget* parent);
// How many entries the history holds over all its origins.
int clinicalHistoryEntryCount(const MedicalRecordState& state);
// What sits beside that history: the composer `makeComposer` makes in it, replaced by the view card of an entry
// the history opens large until the card is closed or its entry is gone.
QWidget* createHistoryComposerSlot(const MedicalRecordPanelContext& record, QWidget* history,
    const std::function<QWidget*(QWidget*)>& makeComposer, QWidget* parent);
// One kind's page of the "Documentos" tab: the record, the kind ("prescricao", "exames", "dieta", "laudo",
// "atestado", "outros") and what the user may do there.
struct DocumentKindContext
{
    MedicalRecordPanelContext record;
    QString kind;
    DocumentKindRights rights;
};

// A history view the record supplies for one kind: the patient's prescriptions or exams.
using DocumentHistoryView = std::function<QWidget*(const DocumentKindContext& context, QWidget* parent)>;

// What the "Documentos" tab is filled with. "prescricao" and "exames" show the documents panel over their own
// history view (the panel builds it again after each change it makes), or that view alone while no documents
// panel is provided; a kind without what it needs says it is not available yet. The other kinds show the
// documents panel with its own history.
struct DocumentPanelSlots
{
    // `history` is empty for the kinds that keep their own history; otherwise it builds the kind's view.
    std::function<QWidget*(
        const DocumentKindContext& context, std::function<QWidget*(QWidget* parent)> history, QWidget* parent)>
        documents;
    DocumentHistoryView prescriptions;
    DocumentHistoryView exams;
};

// The record page's "Documentos" tab.
QWidget* createGenerateDocumentsPanel(
    const MedicalRecordPanelContext& record, const DocumentPanelSlots& documentSlots, QWidget* parent);

// The record page's "Procedimentos" tab.
QWidget* createProceduresPanel(const MedicalRecordPanelContext& record, QWidget* parent);

} // namespace oravela
