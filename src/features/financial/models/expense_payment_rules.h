#pragma once

#include "domain/financial/register_payment_body.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// The open balance an expense payment starts from: `remaining_amount_cents`, else `amount_cents` (0 when
// neither is given).
qint64 expenseOpenCents(const QJsonObject& entry);
// The entry's method when expense payments offer it; "" (not informed) otherwise.
QString expensePaymentMethodOf(const QJsonObject& entry);

// What one expense payment sends: the day, one split with what was paid, and the note and receipts.
// Attaching a receipt to a paid expense sends only the receipts and the note.
struct ExpensePayment
{
    bool attachOnly = false;
    QDate paidAt;
    qint64 paidCents = 0;
    QString paymentMethod; // "" is not sent
    std::optional<QString> bankAccountId;
    QString notes;
    QStringList receiptStoredFileIds;
};
RegisterPaymentBody expensePaymentBody(const ExpensePayment& payment);

// The gold note under the amount: what stays open after a partial payment, or what goes above the balance.
std::optional<QString> expensePaymentNote(qint64 paidCents, qint64 openCents);
QString expensePaymentNotice(bool attachOnly, qint64 paidCents, qint64 openCents);

// A batch payment's note of its charges: "Baixa em lote · Multa R$ … · Juros R$ …"; none without charges.
std::optional<QString> bulkChargesNote(qint64 fineCents, qint64 interestCents);
// The note under a row whose total leaves part of the balance open; none otherwise.
std::optional<QString> bulkPartialNote(qint64 totalCents, qint64 baseCents);
QString bulkDialogTitle(int rows);
QString bulkSubmitText(int rows);
QString bulkFooterCount(int rows);
QString bulkSuccessNotice(int registered);
QString bulkPartialWarning(int registered, int attempted);

} // namespace oravela
