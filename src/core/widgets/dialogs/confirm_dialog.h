#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

struct ConfirmOptions
{
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel = QStringLiteral("Cancelar");
    // The confirm button in the error colour (deletions).
    bool destructive = false;
    // The width asked of the window (never narrower than the buttons need).
    int width = 420;
};

// ModalAnswers key of every confirmation; the answer is a bool.
inline const QString confirmDialogKey = QStringLiteral("confirm");

// Asks a yes/no question without blocking: true only for the confirm button; cancel, the close button
// and Escape answer false.
QCoro::Task<bool> confirmAction(QWidget* context, ConfirmOptions options);

} // namespace oravela
