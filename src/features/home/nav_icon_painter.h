#pragma once

#include "core/navigation/nav_icon.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace oravela {

// The shell's line icons, drawn in code on a 24-unit grid so they take any colour and stay crisp.
QPixmap navIconPixmap(NavIcon icon, const QColor& color, int size);
QIcon navIcon(NavIcon icon, const QColor& color, int size);

} // namespace oravela
