#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace oravela {

// What a patient still owes on one entry: `remaining_amount_cents` when the service sent it, else the amount
// less what was paid; never below 0.
qint64 patientOpenCents(const QJsonObject& entry);

// The patient's receivables that can still take money, in the order a payment settles them: charges of
// appointments carried out first, then by when they happened (appointment start, else due day, else
// creation) on the clinic's calendar, ties by due day and then id, so the order never depends on the list
// the service sent.
JsonList receivableEntriesInOrder(const JsonList& entries);

// Chosen at opening: charges of appointments carried out, and those due before `now` (the clinic's wall
// clock); a due day alone counts from its midnight, so a charge due today is chosen.
QSet<QString> initiallyChosenEntries(const JsonList& open, const QDateTime& now);

struct PatientAllocation
{
    QString entryId;
    qint64 cents = 0;

    friend bool operator==(const PatientAllocation&, const PatientAllocation&) = default;
};

// Pays the chosen entries in order until the money runs out; the last one reached may be paid in part.
QList<PatientAllocation> allocateInOrder(const JsonList& open, const QSet<QString>& chosen, qint64 amountCents);
// The entry whose receipt is offered after the payment: the only one paid, if exactly one.
std::optional<QString> receiptEntryAfterReceive(const QList<PatientAllocation>& allocation);

} // namespace oravela
