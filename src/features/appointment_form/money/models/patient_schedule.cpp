/*
 * Selects and orders a patient's income entries and sums them into total, paid, open and overdue
 * cents. The kind, the sorting date and the paid amount are each read through a helper with a
 * fallback, so incomplete entries still find a place. The sums work out each entry's status for
 * the given day, whereas the payment test judges the status text it is handed.
 */
#include "features/appointment_form/money/models/patient_schedule.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"

#include <QDateTime>

#include <algorithm>

namespace oravela {

namespace {

QString scheduleEntryType(const QJsonObject& entry)
{
    // The category's type outranks the entry's own: an entry that calls itself income under a
    // category of another type is not listed.
    const QString type = readText(readMap(entry, u"category"), u"type");
    if (!type.isEmpty())
        return type;
    // The entry list of the service also names the kind on the entry itself.
    const QString own = readText(entry, u"type");
    return own.isEmpty() ? QStringLiteral("income") : own;
}

QString scheduleSortKey(const QJsonObject& entry)
{
    const QString due = readText(entry, u"due_date");
    // Dates are compared as text, which works for year-first dates; "9999" sorts after
    // "2031-05-10", so undated entries come last.
    return due.isEmpty() ? QStringLiteral("9999") : due;
}

std::optional<QDate> scheduleDate(const QJsonObject& entry, QStringView key)
{
    // The day as written: no time-zone conversion.
    return parseServiceDate(entry.value(key));
}

// Entries carry `paid_amount_cents`; rows that still name it `paid_cents` are read too.
std::optional<qint64> entryPaidCents(const QJsonObject& entry)
{
    // A readable 0 is returned as it stands; the second name is tried only when this one gives no
    // value.
    if (const std::optional<qint64> paid = jsonWholePart(entry.value(u"paid_amount_cents")))
        return paid;
    return jsonWholePart(entry.value(u"paid_cents"));
}

} // namespace

JsonList patientScheduleEntries(const JsonList& entries)
{
    JsonList listed;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(listed),
        [](const QJsonObject& entry) { return scheduleEntryType(entry) == u"income"; });
    // The stable sort keeps entries with the same due date, or with none, in their incoming order.
    std::stable_sort(listed.begin(), listed.end(),
        [](const QJsonObject& a, const QJsonObject& b) { return scheduleSortKey(a) < scheduleSortKey(b); });
    return listed;
}

bool entryTakesPayment(const QString& status) { return status != u"paid" && status != u"in_review"; }

QString scheduleDateText(const QJsonObject& entry, QStringView key)
{
    const std::optional<QDate> day = scheduleDate(entry, key);
    return day ? day->toString(u"dd/MM/yyyy") : QStringLiteral("—");
}

qint64 entryAmountCents(const QJsonObject& entry) { return jsonWholePart(entry.value("amount_cents")).value_or(0); }

PatientScheduleTotals patientScheduleTotals(const JsonList& entries, const QDate& today)
{
    PatientScheduleTotals totals;
    for (const QJsonObject& entry : entries) {
        const QString status = effectiveEntryStatus(entry, today);
        if (status == u"cancelled")
            continue;
        const qint64 amount = entryAmountCents(entry);
        const std::optional<qint64> paidPart = entryPaidCents(entry);
        // Bounds the paid part: of 10000 cents with 12000 recorded as paid, 10000 count as paid
        // and 0 as open. A negative amount gives a cap of 0, so it lowers the total without
        // touching the other sums.
        const qint64 cap = std::max<qint64>(amount, 0);
        // A paid entry counts in full, even when its recorded part is lower or missing.
        const qint64 paid = status == u"paid" ? cap : std::clamp<qint64>(paidPart.value_or(0), 0, cap);
        totals.total += amount;
        totals.paid += paid;
        totals.open += cap - paid;
        // Overdue is a share of open, not a sum beside it: 10000 cents with 4000 paid add 6000 to
        // both.
        if (status == u"vencido")
            totals.overdue += cap - paid;
    }
    return totals;
}

} // namespace oravela
