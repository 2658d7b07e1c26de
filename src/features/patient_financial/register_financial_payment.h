#pragma once

#include <QJsonObject>
#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Registers a payment of one entry: the entry is read again first, so the dialog works on the service's
// current amounts. True once a payment was registered; a failed read is told as a notice and opens nothing.
QCoro::Task<bool> showRegisterFinancialPaymentDialog(QWidget* context, QJsonObject entry);

} // namespace oravela
