/*
 * Maps each period choice to its Portuguese label and to the first calendar day it covers. Both
 * mappings let `all` leave the switch, which gives the catch-all label and no date. Nothing is
 * stored, and the caller passes in today.
 */
#include "features/fiscal/models/nfse_period.h"

namespace oravela {

QList<NfsePeriod> nfsePeriods()
{
    return { NfsePeriod::all, NfsePeriod::thisMonth, NfsePeriod::last30, NfsePeriod::last90 };
}

QString nfsePeriodLabel(NfsePeriod period)
{
    switch (period) {
    case NfsePeriod::thisMonth:
        return QStringLiteral("Este mês");
    case NfsePeriod::last30:
        return QStringLiteral("Últimos 30 dias");
    case NfsePeriod::last90:
        return QStringLiteral("Últimos 90 dias");
    case NfsePeriod::all:
        break;
    }
    return QStringLiteral("Qualquer período");
}

std::optional<QDate> nfsePeriodDateFrom(NfsePeriod period, QDate today)
{
    // Calendar days, so a change of summer time or the machine's zone never moves the first day.
    switch (period) {
    case NfsePeriod::thisMonth:
        return QDate(today.year(), today.month(), 1);
    case NfsePeriod::last30:
        // Today and the 30 days before it: 31 March gives 1 March.
        return today.addDays(-30);
    case NfsePeriod::last90:
        return today.addDays(-90);
    case NfsePeriod::all:
        break;
    }
    return std::nullopt;
}

} // namespace oravela
