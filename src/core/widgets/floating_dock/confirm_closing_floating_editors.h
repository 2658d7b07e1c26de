#pragma once

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravela {

// Before the session leaves its clinic: true when no floating editor holds unsaved text or the user
// agreed to lose it; false keeps the editors (and the caller stays in the clinic).
QCoro::Task<bool> confirmClosingFloatingEditors(QWidget* context);

} // namespace oravela
