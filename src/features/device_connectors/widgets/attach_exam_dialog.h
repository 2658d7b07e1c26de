#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QPushButton;

namespace oravela {

class PatientPickerField;
class SaveAction;

// "Anexar ao prontuário": the patient a waiting document belongs to. Stays open, with the patient chosen,
// until the service attached it.
class AttachExamDialog : public AppFormDialog
{
    Q_OBJECT

public:
    AttachExamDialog(QWidget* context, QJsonObject deviceImport);

    PatientPickerField* picker() const { return m_picker; }
    QPushButton* attachButton() const { return m_attach; }
    // Set once an attachment's answer was lost: the document may have gone to the patient.
    std::shared_ptr<const bool> answerLost() const;

private:
    void attach();

    QJsonObject m_import;
    PatientPickerField* m_picker;
    QPushButton* m_attach;
    SaveAction* m_save;
};

// The patient the document went to, or nullopt when the dialog was left. `lost`, when given, is set when it
// was left after an attachment whose answer was lost.
QCoro::Task<std::optional<QJsonObject>> showAttachExamDialog(
    QWidget* context, QJsonObject deviceImport, std::shared_ptr<bool> lost = nullptr);

} // namespace oravela
