#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// The suppliers one stock item was bought from (purchases, brands, the last purchase's date and unit cost),
// where the user marks the item's favourite supplier and attaches a supplier of the clinic's list. Each
// choice is written to the item on the service at once; the task ends when the dialog closes.
QCoro::Task<> showStockItemSuppliersDialog(QWidget* context, QString itemId, QString itemName);

} // namespace oravela
