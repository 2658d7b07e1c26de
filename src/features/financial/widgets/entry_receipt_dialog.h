#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// ModalAnswers key of the receipt summary.
inline const QString entryReceiptDialogKey = QStringLiteral("entry_receipt");

// "Recibo de pagamento" of a settled entry: what was paid, the discount, the fees and how it was paid. When
// the payments cannot be loaded the summary says so instead of showing no fees.
QCoro::Task<> showEntryReceiptDialog(QWidget* context, QJsonObject entry);

} // namespace oravela
