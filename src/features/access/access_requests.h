#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// A member asks a colleague who manages the team for access to a module (`moduleKey`, named in sentences
// by `moduleLabel`), or for a release ("fora_do_horario") to work outside the access hours or away from an
// authorised computer. Ends when the dialog closes.
QCoro::Task<> showAccessRequestDialog(QWidget* context, QString moduleKey, QString moduleLabel);

// What covers the shell's body while the service refuses the member, checking again every minute.
QWidget* createAccessRestrictedOverlay(QWidget* parent, std::function<void()> onLogout);

// "AccessRequestsScreen": where an approver grants or denies the requests addressed to them.
void registerAccessScreens(ScreenRegistry& registry);

} // namespace oravela
