/*
 * Works out what an expense payment starts from, sends and tells the user, for one entry or a
 * batch. Amounts are whole cents throughout and become money text only inside the notes. The open
 * balance is the reference: a payment below it is worded as partial, one above it as carrying
 * interest or a fine. The functions keep no state, so the caller passes the same balance to the
 * note shown before saving and to the notice shown after.
 */
#include "features/financial/models/expense_payment_rules.h"

#include "core/json/json_read.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"
#include "domain/financial/financial_entry.h"

namespace oravela {

qint64 expenseOpenCents(const QJsonObject& entry)
{
    // A remaining amount of 0 counts as given, so a settled entry of 15000 cents opens at 0; only
    // a value that cannot be read falls back to the full amount.
    if (const std::optional<qint64> remaining = jsonWholePart(entry.value(u"remaining_amount_cents")))
        return *remaining;
    return financialAmountCents(entry);
}

// A method that is not among those offered becomes empty, which expensePaymentBody then leaves out
// of the split.
QString expensePaymentMethodOf(const QJsonObject& entry)
{
    const QString method = readText(entry, u"payment_method");
    for (const PaymentMethod& offered : paymentMethods(PaymentMethodSet::expensePayment)) {
        if (offered.key == method)
            return method;
    }
    return {};
}

RegisterPaymentBody expensePaymentBody(const ExpensePayment& payment)
{
    RegisterPaymentBody body;
    body.notes = payment.notes;
    body.receiptStoredFileIds = payment.receiptStoredFileIds;
    // Returns before the day and the split are set, so attaching a receipt does not register money
    // a second time.
    if (payment.attachOnly)
        return body;
    body.paidAt = payment.paidAt;
    PaymentSplitBody split;
    split.amountCents = payment.paidCents;
    if (!payment.paymentMethod.isEmpty())
        split.paymentMethod = payment.paymentMethod;
    split.bankAccountId = payment.bankAccountId;
    body.splits = QList<PaymentSplitBody> { split };
    return body;
}

std::optional<QString> expensePaymentNote(qint64 paidCents, qint64 openCents)
{
    // With 10000 open, paying 3000 reports 7000 still open and paying 12000 reports 2000 above the
    // balance. An exact payment has no note, nor has 0 typed against an open balance.
    if (paidCents > 0 && paidCents < openCents)
        return QStringLiteral("Pagamento parcial: ficam em aberto %1.").arg(formatCents(openCents - paidCents));
    if (paidCents > openCents)
        return QStringLiteral("Valor acima do saldo em %1 (juros/multa?). O lançamento fecha como pago.")
            .arg(formatCents(paidCents - openCents));
    return std::nullopt;
}

QString expensePaymentNotice(bool attachOnly, qint64 paidCents, qint64 openCents)
{
    if (attachOnly)
        return QStringLiteral("Comprovante anexado.");
    if (paidCents < openCents)
        return QStringLiteral("Pagamento parcial registrado — o saldo continua em aberto.");
    return QStringLiteral("Pagamento registrado.");
}

// Charges of 0 or less are skipped; one charge alone appears without the separator between the
// two.
std::optional<QString> bulkChargesNote(qint64 fineCents, qint64 interestCents)
{
    QStringList parts;
    if (fineCents > 0)
        parts.append(QStringLiteral("Multa ") + formatCents(fineCents));
    if (interestCents > 0)
        parts.append(QStringLiteral("Juros ") + formatCents(interestCents));
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("Baixa em lote · ") + parts.join(QStringLiteral(" · "));
}

std::optional<QString> bulkPartialNote(qint64 totalCents, qint64 baseCents)
{
    // Needs a total of at least one cent and at least one cent left over: a total of 4000 on a
    // base of 10000 notes 6000, while 0 or 10000 gives none.
    if (totalCents < 1 || baseCents - totalCents < 1)
        return std::nullopt;
    return QStringLiteral("Abaixo do saldo: fica em aberto %1 (pagamento parcial).")
        .arg(formatCents(baseCents - totalCents));
}

QString bulkDialogTitle(int rows) { return QStringLiteral("Pagar %1 contas em lote").arg(rows); }

// Singular for exactly one row; 0 takes the plural.
QString bulkSubmitText(int rows)
{
    return QStringLiteral("Registrar %1 %2")
        .arg(rows)
        .arg(rows == 1 ? QStringLiteral("pagamento") : QStringLiteral("pagamentos"));
}

QString bulkFooterCount(int rows)
{
    return QStringLiteral("%1 %2").arg(rows).arg(rows == 1 ? QStringLiteral("conta") : QStringLiteral("contas"));
}

QString bulkSuccessNotice(int registered)
{
    if (registered == 1)
        return QStringLiteral("Pagamento registrado.");
    return QStringLiteral("%1 pagamentos registrados.").arg(registered);
}

QString bulkPartialWarning(int registered, int attempted)
{
    return QStringLiteral("%1 de %2 registrados. As contas que falharam continuam na lista, com o motivo.")
        .arg(registered)
        .arg(attempted);
}

} // namespace oravela
