#pragma once

#include "core/navigation/nav_icon.h"

#include <QColor>
#include <QIcon>
#include <QPixmap>

namespace oravela {

// The shell's icons, from the icon registry; NavIcon::none has no name and draws nothing.
QString navIconName(NavIcon icon);
QPixmap navIconPixmap(NavIcon icon, const QColor& color, int size);
QIcon navIcon(NavIcon icon, const QColor& color, int size);

} // namespace oravela
