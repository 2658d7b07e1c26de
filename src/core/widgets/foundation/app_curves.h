#pragma once

#include <QEasingCurve>

namespace oravela {

// The standard ease-in and ease-out cubic Béziers (0.42, 0, 1, 1 and 0, 0, 0.58, 1), for motions that
// must not take the kit's default OutCubic.
QEasingCurve easeInCurve();
QEasingCurve easeOutCurve();

} // namespace oravela
