#include "features/treatment_plans/widgets/plan_reason_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace oravela {

QCoro::Task<std::optional<QString>> askPlanReason(QWidget* context, PlanReasonQuestion question)
{
    const FormDialogSizing sizing = question.growsWithWindow
        ? FormDialogSizing { .baseWidth = double(question.width) }
        : FormDialogSizing { .requestedWidth = double(question.width) };
    auto* dialog = new AppFormDialog(context, question.title, sizing);
    dialog->setObjectName(QStringLiteral("planReasonDialog"));
    auto* reason = new QPlainTextEdit;
    reason->setObjectName(QStringLiteral("planReasonField"));
    reason->setTabChangesFocus(true);
    const int line = reason->fontMetrics().lineSpacing();
    reason->setFixedHeight(line * 3 + 24);
    auto* frame = new AppFieldFrame(question.label, reason);
    frame->setHelperText(question.note, 3);
    dialog->fields()->addFullWidthField(frame);
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"));
    QPushButton* confirm = makeFilledButton(question.confirmLabel);
    confirm->setObjectName(QStringLiteral("planReasonConfirm"));
    if (question.destructive)
        confirm->setProperty("variant", QStringLiteral("danger"));
    confirm->setEnabled(false);
    const int minimum = std::max(question.minimumLength, 1);
    QObject::connect(reason, &QPlainTextEdit::textChanged, confirm,
        [reason, confirm, minimum] { confirm->setEnabled(reason->toPlainText().trimmed().size() >= minimum); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(confirm, &QPushButton::clicked, dialog,
        [dialog, reason] { dialog->closeWith(reason->toPlainText().trimmed()); });
    dialog->setActions({ cancel, confirm });
    QTimer::singleShot(0, reason, qOverload<>(&QWidget::setFocus));
    auto running = runAppDialog(dialog, question.dialogKey);
    const std::optional<QVariant> answer = co_await std::move(running);
    if (!answer)
        co_return std::nullopt;
    const QString text = answer->toString().trimmed();
    if (text.size() < minimum)
        co_return std::nullopt;
    co_return text;
}

QCoro::Task<std::optional<QString>> askPlanJustification(QWidget* context, bool required)
{
    if (!required)
        co_return QString();
    auto asking = askPlanReason(context,
        { .title = QStringLiteral("Justificar alteração"),
            .label = QStringLiteral("Motivo da alteração"),
            .note = QStringLiteral("O plano já foi aprovado — o motivo fica registrado no histórico."),
            .confirmLabel = QStringLiteral("Continuar"),
            .dialogKey = planJustificationDialogKey });
    const std::optional<QString> reason = co_await std::move(asking);
    co_return reason;
}

} // namespace oravela
