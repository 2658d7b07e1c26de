#pragma once

#include <QIcon>
#include <QPixmap>

namespace oravela {

// The round brand mark, drawn rather than loaded so that it costs no file access at start-up.
QPixmap brandMarkPixmap(int size, qreal devicePixelRatio = 2.0);
// The program's icon (window and tray), drawn at each size when first asked for.
QIcon programIcon();

} // namespace oravela
