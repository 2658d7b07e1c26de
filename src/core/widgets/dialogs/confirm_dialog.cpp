#include "core/widgets/dialogs/confirm_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

AppDialog* buildConfirmDialog(QWidget* context, const ConfirmOptions& options)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setWindowTitle(options.title);
    dialog->setFixedWidth(int(DialogMetrics::dialogWidth(context, 420)));
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);
    column->addWidget(new AppDialogTitle(options.title));
    auto* text = new QLabel(options.message);
    text->setObjectName(QStringLiteral("confirmMessage"));
    // Questions quote names from the service; they are never markup.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    QPushButton* cancel = makeTextButton(options.cancelLabel);
    QPushButton* confirm = makeFilledButton(options.confirmLabel);
    if (options.destructive)
        confirm->setProperty("variant", QStringLiteral("danger"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(false); });
    QObject::connect(confirm, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    column->addWidget(new DialogActions({ cancel, confirm }));
    return dialog;
}

} // namespace

QCoro::Task<bool> confirmAction(QWidget* context, ConfirmOptions options)
{
    const std::optional<QVariant> answer
        = co_await runAppDialog(buildConfirmDialog(context, options), confirmDialogKey);
    co_return answer && answer->toBool();
}

} // namespace oravela
