#pragma once

#include <QFont>

namespace oravela {

// Painted rows size their text in pixels, like the style sheet does, so a row and a label beside it
// agree whatever the screen's resolution.
QFont pixelFont(QFont font, int pixels, QFont::Weight weight = QFont::Normal);

} // namespace oravela
