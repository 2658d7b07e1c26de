#pragma once

#include <qcoro/qcorotask.h>

namespace oravela {

// The pending legal documents over the whole main window, for a request the service refused until they
// are accepted: true when they were accepted or postponed, false otherwise (also without a main window).
// The user leaves it only by accepting, postponing or logging out.
QCoro::Task<bool> showLegalAcceptancePrompt();

} // namespace oravela
