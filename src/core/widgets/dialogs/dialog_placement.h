#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace oravela {

// Where a dialog goes: inside the free area of the screen (task bars excluded), centred over the window it
// opened from, so its buttons never sit below the screen edge.
struct DialogPlacement
{
    // The largest client size a dialog with this window frame may take inside `available`.
    static QSize fitted(QSize size, const QRect& available, const QMargins& frame = {});
    // The frame rectangle of a dialog of client `size`: centred over `host` (over `available` when `host`
    // is empty), then pushed inside `available`; a dialog larger than the area keeps its top-left corner.
    static QRect placed(QSize size, const QRect& host, const QRect& available, const QMargins& frame = {});
    // The free area of the screen showing the window `dialog` opened over (or the dialog itself).
    static QRect availableFor(const QWidget* dialog);
};

} // namespace oravela
