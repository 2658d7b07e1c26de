#pragma once

#include "core/state/provider.h"

#include <functional>

class QWidget;

namespace oravela {

// Screens of other modules the payment-account screens open; the program fills them at start-up. An empty
// one hides what would open it.
struct PaymentAccountHooks
{
    // The payment-account settings (the settings page's "pagamentos" tab), built for a manage dialog.
    std::function<QWidget*()> paymentSettingsTab {};
};

extern const Provider<PaymentAccountHooks> paymentAccountHooksProvider;

} // namespace oravela
