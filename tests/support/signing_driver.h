#pragma once

#include <QString>

namespace oravela::tests {

// Waits for the in-person signing dialog, presses "Abrir a assinatura" and closes it; answers the address
// it showed (empty when none opened).
QString openInPersonSigningAndClose();

} // namespace oravela::tests
