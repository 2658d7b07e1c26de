/*
 * Turns a patient's entries into an ordered list of open receivables, picks the ones to tick at
 * first and spreads one amount over those that are ticked. The list built by
 * receivableEntriesInOrder is meant to feed the two steps after it, which neither filter nor sort
 * again. Those steps match entries by id through a set, and the money goes out in list order, so
 * the sort decides which charge is paid first. Nothing is kept between calls.
 */
#include "features/payments/models/patient_allocation.h"

#include "core/time/service_instant.h"
#include "domain/financial/financial_entry.h"

#include <algorithm>

namespace oravela {

namespace {

// A moment on the clinic's wall clock, compared as (day, time) so that no zone takes part.
using ClinicMoment = std::pair<QDate, QTime>;

bool isRealizedCharge(const QJsonObject& entry)
{
    return readMap(entry, u"appointment").value(u"status").toString() == u"completed";
}

std::optional<ClinicMoment> clinicMomentOf(const QJsonValue& value)
{
    // The full instant is tried before the bare day, so a value that carries a time of day keeps
    // it.
    if (const std::optional<QDateTime> instant = serviceClinicTime(value))
        return ClinicMoment { instant->date(), instant->time() };
    if (const std::optional<QDate> day = parseServiceDate(value))
        return ClinicMoment { *day, QTime(0, 0) };
    return std::nullopt;
}

std::optional<ClinicMoment> chargeMoment(const QJsonObject& entry)
{
    // The first value that can be read wins; a missing or unreadable appointment start falls
    // through to the due day, then to the creation time.
    for (const QJsonValue& value :
        { readMap(entry, u"appointment").value(u"starts_at"), entry.value(u"due_date"), entry.value(u"created_at") }) {
        if (const std::optional<ClinicMoment> moment = clinicMomentOf(value))
            return moment;
    }
    return std::nullopt;
}

struct ChargeOrder
{
    bool realized;
    std::optional<ClinicMoment> when;
    std::optional<QDate> due;
    QString id;
};

ChargeOrder chargeOrderOf(const QJsonObject& entry)
{
    return { isRealizedCharge(entry), chargeMoment(entry), parseServiceDate(entry.value(u"due_date")),
        financialEntryId(entry).value_or(QString()) };
}

bool chargeBefore(const ChargeOrder& a, const ChargeOrder& b)
{
    if (a.realized != b.realized)
        return a.realized;
    // Unknown moments and days sort first, as an empty text did.
    if (a.when != b.when)
        return a.when < b.when;
    if (a.due != b.due)
        return a.due < b.due;
    // Ids compare as text, so "10" comes before "9"; the tie only needs a fixed answer.
    return a.id < b.id;
}

bool takesPayment(const QJsonObject& entry)
{
    const QJsonValue type = readMap(entry, u"category").value(u"type");
    // A category without a text type counts as income; only a different text, such as "expense",
    // shuts the entry out.
    const bool income = !type.isString() || type.toString() == u"income";
    const QString status = financialEntryStatus(entry);
    return income && !entry.value(u"is_advance_payment").toBool() && (status == u"pending" || status == u"partial")
        && patientOpenCents(entry) > 0 && financialEntryId(entry);
}

} // namespace

qint64 patientOpenCents(const QJsonObject& entry) { return std::max<qint64>(financialRemainingCents(entry), 0); }

JsonList receivableEntriesInOrder(const JsonList& entries)
{
    // The sort key is worked out once per entry here, not again at each comparison.
    QList<std::pair<ChargeOrder, QJsonObject>> kept;
    for (const QJsonObject& entry : entries) {
        if (takesPayment(entry))
            kept.append({ chargeOrderOf(entry), entry });
    }
    std::stable_sort(
        kept.begin(), kept.end(), [](const auto& a, const auto& b) { return chargeBefore(a.first, b.first); });
    JsonList ordered;
    for (const auto& item : kept)
        ordered.append(item.second);
    return ordered;
}

QSet<QString> initiallyChosenEntries(const JsonList& open, const QDateTime& now)
{
    const ClinicMoment opened { now.date(), now.time() };
    QSet<QString> chosen;
    for (const QJsonObject& entry : open) {
        const std::optional<ClinicMoment> due = clinicMomentOf(entry.value(u"due_date"));
        // Only the due date is compared with the opening moment; a charge without a readable one
        // is chosen only if its appointment was completed.
        if (isRealizedCharge(entry) || (due && *due < opened))
            chosen.insert(financialEntryId(entry).value_or(QString()));
    }
    return chosen;
}

QList<PatientAllocation> allocateInOrder(const JsonList& open, const QSet<QString>& chosen, qint64 amountCents)
{
    QList<PatientAllocation> allocation;
    qint64 left = amountCents;
    for (const QJsonObject& entry : open) {
        if (left <= 0)
            break;
        const QString id = financialEntryId(entry).value_or(QString());
        if (!chosen.contains(id))
            continue;
        // With 5000 and 8000 open and 10000 to spend, the first entry takes 5000 and the second
        // the 5000 left.
        const qint64 cents = std::min(patientOpenCents(entry), left);
        allocation.append({ id, cents });
        left -= cents;
    }
    return allocation;
}

std::optional<QString> receiptEntryAfterReceive(const QList<PatientAllocation>& allocation)
{
    return allocation.size() == 1 ? std::optional<QString>(allocation.first().entryId) : std::nullopt;
}

} // namespace oravela
