#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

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

private:
    void attach();

    QJsonObject m_import;
    PatientPickerField* m_picker;
    QPushButton* m_attach;
    SaveAction* m_save;
};

// The patient the document went to, or nullopt when the dialog was left.
QCoro::Task<std::optional<QJsonObject>> showAttachExamDialog(QWidget* context, QJsonObject deviceImport);

} // namespace oravela
