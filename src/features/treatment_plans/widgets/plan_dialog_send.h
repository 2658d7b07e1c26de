#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

class QPushButton;
class QWidget;

namespace oravela {

class AppDialog;

// How a question that sends its own write ended: the text once the write succeeded; `unconfirmed` when the
// dialog was left after a lost answer, the write perhaps done.
struct PlanReasonSent
{
    std::optional<QString> reason;
    bool unconfirmed = false;
};

// The parts of such a question: its confirm button sends what `typed` reads.
struct SendingDialogParts
{
    AppDialog* dialog;
    QPushButton* confirm;
    // Locked while the write travels (cancel, the fields).
    QList<QWidget*> locked;
    std::function<QString()> typed;
};

struct SendingDialogRules
{
    // ModalAnswers key.
    QString dialogKey;
    // A refusal is told as "<failureContext>: why", unless `wording` words it.
    QString failureContext;
    std::function<QString(std::exception_ptr)> wording {};
    // The text an answer stands for; none when it was given up or is not acceptable.
    std::function<std::optional<QString>(const std::optional<QVariant>&)> accepted;
};

// Pressing confirm sends `send(text)` and the dialog closes only once it succeeded; a refusal keeps it open
// with the text typed. An answer given in advance (ModalAnswers) never reaches the button: it is sent once
// the dialog answered, and its failure is thrown.
QCoro::Task<PlanReasonSent> runSendingDialog(
    SendingDialogParts parts, SendingDialogRules rules, std::function<QCoro::Task<>(QString)> send);

} // namespace oravela
