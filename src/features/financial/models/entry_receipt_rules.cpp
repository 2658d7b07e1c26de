/*
 * Words the receipt of an entry as label and value lines, in two separate parts. entryReceiptLines
 * sums up the entry itself and uses the payments just to total their fees; entryReceiptComposition
 * goes through the payments and says how the money came in. Amounts stay in whole cents until they
 * are formatted, so sums and differences carry no rounding.
 */
#include "features/financial/models/entry_receipt_rules.h"

#include "core/time/service_instant.h"
#include "domain/financial/financial_entry.h"

#include <QStringList>

namespace oravela {

namespace {

// A missing or non-whole value counts as 0, so it adds nothing to the fees and yields no
// composition line.
qint64 receiptWholeCents(const QJsonObject& record, QStringView key)
{
    return jsonWholePart(record.value(key)).value_or(0);
}

QString receiptPaymentLabel(const QJsonObject& payment)
{
    // With no method label, brand Visa, 3 instalments and an account named "Conta A", this reads
    // "Pagamento · Visa 3x · Conta A". Instalments are shown just beside a brand.
    QStringList parts { paymentMethodLabelOf(payment.value(u"payment_method")).value_or(QStringLiteral("Pagamento")) };
    if (const QString brand = readText(payment, u"card_brand"); !brand.isEmpty()) {
        const std::optional<qint64> installments = jsonWholePart(payment.value(u"installments"));
        parts.append(installments ? QStringLiteral("%1 %2x").arg(brand).arg(*installments) : brand);
    }
    if (const QString bank = readText(payment, u"bank_account_name"); !bank.isEmpty())
        parts.append(bank);
    return parts.join(QStringLiteral(" · "));
}

} // namespace

QList<EntryReceiptLine> entryReceiptLines(const QJsonObject& entry, const std::optional<JsonList>& payments)
{
    const QString description = readText(entry, u"description");
    QList<EntryReceiptLine> lines { { QStringLiteral("Referente"),
        description.isEmpty() ? QStringLiteral("—") : description } };
    if (const QString patient = readText(entry, u"patient_name"); !patient.isEmpty())
        lines.append({ QStringLiteral("Paciente"), patient });
    if (const std::optional<QDate> paid = parseServiceDate(entry.value(u"paid_at")))
        lines.append({ QStringLiteral("Data do pagamento"), financialDateText(*paid) });
    const qint64 discount = financialDiscountCents(entry);
    if (discount > 0) {
        // The entry's amount is taken as already reduced, so the discount is added back: 8000
        // cents with a discount of 2000 shows an original of R$ 100,00.
        lines.append({ QStringLiteral("Valor original"),
            formatFinancialCents(discount + receiptWholeCents(entry, u"amount_cents")) });
        lines.append({ QStringLiteral("Desconto"), formatFinancialCents(discount) });
    }
    const bool courtesy = isCourtesySettlement(entry);
    // Tests for the key, not for a positive value, so a recorded payment of 0 stays 0 instead of
    // falling back to the full amount.
    const qint64 base = entry.contains(u"paid_amount_cents") ? receiptWholeCents(entry, u"paid_amount_cents")
                                                             : receiptWholeCents(entry, u"amount_cents");
    // The only emphasised line. A courtesy shows words in place of a sum.
    lines.append({ courtesy ? QStringLiteral("Liquidação") : QStringLiteral("Total pago"),
        courtesy ? QStringLiteral("Cortesia integral") : formatFinancialCents(base), true });
    if (!payments)
        return lines;
    qint64 fees = 0;
    for (const QJsonObject& payment : *payments)
        fees += receiptWholeCents(payment, u"fee_cents");
    // Both lines appear together or not at all: 10000 cents paid with 299 in fees leaves a net of
    // R$ 97,01.
    if (fees > 0) {
        lines.append({ QStringLiteral("Taxas de recebimento"), formatFinancialCents(fees) });
        lines.append({ QStringLiteral("Líquido recebido"), formatFinancialCents(base - fees) });
    }
    return lines;
}

QList<EntryReceiptLine> entryReceiptComposition(const JsonList& payments)
{
    const bool discounted = std::any_of(payments.begin(), payments.end(),
        [](const QJsonObject& payment) { return financialDiscountCents(payment) > 0; });
    // A lone payment is still broken down if it has a discount; no payments at all give an empty
    // list.
    if (payments.size() <= 1 && !discounted)
        return {};
    QList<EntryReceiptLine> lines;
    for (const QJsonObject& payment : payments) {
        // One payment can give two lines, the discount before the amount, or none if both are 0.
        // The amount is tested against 0 rather than for being positive, so a negative one is
        // still listed.
        if (const qint64 discount = receiptWholeCents(payment, u"discount_cents"); discount > 0)
            lines.append({ financialPaymentEventLabel(payment), formatFinancialCents(discount) });
        if (const qint64 amount = receiptWholeCents(payment, u"amount_cents"); amount != 0)
            lines.append({ receiptPaymentLabel(payment), formatFinancialCents(amount) });
    }
    return lines;
}

} // namespace oravela
