#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

class AppSelectField;
class SaveAction;

// "Solicitar assinatura": the professional who should sign (among those with a certificate and delegation)
// and a note. "Solicitar" sends the request from the dialog, which stays open with what was typed until
// the service took it.
class PrescriptionSignatureRequestDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("prescriptionSignatureRequest");

    PrescriptionSignatureRequestDialog(
        QWidget* context, QString patientId, QString prescriptionId, const JsonList& signers);

    AppSelectField* signerField() const { return m_signer; }
    QLineEdit* noteField() const { return m_note; }
    QPushButton* requestButton() const { return m_request; }
    // The service's answer once the request succeeded.
    std::shared_ptr<std::optional<QJsonObject>> reply() const { return m_reply; }

private:
    void request();

    QString m_patientId;
    QString m_prescriptionId;
    AppSelectField* m_signer;
    QVariant m_chosen;
    QLineEdit* m_note;
    QPushButton* m_request;
    SaveAction* m_save;
    std::shared_ptr<std::optional<QJsonObject>> m_reply;
};

// The request's answer ({message, request: {id, status}}), or none when the dialog was closed.
QCoro::Task<std::optional<QJsonObject>> requestPrescriptionSignatureWith(
    QWidget* context, QString patientId, QString prescriptionId, JsonList signers);

} // namespace oravela
