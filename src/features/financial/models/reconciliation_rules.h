#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>

#include <optional>

namespace oravela {

class ClinicClock;

// A paid entry as a movement of money: when it happened on the clinic's clock and on which clinic day.
struct ReconciliationMovement
{
    QJsonObject entry;
    QDateTime when;
    std::optional<QDate> day;
};

// The paid entries (of one account when given), newest first by their parsed moment: `paid_at`, else the
// due day. Comparing the texts would put "2026-12-01T02:00:00Z" and "2026-11-30T23:30:00-03:00" the wrong
// way round.
QList<ReconciliationMovement> reconciliationMovements(
    const JsonList& entries, const std::optional<QString>& accountId, const ClinicClock& clock);

struct ReconciliationTotals
{
    qint64 in = 0;
    qint64 out = 0;
};

// What came in and went out on the days of the page period (bounds included; none is open).
ReconciliationTotals reconciliationTotals(
    const QList<ReconciliationMovement>& movements, std::optional<QDate> first, std::optional<QDate> last);

} // namespace oravela
