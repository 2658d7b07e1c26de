#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// How the financial page takes a receivable's payment, given by the application once that dialog exists.
// Without it no row offers to receive. `entry` is the receivable as the service holds it now; the answer
// is true when a payment was registered.
struct FinancialPaymentHooks
{
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry, JsonList cardMachines)> receivePayment;
};

// "FinancialScreen" ("/financeiro").
void registerFinancialScreens(ScreenRegistry& registry, FinancialPaymentHooks hooks = {});

} // namespace oravela
