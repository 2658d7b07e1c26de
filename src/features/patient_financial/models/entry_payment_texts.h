#pragma once

#include <QJsonObject>
#include <QString>

namespace oravela {

// The texts of an entry's payments dialog. `hidden`: money shows as "****".

// The receipt view's line: the payment day, the amount (or "Cortesia integral"), the discount and the method.
QString entryReceiptSummary(const QJsonObject& entry, bool hidden);
// One payment event's details on one line: when (clinic time), method, machine, card, account, discount, fee,
// the buyer's interest and the day the money reaches the account when it is another day.
QString paymentEventDetails(const QJsonObject& payment, bool hidden);
// The one line of an entry paid without payment events: the day, the method, and that no detail exists.
QString recordedTotalDetails(const QJsonObject& entry);

} // namespace oravela
