#pragma once

#include "core/widgets/dialogs/confirm_dialog.h"

#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QAbstractButton;
class QWidget;

namespace oravela {

// What a confirmed write of one record sends and tells afterwards.
struct ConfirmedWrite
{
    ConfirmOptions question;
    std::function<QCoro::Task<>()> write;
    std::function<void()> done;
    std::function<void(std::exception_ptr)> failed;
    // Reads the list again after `failed` when the answer was lost (isOutcomeUnknown): the record may be gone or
    // changed at the service though the list still shows it as before. Optional; often the same as `done`'s load.
    std::function<void()> reload;
    // Told true when the write is sent and false once it is answered, before `done` or `failed`: the
    // record's button shows meanwhile that it is under way (see buttonBusy). Optional.
    std::function<void(bool)> busy;
};

// A `busy` for a button that stays on screen: disabled while the write runs, its icon turning when it is an
// AppIconButton. Nothing happens once the button is gone (a redrawn list makes new ones).
std::function<void(bool)> buttonBusy(QAbstractButton* button);

// Asks `write.question`, then sends `write.write` for the record `id`. The record stays in `inFlight` from
// the press until the answer (or the "no"), and a press for it meanwhile (a double click, the same menu
// entry again) asks and sends nothing: a second delete would only fail, a second create store twice.
// `inFlight` belongs to `owner`; nothing runs after `owner` is gone.
void confirmThenWriteOnce(QWidget* owner, QSet<QString>& inFlight, const QString& id, ConfirmedWrite write);

} // namespace oravela
