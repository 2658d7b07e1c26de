#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

namespace oravela {

// The patient's open income entries (pending, partial or overdue), by due day with undated ones last.
struct OpenIncomeEntries
{
    JsonList notYetDue;
    JsonList overdue;
};
// Overdue: marked so, or due before the clinic's `today`; the due day is read as written.
OpenIncomeEntries splitOpenIncomeEntries(const JsonList& entries, QDate today);
// What is still open on the entries: amount less what was paid, absent or unreadable values as zero, the
// total held at the ends of the 64-bit range.
qint64 openBalanceCents(const JsonList& entries);
// The amount still open on one entry.
qint64 openEntryCents(const QJsonObject& entry);
// The budget's name with the instalment, or the entry's description.
QString diaryEntryReference(const QJsonObject& entry, const JsonList& budgets);
// "Ativado em … por …, tentativa n/m.", the start on the clinic's clock.
QString automationSummary(const QJsonObject& automation);

// The collection task's title and description: the overdue debt, else what is still to fall due; "em aberto"
// when the service hid any entry's value.
struct CollectionTaskText
{
    QString title;
    QString description;
};
CollectionTaskText collectionTaskText(
    const JsonList& entries, QDate today, const QString& patientName, const QString& author);

} // namespace oravela
