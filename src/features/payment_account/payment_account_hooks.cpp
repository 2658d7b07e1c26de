/*
 * Defines the provider that makes a default `PaymentAccountHooks`, its hook empty until filled.
 */
#include "features/payment_account/payment_account_hooks.h"

#include "core/state/provider_scope.h"

namespace oravela {

const Provider<PaymentAccountHooks> paymentAccountHooksProvider { "paymentAccountHooksProvider",
    [](ProviderScope&) { return std::make_unique<PaymentAccountHooks>(); } };

} // namespace oravela
