#pragma once

#include <QString>

#include <optional>

namespace oravela {

// What the appointment detail hands back to the screen that opened it, which carries it out. The order is
// fixed: callers may rely on it.
enum class AppointmentDetailAction {
    edit,
    cancel,
    remove,
    startCare,
    startCareNewTab,
    markInProgress,
    whatsapp,
    confirm,
    sendConfirmation,
    revertToScheduled,
    checkIn,
    complete,
    markCompleted,
    noShow,
    emitNfse,
    requestSignature,
    printWristband,
    createTask,
    startTelemedicine,
    sendTelemedicineLink,
    callOnPanel,
    addToWaitlist,
};

// The action a status picked on a status chip asks for; nothing for a code that is not a status.
std::optional<AppointmentDetailAction> detailActionForStatus(const QString& status);

} // namespace oravela
