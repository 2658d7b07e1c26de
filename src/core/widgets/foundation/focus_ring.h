#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

namespace oravela {

// The ring a custom-painted control draws around `box` while it holds the keyboard focus: 2 px, inside the
// box, following its corners. Drawn only once the keyboard has moved the focus in that window, so the
// control that gets the focus when a window opens is not ringed for someone using the mouse.
void paintFocusRing(QPainter& painter, const QWidget& owner, const QRectF& box, qreal radius, const QColor& color);

} // namespace oravela
