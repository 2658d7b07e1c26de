/*
 * Builds the form that asks a signer to sign one prescription, and carries the service's answer
 * back to the caller. requestPrescriptionSignatureWith opens the dialog and waits on it, while the
 * request button gives SaveAction a job that runs sendSignatureRequest. The answer travels through
 * a shared optional held by the dialog, the running job and the waiting caller, so it does not
 * matter which of them ends first. That optional stays empty until a request succeeds.
 */
#include "features/prescriptions/widgets/prescription_signature_request_dialog.h"

#include "core/api/signature/signature_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"

#include <QLineEdit>
#include <QPushButton>

namespace oravela {

namespace {

// Takes its arguments by value because a coroutine keeps its parameters in its own frame: they
// stay valid across the co_await even if the dialog is gone by then.
QCoro::Task<> sendSignatureRequest(QString patientId, QString prescriptionId, qint64 signerId,
    std::optional<QString> note, std::shared_ptr<std::optional<QJsonObject>> reply)
{
    QCoro::Task<QJsonObject> sending
        = readProvider(signatureApiProvider).requestPrescriptionSignature(patientId, prescriptionId, signerId, note);
    // If the request throws, the exception leaves from here and the assignment below is skipped,
    // so `reply` is filled by a success and never by a failed attempt.
    QJsonObject answer = co_await std::move(sending);
    *reply = std::move(answer);
}

} // namespace

PrescriptionSignatureRequestDialog::PrescriptionSignatureRequestDialog(
    QWidget* context, QString patientId, QString prescriptionId, const JsonList& signers)
    : AppFormDialog(context, QStringLiteral("Solicitar assinatura"), FormDialogSizing { 760, 1100 })
    , m_patientId(std::move(patientId))
    , m_prescriptionId(std::move(prescriptionId))
    , m_signer(new AppSelectField(QStringLiteral("Médico")))
    , m_note(new QLineEdit)
    , m_request(makeFilledButton(QStringLiteral("Solicitar")))
    , m_reply(std::make_shared<std::optional<QJsonObject>>())
{
    setObjectName(QStringLiteral("prescriptionSignatureRequestDialog"));
    fields()->addFullWidthField(makeWrappedLabel(
        QStringLiteral("O médico recebe uma notificação para confirmar. Com aprovação automática, a receita já sai "
                       "assinada."),
        fields(), "muted"));
    QList<AppSelectOption> options;
    for (const QJsonObject& signer : signers) {
        const QString name = readText(signer, u"name").trimmed();
        // An id that cannot be read becomes 0, and a blank name shows a generic label so that the
        // entry is not an empty line.
        options.append({ QVariant(jsonIdAsInt(signer.value(u"id")).value_or(0)),
            name.isEmpty() ? QStringLiteral("Médico") : name });
    }
    m_signer->setObjectName(QStringLiteral("prescriptionSigner"));
    m_signer->setOptions(options);
    // The first signer is preselected. With an empty list m_chosen stays an invalid QVariant.
    if (!options.isEmpty())
        m_chosen = options.first().value;
    m_signer->setValue(m_chosen);
    // Choosing no value keeps the signer chosen before.
    connect(m_signer, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isNull())
            m_signer->setValue(m_chosen);
        else
            m_chosen = value;
    });
    fields()->addFullWidthField(m_signer);
    m_note->setObjectName(QStringLiteral("prescriptionSignatureNote"));
    fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Observação (opcional)"), m_note));
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(cancel, &QPushButton::clicked, this, &PrescriptionSignatureRequestDialog::reject);
    connect(m_request, &QPushButton::clicked, this, &PrescriptionSignatureRequestDialog::request);
    setActions({ cancel, m_request });
    m_save = new SaveAction(this, m_request, QString());
    m_save->lockWhileSaving({ cancel, m_signer, m_note });
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(error, QStringLiteral("Falha ao solicitar")); });
}

void PrescriptionSignatureRequestDialog::request()
{
    const QString note = m_note->text().trimmed();
    const qint64 signerId = m_chosen.toLongLong();
    // The job captures copies and the shared reply, not `this`, so later edits to the form do not
    // alter a request already under way. A note of only spaces is trimmed to nothing and goes as
    // no note at all.
    m_save->run([patientId = m_patientId, prescriptionId = m_prescriptionId, signerId,
                    note = note.isEmpty() ? std::optional<QString>() : std::optional<QString>(note), reply = m_reply] {
        return sendSignatureRequest(patientId, prescriptionId, signerId, note, reply);
    });
}

QCoro::Task<std::optional<QJsonObject>> requestPrescriptionSignatureWith(
    QWidget* context, QString patientId, QString prescriptionId, JsonList signers)
{
    auto* dialog = new PrescriptionSignatureRequestDialog(context, patientId, prescriptionId, signers);
    // The shared pointer is taken before the dialog runs, so that the result below is read without
    // touching the dialog again.
    const std::shared_ptr<std::optional<QJsonObject>> reply = dialog->reply();
    QCoro::Task<std::optional<QVariant>> asking = runAppDialog(dialog, PrescriptionSignatureRequestDialog::dialogKey);
    co_await std::move(asking);
    co_return *reply;
}

} // namespace oravela

#include "moc_prescription_signature_request_dialog.cpp"
