#pragma once

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/form_dialog_end.h"

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

class SaveAction;

// Sends the deletion with the reason given and answers what the service said.
using PatientDeletionSend = std::function<QCoro::Task<QJsonObject>(QString reason)>;

// Asks why a patient is deleted and sends it: an administrator deletes at once, anyone else sends a
// request. The dialog stays open with the reason typed until the service took it.
class PatientDeletionDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer stands for the service's answer (a QJsonObject).
    static inline const QString dialogKey = QStringLiteral("patientDeletion");

    PatientDeletionDialog(QWidget* context, const QString& name, bool administrator, PatientDeletionSend send);

    QString reason() const;
    // Where the service's answer to the send that closed the dialog is kept; it outlives the dialog.
    std::shared_ptr<const QJsonObject> answer() const { return m_answer; }
    std::shared_ptr<const bool> answerLost() const;

private:
    void confirm();

    QPlainTextEdit* m_reason;
    QPushButton* m_confirm;
    SaveAction* m_save;
    PatientDeletionSend m_send;
    std::shared_ptr<QJsonObject> m_answer;
};

// How the deletion dialog ended; `answer` is the service's when it was saved.
struct PatientDeletionEnd
{
    FormDialogEnd end = FormDialogEnd::left;
    QJsonObject answer;
};

// Asks the reason and sends the deletion through `send`. Left after a lost answer, the patient may be gone
// already: the end is then unconfirmed.
QCoro::Task<PatientDeletionEnd> deletePatientWithReason(
    QWidget* context, QString name, bool administrator, PatientDeletionSend send);

} // namespace oravela
