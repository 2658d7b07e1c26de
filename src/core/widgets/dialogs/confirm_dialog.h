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
    // A registry icon before the title (none when empty), and a small soft line under the message.
    QString titleIcon;
    QColor titleIconColor;
    QString note;
};

// ModalAnswers key of every confirmation; the answer is a bool.
inline const QString confirmDialogKey = QStringLiteral("confirm");

// Asks a yes/no question without blocking: true only for the confirm button; cancel, the close button
// and Escape answer false.
QCoro::Task<bool> confirmAction(QWidget* context, ConfirmOptions options);

} // namespace oravela
