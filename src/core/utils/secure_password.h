#pragma once

#include <QString>

namespace oravela {

// A new 12-character password from the system's secure random source, over an alphabet without the
// look-alikes l, I, O, 0 and 1.
QString generateSecurePassword();

} // namespace oravela
