#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QPlainTextEdit;
class QPushButton;

namespace oravela {

// Asks why a patient is deleted; an administrator deletes at once, anyone else sends a request.
class PatientDeletionDialog : public AppDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is the reason.
    static inline const QString dialogKey = QStringLiteral("patientDeletion");

    PatientDeletionDialog(QWidget* context, const QString& name, bool administrator);

    QPlainTextEdit* reasonEdit() const { return m_reason; }
    QPushButton* confirmButton() const { return m_confirm; }
    QString reason() const;

private:
    QPlainTextEdit* m_reason;
    QPushButton* m_confirm;
};

// The trimmed reason given, or nothing when the user gave up.
QCoro::Task<std::optional<QString>> askPatientDeletionReason(QWidget* context, QString name, bool administrator);

} // namespace oravela
