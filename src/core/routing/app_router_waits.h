#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

namespace oravela {

// Pushes the page of `location` over the current one and ends once the user has come back from it (the
// stack is as deep as before), so the caller can read again what that page may have changed.
QCoro::Task<> pushAndWaitUntilBack(QString location);

} // namespace oravela
