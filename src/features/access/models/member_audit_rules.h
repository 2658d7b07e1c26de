#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace oravela {

// A member's activity dashboard: its periods, the counters' values and how they compare.
const QList<QPair<QString, QString>>& memberAuditPeriods();
// The days of a period ending on the clinic's `today`.
QPair<QDate, QDate> memberAuditRange(const QString& period, const QDate& today);
// "13", or "2h 15min" / "45min" for a counter in minutes.
QString memberAuditValue(const QString& unit, double value);

struct MemberAuditDelta
{
    QString text; // "+25%", "-25%"
    bool rising = true;
};
// The change against the period before; none when both are 0.
std::optional<MemberAuditDelta> memberAuditDelta(double current, double previous);

} // namespace oravela
