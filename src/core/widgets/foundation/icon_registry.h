#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QStringView>

namespace oravela {

// The kit's icons are the SVG files of assets/icons, named by file (without ".svg"), drawn in any colour.
// An unknown name is a programming error: it is reported once and draws nothing.

bool hasIcon(QStringView name);

// A `size` × `size` pixmap of the icon in `color`, rendered at `devicePixelRatio` (0: the highest ratio of
// the screens). Cached by name, colour, size and ratio.
QPixmap iconPixmap(QStringView name, const QColor& color, int size, qreal devicePixelRatio = 0);

// The icon in `color` at whatever size and ratio a widget asks for; the disabled mode is faded.
QIcon themedIcon(QStringView name, const QColor& color);

} // namespace oravela
