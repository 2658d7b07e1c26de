#pragma once

#include "core/api/retried_write.h"
#include "core/widgets/dialogs/confirm_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

// A change a profile card makes only once the user confirmed it.
struct ConfirmedCardChange
{
    ConfirmOptions question;
    QString doneText;
    // Said when the change fails; with `serviceReason`, after the service's own reason when it gives one.
    QString failedText;
    bool serviceReason = false;
    // Run after an answer was lost: the change may be stored, so the card reads what the service holds.
    std::function<void()> afterLostAnswer;
    // The card's own: confirmed again after a lost answer, the change goes under its first key.
    RetriedWrite<bool>* retried = nullptr;
};

// Asks the question and, on yes, runs `send` with the card busy (`busy(true)`, then `busy(false)`), then tells how
// it went. `send` answers false when the card went away meanwhile: nothing more is done then.
QCoro::Task<> runConfirmedCardChange(
    QWidget* card, ConfirmedCardChange change, std::function<void(bool)> busy, std::function<QCoro::Task<bool>()> send);

} // namespace oravela
