/*
 * Wraps the notification settings tab in a form dialog with a single close button, and suspends
 * the caller until the dialog has ended. The scope picks both the title and the preferences shown.
 */
#include "features/settings/notification_preferences.h"

#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"

#include <QPushButton>

namespace oravela {

QCoro::Task<> showNotificationPreferencesDialog(QWidget* context, NotificationScope scope)
{
    auto* dialog = new AppFormDialog(context,
        scope == NotificationScope::tenant ? QStringLiteral("Notificações da empresa")
                                           : QStringLiteral("Minhas notificações"),
        AppFormDialog::Sizing { .requestedWidth = 560 });
    dialog->setObjectName(QStringLiteral("notificationPreferencesDialog"));
    dialog->fields()->addFullWidthField(new NotificationSettingsTab(scope));
    QPushButton* close = makeFilledButton(QStringLiteral("Fechar"));
    // The button only ends the dialog. The answer carries no choice, and the coroutine discards
    // the result.
    QObject::connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->closeWith(true); });
    dialog->setActions({ close });
    co_await runAppDialog(dialog, notificationPreferencesDialogKey);
}

} // namespace oravela
