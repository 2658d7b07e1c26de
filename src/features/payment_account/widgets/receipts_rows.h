#pragma once

#include "features/payment_account/widgets/receipt_row_delegate.h"

#include <QJsonObject>

namespace oravela {

// The rows of the "Recebimentos" lists; `hidden`: the user may not see amounts.

// The charge of `highlightedId` is filled and framed in the accent colour.
ReceiptRow openChargeRow(const QJsonObject& charge, const QString& highlightedId, bool hidden);
// "Antecipar" only where amounts show and the day holds a charge.
ReceiptRow upcomingDayRow(const QJsonObject& day, bool hidden);
ReceiptRow receivedSplitRow(const QJsonObject& split, bool hidden);
ReceiptRow transferRow(const QJsonObject& transfer, bool hidden);

} // namespace oravela
