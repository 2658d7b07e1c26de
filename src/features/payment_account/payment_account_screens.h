#pragma once

namespace oravela {

class ScreenRegistry;

// "ChargebacksScreen" ("/contestacoes") and, without a session, "PublicPaymentScreen" ("/pagar/:id").
void registerPaymentAccountScreens(ScreenRegistry& registry);

} // namespace oravela
