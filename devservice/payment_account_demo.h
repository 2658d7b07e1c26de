#pragma once

#include "demo_store.h"
#include "fake_service.h"

#include <QJsonObject>

#include <optional>

namespace oravela::dev {

// The demo clinic's payment account, shared by its routes: the account record (`payment_account.json`,
// balance included) and the switches of `demo_switches.json` that make the demo fail on purpose.

QJsonObject demoPaymentAccount(const DemoStore& store);
qint64 demoAccountBalance(const DemoStore& store);
// Adds `delta` (negative: a debit) to the balance; answers the new balance.
qint64 moveDemoAccountBalance(DemoStore& store, qint64 delta);
bool paymentAccountSwitchOn(const DemoStore& store, QStringView name);
// With `missing_account` on, the account's pages are refused as the service refuses a clinic without one.
std::optional<tests::FakeAnswer> missingAccountRefusal(const DemoStore& store);

} // namespace oravela::dev
