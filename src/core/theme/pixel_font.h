#pragma once

#include <QFont>

namespace oravela {

// Painted rows size their text in pixels, like the style sheet does, so a row and a label beside it
// agree whatever the screen's resolution.
QFont pixelFont(QFont font, int pixels, QFont::Weight weight = QFont::Normal);

// `font` made `factor` times larger or smaller, never under `smallestPixels`. The theme sizes fonts in
// pixels, where the point size reads -1 and scaling it would be refused; a font set in points scales there.
QFont scaledFont(QFont font, double factor, int smallestPixels = 1);

} // namespace oravela
