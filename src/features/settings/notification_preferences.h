#pragma once

#include "features/settings/widgets/notification_settings_tab.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// ModalAnswers key of the dialog below.
inline const QString notificationPreferencesDialogKey = QStringLiteral("notification_preferences");

// The notification preferences of `scope` in a dialog ("Minhas notificações" or "Notificações da empresa"),
// ending when it is closed; every switch is already saved by then.
QCoro::Task<> showNotificationPreferencesDialog(QWidget* context, NotificationScope scope);

} // namespace oravela
