#pragma once

#include <QColor>
#include <QPixmap>

namespace oravela {

// A filled round dot of `size` px in `color` (a status, a tag's colour).
QPixmap whatsAppColorDot(const QColor& color, int size);

} // namespace oravela
