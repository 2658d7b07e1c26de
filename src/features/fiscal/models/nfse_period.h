#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The period filter of the invoice list, in its order.
enum class NfsePeriod { all, thisMonth, last30, last90 };

QList<NfsePeriod> nfsePeriods();
QString nfsePeriodLabel(NfsePeriod period);
// The first day the list asks for, counted on the clinic's calendar from `today`; none for all.
std::optional<QDate> nfsePeriodDateFrom(NfsePeriod period, QDate today);

} // namespace oravela
