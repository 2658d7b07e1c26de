#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"
#include "domain/financial/patient_entry_status.h"

#include <QDate>
#include <QJsonObject>
#include <QString>

namespace oravela {

// The patient's receivables as the financial tab lists them: income entries (an entry without a category
// type counts as income), by due day, undated ones last.
JsonList patientScheduleEntries(const JsonList& entries);

// Paid and in-review entries take no further payment.
bool entryTakesPayment(const QString& status);

// "dd/MM/yyyy" of a date or date-time text; "—" when missing or unreadable.
QString scheduleDateText(const QJsonObject& entry, QStringView key);

qint64 entryAmountCents(const QJsonObject& entry);

// Sums in whole cents over the listed entries; cancelled entries count in none of them.
struct PatientScheduleTotals
{
    qint64 total = 0;
    qint64 paid = 0;
    qint64 open = 0;
    qint64 overdue = 0;
};

PatientScheduleTotals patientScheduleTotals(const JsonList& entries, const QDate& today);

} // namespace oravela
