/*
 * Asks for a reason and sends the update that reopens a received entry. The entry is copied in
 * when the dialog is built, and the permission to reverse it is checked again at submit against
 * the user signed in at that moment. A submit passes the saving guard, the reason's validator and
 * the permission check before SaveAction runs the request. Refusals, whether found here or sent
 * back by SaveAction, end up in showError and its single error line. The opener learns from the
 * awaited result whether it should treat the entry as changed.
 */
#include "features/payments/reverse_receipt_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/financial/financial_api.h"
#include "core/api/request_failure.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/form_dialog_end.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/financial/financial_entry.h"
#include "features/payments/models/receipt_reversal_rules.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace oravela {

namespace {

// Compared with QString::size(), which counts UTF-16 units, so a character outside the basic
// plane, such as most emoji, uses up two.
constexpr int reversalReasonLimit = 1500;

// Needs a non-null exception pointer. A RequestFailure is worded from its own content; anything
// else gets the fixed sentence that asks for another try.
QString reversalFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        return messageFromRequestError(failure, QStringLiteral("Não foi possível desfazer o recebimento."));
    } catch (...) {
        return QStringLiteral("Não foi possível desfazer o recebimento. Tente novamente.");
    }
}

// Told here, on a confirmed answer only: after a lost one the opener reads the entry again and says nothing.
QCoro::Task<> sendReversal(QString entryId, QJsonObject body, QPointer<QWidget> context)
{
    // A throw here skips the notice. The context is tested only after the wait, because the widget
    // may have been destroyed meanwhile.
    co_await readProvider(financialApiProvider).updateFinancialEntry(entryId, body);
    if (context)
        AppNotice::info(context, QStringLiteral("Recebimento desfeito. O lançamento voltou a ficar em aberto."));
}

} // namespace

ReverseReceiptDialog::ReverseReceiptDialog(QWidget* context, QJsonObject entry)
    : AppFormDialog(context, QStringLiteral("Desfazer recebimento"), FormDialogSizing { 640, 760 })
    , m_entry(std::move(entry))
    , m_reason(new QPlainTextEdit)
    , m_reasonFrame(new AppFieldFrame(QStringLiteral("Motivo"), m_reason))
    , m_error(new QLabel)
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_submit(makeFilledButton(QStringLiteral("Desfazer recebimento")))
    , m_saveAction(new SaveAction(this, m_submit, QStringLiteral("Não foi possível desfazer o recebimento")))
{
    setObjectName(QStringLiteral("reverseReceiptDialog"));
    // Read from m_entry, since the `entry` parameter was moved from in the initialiser list and no
    // longer holds the data.
    QString description = readText(m_entry, u"description");
    if (description.isEmpty())
        description = QStringLiteral("Este lançamento");
    auto* explanation = new QLabel(description
        + QStringLiteral(" voltará a ficar em aberto. O motivo e seu nome ficarão no histórico. Esta ação corrige o "
                         "registro; não devolve dinheiro pelo banco ou pela maquininha."));
    // The description is data from the entry, so plain text keeps characters such as < and & from
    // being taken for markup.
    explanation->setTextFormat(Qt::PlainText);
    explanation->setWordWrap(true);
    fields()->addFullWidthField(explanation);
    m_reason->setObjectName(QStringLiteral("reversalReason"));
    m_reason->setPlaceholderText(QStringLiteral("Ex.: recebimento lançado no item errado"));
    keepTextAreaLines(m_reason, 2, 4);
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
        // With 1510 units pasted, the first 1500 are kept. setPlainText fires textChanged again,
        // but that nested call finds 1500, skips this branch and only writes the counter. It also
        // puts the cursor at the start, hence the move to the end so that typing goes on where it
        // was.
        if (m_reason->toPlainText().size() > reversalReasonLimit) {
            QString text = m_reason->toPlainText().left(reversalReasonLimit);
            m_reason->setPlainText(text);
            m_reason->moveCursor(QTextCursor::End);
        }
        m_reasonFrame->setHelperText(
            QStringLiteral("%1/%2").arg(m_reason->toPlainText().size()).arg(reversalReasonLimit));
    });
    // textChanged has not fired yet, so the first counter is written by hand.
    m_reasonFrame->setHelperText(QStringLiteral("0/%1").arg(reversalReasonLimit));
    // An empty optional means the field is valid. Spaces and line breaks alone count as no reason,
    // although the counter includes them.
    m_reasonFrame->setValidator([this]() -> std::optional<QString> {
        if (m_reason->toPlainText().trimmed().isEmpty())
            return QStringLiteral("Informe o motivo para desfazer o recebimento.");
        return std::nullopt;
    });
    fields()->addFullWidthField(m_reasonFrame);
    m_error->setObjectName(QStringLiteral("reversalError"));
    // Plain text here too, as the message may carry words that came back with the failed request.
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setProperty("textRole", QStringLiteral("danger"));
    m_error->hide();
    fields()->addFullWidthField(m_error);

    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_submit, &QPushButton::clicked, this, &ReverseReceiptDialog::submit);
    setActions({ m_cancel, m_submit });
    // The reason is locked so that the text on screen stays the one that was sent.
    m_saveAction->lockWhileSaving({ m_cancel, m_reason, static_cast<QWidget*>(dialogTitle()) });
    m_saveAction->setFailureWording(reversalFailureText);
    // A refusal is told on the dialog's own error line; a notice over it would say it twice.
    m_saveAction->setFailureNoticeShown(false);
    connect(m_saveAction, &SaveAction::failed, this, &ReverseReceiptDialog::showError);
    // The words in place of the spinner, which would otherwise be drawn over them.
    m_saveAction->setSavingLabel(QStringLiteral("Desfazendo..."));
    // Focus is set from the event loop, after the constructor has returned. With m_reason as the
    // context object, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, m_reason, [reason = m_reason] { reason->setFocus(Qt::OtherFocusReason); });
}

