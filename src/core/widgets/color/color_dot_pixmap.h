#pragma once

#include <QColor>
#include <QPixmap>

namespace oravela {

// A filled circle of a colour on a transparent square, sharp at the given device pixel ratio (menu and
// chip icons, status marks).
QPixmap colorDotPixmap(const QColor& color, int diameter, qreal ratio);

} // namespace oravela
