/*
 * Copies what an entry's status and type depend on into a small struct, then answers from that
 * copy without going back to the JSON. The readers differ only in how the due date reaches them,
 * and both questions use the shared rules, so the answers match those given from the map.
 */
#include "domain/financial/financial_entry_fields.h"

#include "domain/financial/financial_entry.h"

namespace oravela {

QString FinancialEntryFields::statusLabel(QDate today) const
{
    return financialStatusLabel(status, undated, dueDate, today);
}

bool FinancialEntryFields::isUndatedOpen() const { return undated && isOpenFinancialStatus(status); }

FinancialEntryFields readFinancialEntryFields(const QJsonObject& entry)
{
    return readFinancialEntryFields(entry, entry.value(u"due_date"));
}

FinancialEntryFields readFinancialEntryFields(const QJsonObject& entry, const QJsonValue& due)
{
    FinancialEntryFields fields;
    fields.status = financialEntryStatus(entry);
    fields.income = isIncomeEntry(entry);
    // Set from the value itself, not from the parsed day: an unreadable date leaves `dueDate`
    // empty with `undated` false.
    fields.undated = due.isUndefined() || due.isNull();
    if (!fields.undated)
        fields.dueDate = financialDueDay(due);
    return fields;
}

FinancialEntryFields readFinancialEntryFields(const QJsonObject& entry, QDate plainDueDay)
{
    FinancialEntryFields fields;
    fields.status = financialEntryStatus(entry);
    fields.income = isIncomeEntry(entry);
    fields.undated = false;
    // The day must be valid: a null QDate sorts before real days and would make an open entry
    // overdue.
    fields.dueDate = plainDueDay;
    return fields;
}

} // namespace oravela
