#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class PatientPickerField;
class SaveAction;

// "Adicionar paciente ao funil": the patient found by name, the column and an optional note. Sent from the
// dialog, which closes only once the service added the card.
class PatientFunnelAddDialog : public AppFormDialog
{
    Q_OBJECT

public:
    PatientFunnelAddDialog(QWidget* context, const JsonList& stages);

    PatientPickerField* patientField() const { return m_patient; }
    AppSelectField* stageSelect() const { return m_stage; }
    QPlainTextEdit* notesField() const { return m_notes; }

private:
    void setStages(const JsonList& stages);
    QCoro::Task<> manageColumns();
    void add();
    QCoro::Task<> send(std::optional<QString> notes, QString patientId, QString stageId);

    PatientPickerField* m_patient;
    AppSelectField* m_stage;
    QPlainTextEdit* m_notes;
    QPushButton* m_add;
    SaveAction* m_save;
    JsonList m_stages;
};

// True once a patient was added.
QCoro::Task<bool> showPatientFunnelAddDialog(QWidget* context, JsonList stages);

} // namespace oravela
