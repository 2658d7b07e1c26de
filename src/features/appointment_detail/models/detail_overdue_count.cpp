#include "features/appointment_detail/models/detail_overdue_count.h"

#include "domain/financial/financial_entry.h"

#include <algorithm>

namespace oravela {

namespace {

bool isMissing(const QJsonValue& value) { return value.isNull() || value.isUndefined(); }

// An entry that names no amount counts: the service did not say it is settled.
bool hasSomethingToPay(const QJsonObject& entry)
{
    QJsonValue amount = entry.value(u"remaining_amount_cents");
    if (isMissing(amount))
        amount = entry.value(u"amount_cents");
    return isMissing(amount) || jsonWholePart(amount).value_or(0) > 0;
}

} // namespace

int detailOverdueCount(const JsonList& pendingEntries, QDate today)
{
    return int(std::count_if(pendingEntries.begin(), pendingEntries.end(), [today](const QJsonObject& entry) {
        const std::optional<QDate> due = financialDueDate(entry);
        return hasSomethingToPay(entry) && due && *due < today;
    }));
}

} // namespace oravela
