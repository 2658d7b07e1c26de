#include "core/widgets/dialogs/confirm_dialog.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace oravela {

namespace {

// As wide as the buttons need side by side (within the window), as tall as the wrapped title and text need
// at that width: a long question is never cut.
void fitConfirmDialog(AppDialog* dialog, QWidget* context, const DialogActions* actions, int asked)
{
    dialog->ensurePolished();
    const QMargins margins = dialog->layout()->contentsMargins();
    const int buttons = actions->sizeHint().width() + margins.left() + margins.right();
    const int room = int(DialogMetrics::dialogWidth(context, QWIDGETSIZE_MAX));
    const int width = std::min(room, std::max(int(DialogMetrics::dialogWidth(context, asked)), buttons));
    dialog->setFixedWidth(width);
    dialog->setMinimumHeight(dialog->layout()->totalHeightForWidth(width));
}

AppDialog* buildConfirmDialog(QWidget* context, const ConfirmOptions& options)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("confirmDialog"));
    dialog->setWindowTitle(options.title);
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
    auto* actions = new DialogActions({ cancel, confirm });
    column->addWidget(actions);
    fitConfirmDialog(dialog, context, actions, options.width);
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
