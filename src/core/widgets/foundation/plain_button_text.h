#pragma once

#include <QString>

namespace oravela {

// Outside text (a service's label or name) for a button or menu entry: shown as written, its "&" never taken
// for a shortcut mark.
QString plainButtonText(const QString& text);

} // namespace oravela
