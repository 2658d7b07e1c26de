/*
 * Builds the form that asks for a justification and sends the cancellation of one invoice. A click
 * on the confirm button leads to submit, which validates the field and hands the request to the
 * SaveAction; that object also holds the failure wording and the controls locked meanwhile.
 * Callers go through show, which ties the dialog's result to the notice and to the lost-answer
 * state of the same SaveAction.
 */
#include "features/fiscal/widgets/cancel_nfse_dialog.h"

#include "core/api/fiscal/fiscal_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/text_area_lines.h"
#include "features/fiscal/widgets/fiscal_dialog_answer.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace oravela {

namespace {

// Serves both as the SaveAction's own text and as the fallback of its failure wording, so the two
// cannot drift apart.
const QString cancelNfseFailed = QStringLiteral("Erro ao cancelar NFS-e.");

} // namespace

CancelNfseDialog::CancelNfseDialog(QWidget* context, NfseInvoice invoice)
    : AppFormDialog(context, QStringLiteral("Cancelar NFS-e"), Sizing { .requestedWidth = 420, .heightFraction = 0.8 })
    , m_invoice(std::move(invoice))
    , m_reason(new QPlainTextEdit)
{
    setObjectName(QStringLiteral("cancelNfseDialog"));
    auto* intro = new QLabel(
        QStringLiteral("O cancelamento é definitivo e enviado ao provedor fiscal. Informe a justificativa."));
    intro->setWordWrap(true);
    intro->setProperty("textRole", QStringLiteral("caption"));
    fields()->addFullWidthField(intro);
    m_reason->setObjectName(QStringLiteral("cancelNfseReason"));
    // Tab goes on to the buttons rather than typing a tab into the justification.
    m_reason->setTabChangesFocus(true);
    keepTextAreaLines(m_reason, 3, 5);
    auto* frame = new AppFieldFrame(QStringLiteral("Justificativa"), m_reason);
    // Spaces at the ends do not count: "  abc  " trims to 3 characters and is refused, "abcde" has
    // 5 and passes. submit sends the text trimmed the same way, so what was measured is what goes
    // out.
    frame->setValidator([reason = m_reason]() -> std::optional<QString> {
        if (reason->toPlainText().trimmed().size() < 5)
            return QStringLiteral("Informe uma justificativa (mín. 5 caracteres)");
        return std::nullopt;
    });
    fields()->addFullWidthField(frame);
    QPushButton* back = makeTextButton(QStringLiteral("Voltar"));
    QPushButton* confirm = makeFilledButton(QStringLiteral("Cancelar NFS-e"));
    confirm->setObjectName(QStringLiteral("cancelNfseSubmit"));
    confirm->setProperty("variant", QStringLiteral("danger"));
    connect(back, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &CancelNfseDialog::submit);
    setActions({ back, confirm });
    // Made after the confirm button it drives, and before show reads answerLost from it.
    m_save = new SaveAction(this, confirm, cancelNfseFailed);
    m_save->setFailureNoticeType(AppNoticeType::info);
    m_save->setFailureWording(
        [](std::exception_ptr error) { return messageFromError(std::move(error), cancelNfseFailed); });
    // Locking the text keeps the justification on screen equal to the one being sent.
    m_save->lockWhileSaving({ back, m_reason });
}

void CancelNfseDialog::submit()
{
    if (m_save->isSaving())
        return;
    if (!validateAndScrollToFirstError(this)) {
        // The message under the field takes room: the dialog grows to keep its buttons clear of it.
        updateSizing();
        return;
    }
    // Copied into locals so that the lambda owns its values and does not reach back into the
    // dialog or its text field when it runs.
    const QString id = m_invoice.id;
    const QString reason = m_reason->toPlainText().trimmed();
    m_save->run([id, reason] { return discardValue(readProvider(fiscalApiProvider).cancelFiscalInvoice(id, reason)); });
}

QCoro::Task<bool> CancelNfseDialog::show(QWidget* context, NfseInvoice invoice)
{
    auto* dialog = new CancelNfseDialog(context, std::move(invoice));
    return fiscalDialogAccepted(context, dialog, dialogKey, QStringLiteral("Cancelamento enviado — processando."),
        dialog->m_save->answerLost());
}

} // namespace oravela

#include "moc_cancel_nfse_dialog.cpp"
