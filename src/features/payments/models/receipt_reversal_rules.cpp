/*
 * Tells whether an entry has a receipt that can be undone and whether the user may undo it, and
 * builds the request body for that. The permission test ends in the receipt test, so one call
 * answers both.
 */
#include "features/payments/models/receipt_reversal_rules.h"

#include "core/json/json_read.h"
#include "domain/financial/financial_entry.h"

#include <QJsonArray>

namespace oravela {

bool hasRecordedReceipt(const QJsonObject& entry)
{
    if (readMap(entry, u"category").value(u"type").toString() == u"expense")
        return false;
    // Checked before the status, so an entry paid only in part counts too.
    if (financialPaidCents(entry) > 0)
        return true;
    const QString status = financialEntryStatus(entry);
    return status == u"paid" || status == u"in_review";
}

bool canReverseReceipt(const std::optional<QJsonObject>& user, const QJsonObject& entry)
{
    const QJsonArray permissions = user ? readArray(*user, u"permissions") : QJsonArray();
    const auto holds = [&permissions](const char* key) { return permissions.contains(QJsonValue(QLatin1String(key))); };
    if (!holds("financial.reverse_receipt"))
        return false;
    // The narrower receivables permission is enough only for an entry that belongs to a patient.
    if (!holds("financial.read")
        && (!jsonIdAsString(entry.value(u"patient_id")) || !holds("financial.receivables.read")))
        return false;
    // An entry that came without its amount, or with null, is refused; an amount of 0 passes.
    if (!entry.contains(u"amount_cents") || entry.value(u"amount_cents").isNull())
        return false;
    return hasRecordedReceipt(entry);
}

QJsonObject receiptReversalBody(const QString& reason)
{
    return { { "status", QStringLiteral("pending") }, { "reversal_reason", reason.trimmed() } };
}

} // namespace oravela
