#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

// ModalAnswers key of the dialog; the answer is a bool.
inline const QString payBillDialogKey = QStringLiteral("pay_bill");

// "Pagar conta com o saldo": a boleto read by the service and paid, now or on a chosen day, from the payment
// account's balance with the confirmation code. Opened for a payable, its description heads the dialog and its
// id goes with the payment, so the service settles it once the bank confirms. True once a payment or a
// schedule was sent, false on "Cancelar", none when closed otherwise; `onUnconfirmed` runs when a payment's
// answer was lost (it may have gone through).
QCoro::Task<std::optional<bool>> showPayBillDialog(QWidget* context, std::optional<QString> entryDescription,
    std::optional<QString> entryId, std::function<void()> onUnconfirmed);

} // namespace oravela
