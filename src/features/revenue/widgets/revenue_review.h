#pragma once

#include "core/json/json_read.h"
#include "features/budgets/revenue_payment.h"

#include <QList>
#include <QString>

class QWidget;

namespace oravela {

class RevenueSectionCard;

// One line of a wizard's review: the label in a muted column 150 px wide, the value in semibold; a
// highlighted value is bold in the primary colour.
QWidget* revenueReviewRow(const QString& label, const QString& value, bool highlight = false);
// A section card with a small muted title over the given rows (ownership taken).
RevenueSectionCard* revenueReviewCard(const QString& title, const QList<QWidget*>& rows);
// "Precificação": the price before the discount (under `integralLabel`), the discount and the final price.
RevenueSectionCard* revenuePricingReviewCard(
    const QString& integralLabel, qint64 integralCents, const QString& discount, qint64 finalCents);
// "Pagamento": the simple or hybrid payment as it will be stored, account names from `bankAccounts`.
RevenueSectionCard* revenuePaymentReviewCard(const RevenuePaymentData& data, const JsonList& bankAccounts);

// The name of the account with that id among `bankAccounts`; "—" when none is set, none matches or it has no
// name.
QString revenueAccountName(const JsonList& bankAccounts, const std::optional<QString>& accountId);

} // namespace oravela
