/*
 * Asks the user for a written reason in a form dialog and hands back the trimmed text. One builder
 * makes the form for two flows: the first closes with the text and leaves any sending to its
 * caller, the second hands the form and a send function to runSendingDialog, which runs the write
 * from the dialog. Both put the answer through the same length check as the confirm button. The
 * justification of an approved plan is the first flow with fixed texts, skipped when no reason is
 * required.
 */
#include "features/treatment_plans/widgets/plan_reason_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace oravela {

namespace {

// The question's dialog; `confirm` enables once the trimmed reason is long enough.
struct ReasonDialog
{
    AppFormDialog* dialog;
    QPlainTextEdit* reason;
    QPushButton* cancel;
    QPushButton* confirm;
};

// Leaves the confirm button without a click handler, because each of the two flows attaches its
// own way of answering.
ReasonDialog makeReasonDialog(QWidget* context, const PlanReasonQuestion& question)
{
    const FormDialogSizing sizing = question.growsWithWindow
        ? FormDialogSizing { .baseWidth = double(question.width) }
        : FormDialogSizing { .requestedWidth = double(question.width) };
    auto* dialog = new AppFormDialog(context, question.title, sizing);
    dialog->setObjectName(QStringLiteral("planReasonDialog"));
    auto* reason = new QPlainTextEdit;
    reason->setObjectName(QStringLiteral("planReasonField"));
    // Tab moves the focus onward instead of typing a tab character into the reason.
    reason->setTabChangesFocus(true);
    const int line = reason->fontMetrics().lineSpacing();
    // Room for three lines of the field's own font plus 24 pixels: a line spacing of 17 gives 3 *
    // 17 + 24 = 75.
    reason->setFixedHeight(line * 3 + 24);
    auto* frame = new AppFieldFrame(question.label, reason);
    frame->setHelperText(question.note, 3);
    dialog->fields()->addFullWidthField(frame);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(question.confirmLabel);
    confirm->setObjectName(QStringLiteral("planReasonConfirm"));
    if (question.destructive)
        confirm->setProperty("variant", QStringLiteral("danger"));
    // Set by hand, since textChanged does not fire for the text the field starts with.
    confirm->setEnabled(false);
    // Raised to 1 even when the question asks for 0 or less, so a blank reason never passes. With
    // a minimum of 10, "  abc  " counts as 3 and the button stays disabled.
    const int minimum = std::max(question.minimumLength, 1);
    QObject::connect(reason, &QPlainTextEdit::textChanged, confirm,
        [reason, confirm, minimum] { confirm->setEnabled(reason->toPlainText().trimmed().size() >= minimum); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    dialog->setActions({ cancel, confirm });
    // Waits for the next turn of the event loop to take the focus, as the dialog is not running
    // yet here. With the field as context, the call is dropped if the field is destroyed first.
    QTimer::singleShot(0, reason, qOverload<>(&QWidget::setFocus));
    return { dialog, reason, cancel, confirm };
}

// The answer's reason, trimmed, when long enough for the question.
std::optional<QString> answeredReason(const std::optional<QVariant>& answer, const PlanReasonQuestion& question)
{
    if (!answer)
        return std::nullopt;
    const QString text = answer->toString().trimmed();
    // The button's limit again, for an answer that arrived without the button. Too short a text
    // and no answer both come back as none, so callers cannot tell them apart.
    if (text.size() < std::max(question.minimumLength, 1))
        return std::nullopt;
    return text;
}

} // namespace

// The question is taken by value: it is read again after the dialog answers, when a reference to
// the caller's object might no longer hold.
QCoro::Task<std::optional<QString>> askPlanReason(QWidget* context, PlanReasonQuestion question)
{
    const ReasonDialog parts = makeReasonDialog(context, question);
    QObject::connect(parts.confirm, &QPushButton::clicked, parts.dialog,
        [dialog = parts.dialog, reason = parts.reason] { dialog->closeWith(reason->toPlainText().trimmed()); });
    auto running = runAppDialog(parts.dialog, question.dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    co_return answeredReason(answer, question);
}

QCoro::Task<PlanReasonSent> askPlanReasonAndSend(
    QWidget* context, PlanReasonQuestion question, QString failureContext, std::function<QCoro::Task<>(QString)> send)
{
    const ReasonDialog parts = makeReasonDialog(context, question);
    const QPlainTextEdit* reason = parts.reason;
    // The check copies the question, so it does not depend on this coroutine's own variables.
    SendingDialogRules rules { .dialogKey = question.dialogKey,
        .failureContext = std::move(failureContext),
        .wording = question.failureWording,
        .accepted = [question](const std::optional<QVariant>& answer) { return answeredReason(answer, question); } };
    // The typed text is read from the field each time it is asked for, so a reason corrected after
    // a refusal is the one sent.
    auto running = runSendingDialog({ .dialog = parts.dialog,
                                        .confirm = parts.confirm,
                                        .locked = { parts.cancel, parts.reason },
                                        .typed = [reason] { return reason->toPlainText().trimmed(); } },
        std::move(rules), std::move(send));
    const PlanReasonSent sent = co_await std::move(running);
    co_return sent;
}

// The minimum length stays at its default of 1, so one visible character is enough.
PlanReasonQuestion planJustificationQuestion()
{
    return { .title = QStringLiteral("Justificar alteração"),
        .label = QStringLiteral("Motivo da alteração"),
        .note = QStringLiteral("O plano já foi aprovado — o motivo fica registrado no histórico."),
        .confirmLabel = QStringLiteral("Continuar"),
        .dialogKey = planJustificationDialogKey };
}

QCoro::Task<std::optional<QString>> askPlanJustification(QWidget* context, bool required)
{
    // An empty text differs from none: none means the user gave up and the change must stop, while
    // empty means go on without a reason. A reason that was asked for is never empty.
    if (!required)
        co_return QString();
    auto asking = askPlanReason(context, planJustificationQuestion());
    const std::optional<QString> reason = co_await std::move(asking);
    co_return reason;
}

} // namespace oravela
