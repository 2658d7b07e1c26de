#pragma once

#include "core/widgets/dialogs/app_form_dialog.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace oravela {

class SaveAction;

// "Solicitar integração": which outside system is missing and what should flow from it. Checked here and
// kept open (with what was typed) until the service recorded the request.
class IntegrationRequestDialog : public AppFormDialog
{
    Q_OBJECT

public:
    explicit IntegrationRequestDialog(QWidget* context);

    QLineEdit* systemField() const { return m_system; }
    QPlainTextEdit* notesField() const { return m_notes; }
    // The service's answer to tell the user (empty when it sent none).
    const QString& reply() const { return m_reply; }

private:
    void send();
    static QCoro::Task<> sendRequest(QPointer<IntegrationRequestDialog> self, QString system, QString notes);

    QLineEdit* m_system;
    QPlainTextEdit* m_notes;
    SaveAction* m_save;
    QString m_reply;
};

// The service's message once the request was recorded, or nullopt when the dialog was left.
QCoro::Task<std::optional<QString>> showIntegrationRequestDialog(QWidget* context);

} // namespace oravela
