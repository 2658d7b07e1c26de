#pragma once

namespace oravela {

class ScreenRegistry;

// "ReceiptsScreen" ("/recebimentos", with the `charge` to show first), "ChargebacksScreen" ("/contestacoes")
// and, without a session, "PublicPaymentScreen" ("/pagar/:id").
void registerPaymentAccountScreens(ScreenRegistry& registry);

} // namespace oravela
