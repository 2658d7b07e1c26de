#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>

class QWidget;

namespace oravela {

// What the host gives one kind's documents panel.
struct PatientDocumentsPanelInputs
{
    QString patientId;
    // The patient's record: `full_name`, `email`, `whatsapp`, `phone` are read.
    QJsonObject patient;
    // Writing documents of this kind: the composer, new templates, folder editing, the document actions.
    bool canCreate = false;
    // Deleting documents at once (documents / delete).
    bool canDelete = false;
    // "prescricao", "exames", "dieta", "laudo", "atestado" or "outros".
    QString kind;
    // The host's own history of this kind (prescriptions, exams), built again after each change the panel
    // makes; without it the panel lists the patient's documents of the kind itself.
    std::function<QWidget*(QWidget* parent)> historyView;
    // After a document was saved, signed or issued (the record reads its sources again).
    std::function<void()> onHistoryChanged;
};

// The working area of one kind of a patient's documents: the clinic's template library with its folders,
// the composer with its draft, and the patient's documents of that kind.
QWidget* createPatientDocumentsPanel(PatientDocumentsPanelInputs inputs, QWidget* parent);

} // namespace oravela
