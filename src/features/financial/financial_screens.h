#pragma once

#include "core/json/json_read.h"
#include "core/navigation/permissions.h"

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
    // Undoes the receipt recorded on an income; true once undone. Offered only where `mayReverseReceipt` says
    // the signed-in user may.
    std::function<QCoro::Task<bool>(QWidget* context, QJsonObject entry)> reverseReceipt;
    std::function<bool(const QJsonObject& entry)> mayReverseReceipt;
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
