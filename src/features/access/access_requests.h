#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// Sends one of the team's managers a request: a module (`moduleKey`, called `moduleLabel` in the texts),
// or, with "fora_do_horario", a release from the member's time and computer locks. Done once the dialog
// is closed.
QCoro::Task<> showAccessRequestDialog(QWidget* context, QString moduleKey, QString moduleLabel);

// What covers the shell's body while the service refuses the member, checking again every minute.
QWidget* createAccessRestrictedOverlay(QWidget* parent, std::function<void()> onLogout);

// "AccessRequestsScreen": where an approver grants or denies the requests addressed to them.
void registerAccessScreens(ScreenRegistry& registry);

} // namespace oravela
