#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

namespace oravela {

// Where the main window goes on a display whose free area is `available`: the wanted size when it fits,
// else as much of it as fits, centred. `frame` is what the window manager draws around the window; the
// answer is the window's own area (inside the frame).
QRect mainWindowGeometry(const QRect& available, const QSize& wanted, const QMargins& frame = {});

} // namespace oravela
