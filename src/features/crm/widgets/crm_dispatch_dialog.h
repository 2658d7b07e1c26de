#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>

#include <functional>

class QPlainTextEdit;

namespace oravela {

class SaveAction;

// "Enviar WhatsApp em lote": the message for the service to queue, with its personalisation variables. The
// message is sent from the dialog, which closes with the service's answer only once it was queued.
class CrmDispatchDialog : public AppFormDialog
{
    Q_OBJECT

public:
    using Send = std::function<QCoro::Task<QJsonObject>(QString message)>;

    static inline const QString dialogKey = QStringLiteral("crmDispatch");

    CrmDispatchDialog(QWidget* context, const QString& intro, Send send);

    QPlainTextEdit* messageField() const { return m_message; }

private:
    void send();

    Send m_send;
    QPlainTextEdit* m_message;
    SaveAction* m_saveAction;
};

// What the service answered about the queued sending ("Disparo enfileirado." when it said nothing); none
// when the user left without sending.
QCoro::Task<std::optional<QString>> runCrmDispatch(QWidget* context, QString intro, CrmDispatchDialog::Send send);

} // namespace oravela
