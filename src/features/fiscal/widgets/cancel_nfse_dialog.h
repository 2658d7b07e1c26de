#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/fiscal/models/nfse_invoice.h"

#include <qcoro/qcorotask.h>

class QPlainTextEdit;

namespace oravela {

class SaveAction;

// The cancellation of an issued NFS-e: a reason of five characters or more goes to the service, and the
// dialog stays open with the reason typed until the service took it.
class CancelNfseDialog : public AppFormDialog
{
    Q_OBJECT

public:
    // ModalAnswers key; the answer is a bool.
    static inline const QString dialogKey = QStringLiteral("cancel_nfse");

    CancelNfseDialog(QWidget* context, NfseInvoice invoice);

    // True once the cancellation was accepted (the notice "Cancelamento enviado — processando." follows), or
    // when the dialog was left after its answer was lost (it may be under way: read the list again).
    static QCoro::Task<bool> show(QWidget* context, NfseInvoice invoice);

private:
    void submit();

    NfseInvoice m_invoice;
    QPlainTextEdit* m_reason;
    SaveAction* m_save;
};

} // namespace oravela
