#pragma once

#include "features/team_chat/support_ticket_launcher.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// Opens the ticket composer. Without a draft it starts one (diagnostics of where the user is, the initial
// values, the staff flag only in a support session), closes the support chat and photographs the screen
// for the user to mark; with a draft it reopens it as it is. The opened ticket's number, or none.
QCoro::Task<std::optional<QString>> showCreateSupportTicketDialog(QWidget* context, SupportTicketStart start = {});

// The ticket of a clinic sending the data of the program it used before.
QCoro::Task<std::optional<QString>> showOldSystemBackupTicketDialog(QWidget* context);

} // namespace oravela
