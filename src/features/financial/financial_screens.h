#pragma once

#include "core/json/json_read.h"
#include "core/navigation/permissions.h"

#include <QJsonObject>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

class ScreenRegistry;

// How the financial page takes a receivable's payment and issues its invoice, given by the application. Without
// the payment hook no row offers to receive. `entry` is the receivable as the service holds it now; the answer
// is true when a payment was registered.
// What the page hands the receive dialog besides the entry.
struct FinancialReceiveExtras
{
    JsonList cardMachines;
    // Registers a new card machine from the dialog's machine select.
    std::function<QCoro::Task<>()> manageMachines;
};

struct FinancialPaymentHooks
{
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry, FinancialReceiveExtras extras)> receivePayment;
    // Undoes the receipt recorded on an income (telling so); true once undone or when its answer was lost: the
    // page reads again. Offered only where `mayReverseReceipt` says the signed-in user may.
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry)> reverseReceipt;
    std::function<bool(const QJsonObject& entry)> mayReverseReceipt;
    // Issues the service invoice of a settled receivable; true once the service took the request. Without
    // it no row offers "Emitir NFS-e".
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry)> emitNfse;
};

// The page's "Convênios" tab, given by the application once insurance billing exists; without it the tab is
// not shown. `mayShow` is asked once, when the page is made, with the signed-in user.
struct FinancialInsuranceHooks
{
    std::function<bool(const UserMap& user)> mayShow;
    std::function<QWidget*(QWidget* parent)> createTab;
};

// "FinancialScreen" ("/financeiro").
void registerFinancialScreens(
    ScreenRegistry& registry, FinancialPaymentHooks hooks = {}, FinancialInsuranceHooks insurance = {});

} // namespace oravela