ReverseReceiptDialog::~ReverseReceiptDialog() = default;

// isVisible is true only when the label and all its parents are shown, so the result is empty
// while the dialog is off screen, even with a message set.
QString ReverseReceiptDialog::errorText() const { return m_error->isVisible() ? m_error->text() : QString(); }

// An empty text clears the message and hides the line, so it takes up no room.
void ReverseReceiptDialog::showError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void ReverseReceiptDialog::submit()
{
    // The saving test comes first, so a second click during a save neither sends again nor runs
    // the validator.
    if (m_saveAction->isSaving() || !m_reasonFrame->validate())
        return;
    // Asked at the click and not only on opening, because the signed-in user may have changed
    // while the dialog was open.
    if (!canReverseReceipt(readProvider(authProvider).user(), m_entry)) {
        showError(QStringLiteral("Sem permissão para desfazer recebimentos."));
        return;
    }
    // Removes the message of an earlier attempt, so an old refusal does not stand beside a new
    // save.
    showError(QString());
    // showReverseReceiptDialog refuses entries without an id, so the fallback matters only to a
    // caller that builds the dialog directly.
    const QString entryId = financialEntryId(m_entry).value_or(QString());
    const QJsonObject body = receiptReversalBody(m_reason->toPlainText());
    m_saveAction->run(
        [entryId, body, context = QPointer<QWidget>(parentWidget())] { return sendReversal(entryId, body, context); });
}

std::shared_ptr<const bool> ReverseReceiptDialog::answerLost() const { return m_saveAction->answerLost(); }

// An entry without an id gives false at once, with no dialog shown. The id is tested before the
// entry is moved into the dialog.
QCoro::Task<bool> showReverseReceiptDialog(QWidget* context, QJsonObject entry)
{
    if (!financialEntryId(entry))
        co_return false;
    auto* dialog = new ReverseReceiptDialog(context, std::move(entry));
    // The shared flag is taken from the dialog before the wait, so reading it later does not need
    // the dialog.
    auto running = runFormDialog(dialog, ReverseReceiptDialog::dialogKey, dialog->answerLost());
    const FormDialogEnd end = co_await std::move(running);
    co_return end != FormDialogEnd::left;
}

// Applies the same rule as submit, so an action offered on this answer is refused there only if
// the user or the entry has changed since.
bool mayReverseReceipt(const QJsonObject& entry) { return canReverseReceipt(readProvider(authProvider).user(), entry); }

} // namespace oravela

#include "moc_reverse_receipt_dialog.cpp"
