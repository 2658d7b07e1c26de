#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// How the financial page takes a receivable's payment and issues its invoice, given by the application. Without
// the payment hook no row offers to receive. `entry` is the receivable as the service holds it now; the answer
// is true when a payment was registered.
struct FinancialPaymentHooks
{
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry, JsonList cardMachines)> receivePayment;
    // Undoes the receipt recorded on an income; true once undone. Offered only where `mayReverseReceipt` says
    // the signed-in user may.
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry)> reverseReceipt;
    std::function<bool(const QJsonObject& entry)> mayReverseReceipt;
    // Issues the service invoice of a settled receivable; true once the service took the request. Without
    // it no row offers "Emitir NFS-e".
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry)> emitNfse;
};

// "FinancialScreen" ("/financeiro").
void registerFinancialScreens(ScreenRegistry& registry, FinancialPaymentHooks hooks = {});

} // namespace oravela
