#pragma once

#include <functional>

class QWidget;

namespace oravela {

class AuthNotifier;

// "Encerrar" of the support-session indicators: ends the support session (the staff member's own session
// comes back). `setEnding` locks the indicator while that runs; a failure shows as a notice.
void endSupportSession(QWidget* indicator, AuthNotifier& auth, std::function<void(bool)> setEnding);

} // namespace oravela
