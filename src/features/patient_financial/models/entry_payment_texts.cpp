/*
 * Builds the one-line payment texts of a financial entry from its JSON. Each function collects
 * parts in display order, leaves out optional ones whose field is missing or not positive, and
 * joins the rest with " · ". Amounts pass through moneyText, so one flag masks them all.
 */
#include "features/patient_financial/models/entry_payment_texts.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "domain/financial/financial_entry.h"
#include "domain/financial/patient_entry_status.h"

#include <QStringList>

namespace oravela {

namespace {

// The mask is the same for every amount, so its length gives no hint of the size.
QString moneyText(qint64 cents, bool hidden) { return hidden ? QStringLiteral("****") : formatCents(cents); }

// Returns nothing when the field holds no readable date, and the caller then leaves the whole part
// out.
std::optional<QString> writtenDay(const QJsonObject& record, QStringView key)
{
    const std::optional<QDate> day = parseServiceDate(record.value(key));
    if (!day)
        return std::nullopt;
    return financialDateText(*day);
}

} // namespace

QString entryReceiptSummary(const QJsonObject& entry, bool hidden)
{
    QStringList parts;
    if (const std::optional<QString> paid = writtenDay(entry, u"paid_at"))
        parts.append(QStringLiteral("Pago em ") + *paid);
    // A courtesy ends the line here: no amount, discount or method follows.
    if (isCourtesySettlement(entry)) {
        parts.append(QStringLiteral("Cortesia integral"));
        return parts.join(QStringLiteral(" · "));
    }
    // A recorded paid amount wins even when it is zero; the entry's full amount stands in only
    // when none is recorded.
    const std::optional<qint64> paidCents = jsonWholePart(entry.value(u"paid_amount_cents"));
    parts.append(moneyText(paidCents.value_or(financialAmountCents(entry)), hidden));
    if (financialDiscountCents(entry) > 0)
        parts.append(QStringLiteral("desconto de ") + moneyText(financialDiscountCents(entry), hidden));
    parts.append(entryPaymentMethodLabel(entry.value(u"payment_method"), QStringLiteral("Forma não informada")));
    return parts.join(QStringLiteral(" · "));
}

QString paymentEventDetails(const QJsonObject& payment, bool hidden)
{
    QStringList parts;
    const std::optional<QDateTime> paidAt = serviceClinicTime(payment.value(u"paid_at"));
    if (paidAt)
        parts.append(paidAt->toString(u"dd/MM/yyyy HH:mm"));
    parts.append(entryPaymentMethodLabel(payment.value(u"payment_method")));
    if (const QString machine = readText(payment, u"card_machine_name"); !machine.isEmpty())
        parts.append(machine);
    if (QString brand = readText(payment, u"card_brand"); !brand.isEmpty()) {
        // Installments are written only after a card brand: brand "X" with 3 installments reads "X
        // 3x". Without a brand they are left out.
        if (const std::optional<qint64> installments = jsonWholePart(payment.value(u"installments")))
            brand += QStringLiteral(" %1x").arg(*installments);
        parts.append(brand);
    }
    if (const QString account = readText(payment, u"bank_account_name"); !account.isEmpty())
        parts.append(account);
    if (financialDiscountCents(payment) > 0)
        parts.append(moneyText(financialDiscountCents(payment), hidden) + QStringLiteral(" de desconto"));
    const qint64 fee = financialCents(payment, u"fee_cents");
    const std::optional<qint64> net = jsonWholePart(payment.value(u"net_cents"));
    // Fee and net appear together or not at all: a fee with no recorded net amount adds nothing.
    if (fee > 0 && net)
        parts.append(QStringLiteral("taxa %1 · líquido %2").arg(moneyText(fee, hidden), moneyText(*net, hidden)));
    if (readText(payment, u"fee_payer") == u"buyer")
        parts.append(QStringLiteral("juros do comprador"));
    const std::optional<QDate> expected = parseServiceDate(payment.value(u"expected_at"));
    // The expected day is compared with the payment's day on the clinic's clock. Without a
    // readable payment time it is not shown, as there is nothing to compare it with.
    if (expected && paidAt && *expected != paidAt->date())
        parts.append(QStringLiteral("cai em ") + financialDateText(*expected));
    return parts.join(QStringLiteral(" · "));
}

// Takes no `hidden` flag because it writes no amount.
QString recordedTotalDetails(const QJsonObject& entry)
{
    QStringList parts;
    if (const std::optional<QString> paid = writtenDay(entry, u"paid_at"))
        parts.append(*paid);
    parts.append(entryPaymentMethodLabel(entry.value(u"payment_method"), QStringLiteral("Forma não informada")));
    parts.append(QStringLiteral("sem o detalhe de cada pagamento"));
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
