/*
 * Puts the given content in a dialog sized to the window, lays a close button over its corner and
 * suspends the caller until the dialog ends.
 */
#include "core/widgets/select/app_manage_dialog.h"

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/dialog_metrics.h"

#include <QVBoxLayout>

namespace oravela {

QCoro::Task<> showAppManageDialog(QWidget* context, QWidget* content, int maxWidth, int maxHeight)
{
    auto* dialog = new AppDialog(dialogParentFor(context));
    dialog->setObjectName(QStringLiteral("appManageDialog"));
    // Each change of a managed list is saved as it is made: closing drops nothing.
    dialog->setAsksBeforeDroppingChanges(false);
    const QWidget* window = dialogParentFor(context);
    const int width = int(DialogMetrics::dialogWidth(context, maxWidth));
    // Leaves 48 px of the window's height free: with a maxHeight of 640, a 600 px window gives 552
    // and a 900 px one gives 640.
    const int height = window ? std::min(maxHeight, window->height() - 48) : maxHeight;
    dialog->resize(width, height);
    dialog->setMaximumSize(width, maxHeight);
    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(content);
    auto* close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar"), dialog, 20, 36);
    // The button is in no layout, so it is placed by hand, 4 px from the top and right edges, and
    // raised because the content fills the whole dialog.
    close->move(width - close->width() - 4, 4);
    close->raise();
    QObject::connect(close, &AppIconButton::clicked, dialog, &AppDialog::reject);
    co_await runAppDialog(dialog, QStringLiteral("manage_dialog"));
}

} // namespace oravela
