#pragma once

#include <QColor>

namespace oravela {

struct AccentPalette;

// The accent colours that go with the colour set in force (light or dark).
const AccentPalette& currentAccent();
// Each channel moved `t` of the way from `from` to `to`.
QColor blendColor(const QColor& from, const QColor& to, double t);
QColor withOpacity(QColor color, double opacity);

} // namespace oravela
