#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class CrmSubjectSearch;
class SaveAction;

// "Adicionar paciente ao funil": the patient found by name (at most eight rows; "Trocar paciente" brings the
// search back as it was), the column and an optional note. Sent from the dialog, which closes only once the
// service added the card.
class PatientFunnelAddDialog : public AppFormDialog
{
    Q_OBJECT

public:
    PatientFunnelAddDialog(QWidget* context, const JsonList& stages);

    CrmSubjectSearch* patientSearch() const { return m_search; }
    const std::optional<QJsonObject>& patient() const { return m_patient; }
    AppSelectField* stageSelect() const { return m_stage; }
    QPlainTextEdit* notesField() const { return m_notes; }
    // Whether "Gerenciar colunas" was opened from here: the board's columns may have changed.
    bool managedColumns() const { return m_managedColumns; }
    // A card whose answer was lost may be stored though the dialog was then left.
    bool answerLost() const { return *m_lost; }

private:
    QWidget* buildChosenRow();
    void choose(const std::optional<QJsonObject>& patient);
    void setStages(const JsonList& stages);
    QCoro::Task<> manageColumns();
    void add();
    QCoro::Task<> send(std::optional<QString> notes, QString patientId, QString stageId);

    CrmSubjectSearch* m_search;
    QWidget* m_chosenRow;
    QLabel* m_chosenName = nullptr;
    std::optional<QJsonObject> m_patient;
    AppSelectField* m_stage;
    QPlainTextEdit* m_notes;
    QPushButton* m_add;
    SaveAction* m_save;
    JsonList m_stages;
    // The patient of the last "Adicionar".
    QString m_lastPatientId;
    bool m_managedColumns = false;
    std::shared_ptr<bool> m_lost = std::make_shared<bool>(false);
};

struct PatientFunnelAddOutcome
{
    bool added = false;
    bool managedColumns = false;
    bool answerLost = false;
};

// Whether a patient was added, and whether the columns were managed on the way (both also when cancelled).
QCoro::Task<PatientFunnelAddOutcome> showPatientFunnelAddDialog(QWidget* context, JsonList stages);

} // namespace oravela
