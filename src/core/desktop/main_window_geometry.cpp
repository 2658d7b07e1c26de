/*
 * Centres the window together with its frame, then answers the area inside it.
 */
#include "core/desktop/main_window_geometry.h"

namespace oravela {

QRect mainWindowGeometry(const QRect& available, const QSize& wanted, const QMargins& frame)
{
    const QSize frameExtra(frame.left() + frame.right(), frame.top() + frame.bottom());
    // With a 30 px title bar, 1366x860 on a free 1280x720 becomes 1280x720 outside and 1280x690
    // inside.
    const QSize outer = (wanted + frameExtra).boundedTo(available.size());
    const QPoint topLeft = available.topLeft()
        + QPoint((available.width() - outer.width()) / 2, (available.height() - outer.height()) / 2);
    return QRect(topLeft, outer).marginsRemoved(frame);
}

} // namespace oravela
