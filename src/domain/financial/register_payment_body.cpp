/*
 * Builds the JSON of a payment registration from plain structs, each writing its own part and the
 * outermost one joining them. Optional values decide which keys exist, so leaving a field unset
 * and setting it to an empty or zero value give different requests.
 */
#include "domain/financial/register_payment_body.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Only an unset value drops the key; an empty text that is set is still sent.
void insertText(QJsonObject& object, const char* key, const std::optional<QString>& value)
{
    if (value)
        object.insert(QLatin1String(key), *value);
}

// Gives "2026-12-18", with no time or zone that could move the day.
QString paymentDayText(QDate day) { return day.toString(Qt::ISODate); }

} // namespace

QJsonObject PaymentSplitBody::toJson() const
{
    QJsonObject split { { "amount_cents", amountCents } };
    insertText(split, "payment_method", paymentMethod);
    insertText(split, "bank_account_id", bankAccountId);
    insertText(split, "card_machine_id", cardMachineId);
    insertText(split, "card_brand", cardBrand);
    // Undefined means not given, whereas a JSON null passes this test and is sent as null.
    if (!cardRateLabel.isUndefined())
        split.insert("card_rate_label", cardRateLabel);
    if (installments)
        split.insert("installments", *installments);
    insertText(split, "fee_payer", feePayer);
    return split;
}

QJsonObject PaymentDiscountBody::toJson() const
{
    // Only the number of the chosen kind is written, so a value left over in the other field does
    // not reach the request.
    if (isPercentage)
        return { { "type", "percentage" }, { "percentage", percentage } };
    return { { "type", "fixed" }, { "value_cents", valueCents } };
}

QJsonObject PaymentRemainderBody::toJson() const
{
    QJsonArray parts;
    for (const BalanceInstallmentBody& installment : installments) {
        QJsonObject part { { "amount_cents", installment.amountCents } };
        if (installment.dueDate)
            part.insert("due_date", paymentDayText(*installment.dueDate));
        // Always written, even when empty, unlike the due date and the bank account.
        part.insert("payment_method", installment.paymentMethod);
        insertText(part, "bank_account_id", installment.bankAccountId);
        parts.append(part);
    }
    return { { "interest_cents", interestCents }, { "installments", parts } };
}

QJsonObject RegisterPaymentBody::toJson() const
{
    QJsonObject body;
    if (paidAt)
        body.insert("paid_at", paymentDayText(*paidAt));
    if (amountCents)
        body.insert("amount_cents", *amountCents);
    // A list that is set but empty still sends "splits" as an empty array; only an unset one omits
    // the key.
    if (splits) {
        QJsonArray parts;
        for (const PaymentSplitBody& split : *splits)
            parts.append(split.toJson());
        body.insert("splits", parts);
    }
    if (discount)
        body.insert("discount", discount->toJson());
    // Trimming comes before the test, so notes made only of spaces count as none.
    const QString trimmedNotes = notes.trimmed();
    if (!trimmedNotes.isEmpty())
        body.insert("notes", trimmedNotes);
    if (!receiptStoredFileIds.isEmpty())
        body.insert("receipt_stored_file_ids", QJsonArray::fromStringList(receiptStoredFileIds));
    if (remainder)
        body.insert("remainder", remainder->toJson());
    return body;
}

} // namespace oravela
