/*
 * Collects evidence files for one chargeback and sends them as its defence. pick appends chosen
 * files to m_files up to the limit, send passes a copy of them to the save action, and refresh
 * derives which buttons are enabled from the file count and the saving state. The request runs in
 * a free coroutine that holds its own data and does not touch the dialog.
 * showChargebackDisputeDialog creates the dialog, waits for it and returns how it ended.
 */
#include "features/payment_account/widgets/chargeback_dispute_dialog.h"

#include "core/api/payment_account/payment_account_api.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "features/payment_account/models/chargeback_rules.h"
#include "features/payment_account/widgets/charge_text.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// The parameters are taken by value so that they live in the coroutine while it waits for the
// answer. The server's message is shown when there is one, else a fixed text.
QCoro::Task<> sendChargebackDefence(QString chargebackId, QList<PickedFile> files, QPointer<QWidget> noticeContext)
{
    auto sending = readProvider(paymentAccountApiProvider).disputeChargeback(chargebackId, files);
    const QJsonObject answer = co_await std::move(sending);
    const QString message = answer.value(u"message").toString();
    // The widget may have been destroyed during the wait; the QPointer is then null and the notice
    // is skipped.
    if (noticeContext)
        AppNotice::show(noticeContext, message.isEmpty() ? QStringLiteral("Documentos enviados.") : message);
}

} // namespace

ChargebackDisputeDialog::ChargebackDisputeDialog(
    QWidget* context, QString chargebackId, const std::optional<QString>& patientName)
    : AppFormDialog(context, QStringLiteral("Defender contestação"), FormDialogSizing { .requestedWidth = 440 })
    , m_chargebackId(std::move(chargebackId))
{
    setObjectName(QStringLiteral("chargebackDisputeDialog"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    // A missing and an empty name are treated alike: the dialog then opens without a patient line.
    if (patientName && !patientName->isEmpty()) {
        QLabel* patient = chargeText(*patientName, 14, ChargeTextLook::plain, content);
        patient->setObjectName(QStringLiteral("chargebackDisputePatient"));
        patient->setProperty("textRole", QStringLiteral("titleSmall"));
        column->addWidget(patient);
    }
    column->addWidget(
        chargeText(QStringLiteral("Envie comprovante do serviço (recibo, contrato, foto). No máximo 11 arquivos."), 13,
            ChargeTextLook::muted, content));
    m_attach = makeTonalButton(QStringLiteral("Anexar arquivos"), content);
    m_attach->setObjectName(QStringLiteral("chargebackDisputeAttach"));
    m_attach->setIcon(themedIcon(u"attach_file", appColors().sage700));
    connect(m_attach, &QPushButton::clicked, this, [this] { whileAlive(this, pick(), [] {}); });
    column->addWidget(m_attach, 0, Qt::AlignLeft);
    auto* names = new QWidget(content);
    names->setObjectName(QStringLiteral("chargebackDisputeFiles"));
    m_names = new QVBoxLayout(names);
    m_names->setContentsMargins(0, 0, 0, 0);
    m_names->setSpacing(2);
    column->addWidget(names);
    fields()->addFullWidthField(content);

    m_cancel = makeTextButton(QStringLiteral("Cancelar"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    m_send = makeFilledButton(QStringLiteral("Enviar defesa"));
    m_send->setObjectName(QStringLiteral("chargebackDisputeSend"));
    connect(m_send, &QPushButton::clicked, this, &ChargebackDisputeDialog::send);
    setActions({ m_cancel, m_send });
    m_saveAction = new SaveAction(this, m_send, QStringLiteral("Não foi possível enviar a disputa"));
    // Cancelling and attaching are locked during a send, so the file list on screen stays the one
    // being sent.
    m_saveAction->lockWhileSaving({ m_cancel, m_attach });
    m_saveAction->setFailureNoticeType(AppNoticeType::info);
    // The text is worked out from the exception at the time of failure, with the fixed sentence as
    // the fallback.
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        return messageFromError(error, QStringLiteral("Não foi possível enviar a disputa."));
    });
    connect(m_saveAction, &SaveAction::savingChanged, this, [this] { refresh(); });
    // This must come after the buttons and the save action are created, because refresh reads all
    // of them and those pointers have no initial value.
    refresh();
}

ChargebackDisputeDialog::~ChargebackDisputeDialog() = default;

std::shared_ptr<const bool> ChargebackDisputeDialog::answerLost() const { return m_saveAction->answerLost(); }

QCoro::Task<> ChargebackDisputeDialog::pick()
{
    // The dialog can be destroyed while the file picker is open. After the wait, self is tested
    // before any member is touched.
    QPointer<ChargebackDisputeDialog> self(this);
    const FilePickOptions options { .multiple = true,
        .extensions = { QStringLiteral("pdf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
            QStringLiteral("webp") } };
    auto picking = readProvider(filePickerProvider).pickFiles(this, options);
    const std::optional<QList<ChosenFile>> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    for (const ChosenFile& file : *picked) {
        // The limit counts files from earlier picks too. With a limit of 11, nine held and four
        // picked, the first two are added and the rest are left out.
        if (m_files.size() >= chargebackEvidenceLimit)
            break;
        m_files.append({ file.bytes, file.name });
        QLabel* name = chargeText(file.name, 13, ChargeTextLook::plain, m_names->parentWidget());
        m_names->addWidget(name);
        // A child added to a parent that is already visible stays hidden until it is shown.
        name->show();
    }
    // The new count may enable sending or close attaching, and the longer list of names needs the
    // dialog's size worked out again.
    refresh();
    updateSizing();
}

void ChargebackDisputeDialog::send()
{
    // The buttons already reflect both conditions; testing them here as well keeps an empty or
    // second send out however this method is reached.
    if (m_files.isEmpty() || m_saveAction->isSaving())
        return;
    // Everything is captured by value, so the send does not depend on the dialog's members. The
    // notice is tied to the dialog's parent, which can still be there after the dialog has closed.
    m_saveAction->run(
        [id = m_chargebackId, files = m_files, context = QPointer<QWidget>(parentWidget())] {
            return sendChargebackDefence(id, files, context);
        },
        true);
}

// Run after a pick and whenever saving starts or ends. At the limit attaching is off but sending
// stays on; with no files it is the other way round.
void ChargebackDisputeDialog::refresh()
{
    const bool saving = m_saveAction->isSaving();
    m_attach->setEnabled(!saving && m_files.size() < chargebackEvidenceLimit);
    m_send->setEnabled(!saving && !m_files.isEmpty());
}

QCoro::Task<FormDialogEnd> showChargebackDisputeDialog(
    QWidget* context, QString chargebackId, std::optional<QString> patientName)
{
    auto* dialog = new ChargebackDisputeDialog(context, std::move(chargebackId), patientName);
    // The lost-answer flag is shared, so whoever holds it can still read it after the dialog is
    // gone.
    QCoro::Task<FormDialogEnd> running
        = runFormDialog(dialog, ChargebackDisputeDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_chargeback_dispute_dialog.cpp"
