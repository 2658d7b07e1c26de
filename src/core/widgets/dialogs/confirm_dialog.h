#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// One line of the list a confirmation may show under its question (the items it is about).
struct ConfirmListRow
{
    QString title;
    QString subtitle;
};

// A paragraph under a confirmation's message in a colour of its own (a hint in the warning colour, a muted note).
struct ConfirmNote
{
    QString text;
    QColor color;
    // Set apart in the small text size.
    bool small = false;
};

struct ConfirmOptions
{
    QString title;
    QString message;
    QString confirmLabel;
    QString cancelLabel = QStringLiteral("Cancelar");
    // The confirm button in the error colour (deletions).
    bool destructive = false;
    // Shown under the message in a list of at most 240 px that scrolls, each row led by `rowIcon`.
    QList<ConfirmListRow> rows;
    QString rowIcon;
    // The width asked of the window (never narrower than the buttons need).
    int width = 420;
    // Under the message and the list, in this order.
    QList<ConfirmNote> notes {};
    // A 22 px icon of the registry before the title, in `titleIconColor`; none when empty.
    QString titleIcon {};
    QColor titleIconColor {};
    // An icon of the registry on the confirm button, in the button's text colour; none when empty.
    QString confirmIcon {};
    // The confirm button's object name, by which automation finds it; none when empty.
    QString confirmName {};
};

// ModalAnswers key of every confirmation; the answer is a bool.
inline const QString confirmDialogKey = QStringLiteral("confirm");

// Asks a yes/no question without blocking: true only for the confirm button; cancel, the close button
// and Escape answer false.
QCoro::Task<bool> confirmAction(QWidget* context, ConfirmOptions options);

} // namespace oravela
