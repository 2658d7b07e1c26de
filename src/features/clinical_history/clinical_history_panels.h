#pragma once

#include "features/clinical_history/models/document_kinds.h"
#include "features/medical_records/medical_record_slots.h"

#include <functional>

class QWidget;

namespace oravela {

// The record page's "Histórico" tab.
QWidget* createClinicalHistoryPanel(const MedicalRecordPanelContext& record, QWidget* parent);
// One kind's page of the "Documentos" tab: the record, the kind ("prescricao", "exames", "dieta", "laudo",
// "atestado", "outros") and what the user may do there.
struct DocumentKindContext
{
    MedicalRecordPanelContext record;
    QString kind;
    DocumentKindRights rights;
};

// What the documents module puts into the "Documentos" tab: the panel of one kind (for prescriptions and
// exams with their history under it). Without it every page says it is not available yet.
struct DocumentPanelSlots
{
    std::function<QWidget*(const DocumentKindContext& context, QWidget* parent)> documents;
};

// The record page's "Documentos" tab.
QWidget* createGenerateDocumentsPanel(
    const MedicalRecordPanelContext& record, const DocumentPanelSlots& documentSlots, QWidget* parent);

// The record page's "Procedimentos" tab.
QWidget* createProceduresPanel(const MedicalRecordPanelContext& record, QWidget* parent);

} // namespace oravela
