#pragma once

#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// Marks an appointment as done in one action, posting the execution guide with what the service already
// knows (the activity's default materials and any saved draft). Answers the text to show, or nothing
// when the user said no. An activity that opens the record is only marked completed; an execution the
// service already holds ends completed too. A refusal of the execution (no right to execute) reaches the
// caller like any other failure, so completing never bypasses that right.
QCoro::Task<std::optional<QString>> completeWithGuide(
    QJsonObject appointment, std::function<QCoro::Task<bool>()> confirm);

// "Marcar como realizado?"; true only for "Marcar realizado".
QCoro::Task<bool> confirmQuickCompletion(QWidget* context);

// The execution body from a composition: the draft's texts and dose, and the default materials with the
// draft's quantities over them (a quantity of 0 leaves a material out).
QJsonObject quickExecutionPayload(const QJsonObject& composition);

} // namespace oravela
