#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/documents/models/local_a1_certificate.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QPushButton;

namespace oravela {

// Asks the professional to confirm a signature with the A1 certificate kept by the service, showing the
// signer, the document and the certificate's validity. The caller signs; this only answers.
class LocalA1SignDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("local_a1_sign");

    LocalA1SignDialog(QWidget* context, const QString& documentTitle);

    const LocalA1Certificate& certificate() const { return m_certificate; }
    QPushButton* signButton() const { return m_sign; }

private:
    QWidget* buildContextCard(const QString& documentTitle);

    LocalA1Certificate m_certificate;
    QPushButton* m_sign = nullptr;
};

// True only when the user pressed "Assinar" (the caller then asks the service to sign); false when the
// dialog was cancelled or closed. The certificate is read from the signed-in user when it opens.
QCoro::Task<bool> showLocalA1SignDialog(QWidget* context, QString documentTitle);

} // namespace oravela
