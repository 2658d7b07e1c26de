#pragma once

#include "core/widgets/dialogs/confirm_dialog.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

class QWidget;

namespace oravela {

// A write the user confirms first (a deletion, a disconnection), then the reload of what it changed.
struct WhatsAppConfirmedWrite
{
    ConfirmOptions question;
    // Sent once confirmed; its requests belong to the view.
    std::function<QCoro::Task<>()> write;
    std::function<QCoro::Task<>()> reload;
    // Shown once reloaded; none when empty.
    QString doneNotice;
    // The notice of a failed write or reload.
    std::function<QString(std::exception_ptr)> failureText;
};

// Asks, writes, reloads and tells the outcome over `view`; stops as soon as `view` is gone.
QCoro::Task<> runConfirmedWrite(QWidget* view, WhatsAppConfirmedWrite steps);

} // namespace oravela
