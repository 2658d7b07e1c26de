/*
 * Picks the paid entries, dates them on the clinic's clock and sorts them, then adds up what came
 * in and went out. reconciliationTotals takes the list reconciliationMovements returns and relies
 * on the day set there.
 */
#include "features/financial/models/reconciliation_rules.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "domain/financial/financial_entry.h"

#include <algorithm>

namespace oravela {

QList<ReconciliationMovement> reconciliationMovements(
    const JsonList& entries, const std::optional<QString>& accountId, const ClinicClock& clock)
{
    QList<ReconciliationMovement> movements;
    for (const QJsonObject& entry : entries) {
        if (entry.value(u"status").toString() != u"paid")
            continue;
        if (accountId && jsonIdAsString(entry.value(u"bank_account_id")) != *accountId)
            continue;
        const QJsonValue text
            = entry.value(u"paid_at").toString().isEmpty() ? entry.value(u"due_date") : entry.value(u"paid_at");
        ReconciliationMovement movement { entry, {}, serviceClinicDay(text, clock) };
        // A text without a readable moment but with a day counts as midnight, so it sorts after
        // the timed movements of that day.
        if (const std::optional<QDateTime> at = serviceClinicTime(text, clock))
            movement.when = *at;
        else if (movement.day)
            movement.when = QDateTime(*movement.day, QTime(0, 0));
        movements.append(movement);
    }
    // The stable sort keeps movements of the same moment in the order of the entries.
    std::stable_sort(movements.begin(), movements.end(),
        [](const ReconciliationMovement& a, const ReconciliationMovement& b) { return a.when > b.when; });
    return movements;
}

ReconciliationTotals reconciliationTotals(
    const QList<ReconciliationMovement>& movements, std::optional<QDate> first, std::optional<QDate> last)
{
    ReconciliationTotals totals;
    for (const ReconciliationMovement& movement : movements) {
        // With either bound set, a movement without a day is left out, which also protects the
        // dereferences below; with none set it still counts.
        if ((first || last) && !movement.day)
            continue;
        if ((first && *movement.day < *first) || (last && *movement.day > *last))
            continue;
        const QJsonObject category = movement.entry.value(u"category").toObject();
        // A category without a type counts as an expense; a type other than these two adds to
        // neither side.
        const QString type = category.value(u"type").toString(QStringLiteral("expense"));
        const qint64 cents = financialCents(movement.entry, u"amount_cents");
        if (type == u"income")
            totals.in += cents;
        else if (type == u"expense")
            totals.out += cents;
    }
    return totals;
}

} // namespace oravela
