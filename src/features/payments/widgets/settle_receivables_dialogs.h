#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <qcoro/qcorotask.h>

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

// "Marcar como recebido": the day the chosen receivables landed; none when cancelled.
QCoro::Task<std::optional<QDate>> askReceivedDay(QWidget* context, int count, qint64 netCents);
// "Antecipar repasses": what landed, when and where; none when cancelled.
QCoro::Task<std::optional<AnticipationResult>> askAnticipation(
    QWidget* context, int count, qint64 netCents, JsonList accounts);

} // namespace oravela
