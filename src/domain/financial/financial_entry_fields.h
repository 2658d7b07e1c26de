#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The fields of one entry its status and type depend on, taken from its map in one pass. A screen that
// filters, counts and orders thousands of entries reads each of them once into this and works from it; the
// answers are those of the readers of financial_entry.h.
struct FinancialEntryFields
{
    QString status; // the stored status, "pending" when missing
    bool income = false;
    bool undated = true; // no due date (absent or null)
    std::optional<QDate> dueDate; // none also for a due date that does not read

    // `effectiveStatusLabel` on `today`.
    QString statusLabel(QDate today) const;
    // `isUndatedOpenEntry`.
    bool isUndatedOpen() const;
};

FinancialEntryFields readFinancialEntryFields(const QJsonObject& entry);
// The same with its "due_date" already read.
FinancialEntryFields readFinancialEntryFields(const QJsonObject& entry, const QJsonValue& due);
// The same with its due date already read as a bare day ("yyyy-MM-dd", as `plainIsoDay` reads it).
FinancialEntryFields readFinancialEntryFields(const QJsonObject& entry, QDate plainDueDay);

} // namespace oravela
