#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// What the user said landed for an anticipation: the amount, the day and, if told, the account.
struct AnticipationResult
{
    qint64 landedCents = 0;
    QDate day;
    std::optional<QString> accountId = std::nullopt;
};

// The request that records an anticipation, run as the dialog's save.
using SendAnticipation = std::function<QCoro::Task<QJsonObject>(AnticipationResult)>;
// The request that marks the chosen receivables as landed on a day, run as the dialog's save.
using SendReceived = std::function<QCoro::Task<QJsonObject>(QDate)>;

// "Marcar como recebido": the day the chosen receivables landed, sent by `send` from the dialog, which stays
// open with the day picked until the service stored it. The service's answer; none when cancelled.
QCoro::Task<std::optional<QJsonObject>> askReceivedDay(QWidget* context, int count, qint64 netCents, SendReceived send);
// "Antecipar repasses": what landed, when and where, sent by `send` from the dialog, which stays open with
// what was typed until the service stored it. The service's answer; none when cancelled.
QCoro::Task<std::optional<QJsonObject>> askAnticipation(
    QWidget* context, int count, qint64 netCents, JsonList accounts, SendAnticipation send);

} // namespace oravela
