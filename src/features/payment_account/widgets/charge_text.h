#pragma once

#include <QString>

class QColor;
class QFrame;
class QLabel;
class QWidget;

namespace oravela {

enum class ChargeTextLook { plain, muted, semiBold, bold };

// A plain-text label of the charge screens at a pixel size.
QLabel* chargeText(const QString& text, int pixelSize, ChargeTextLook look, QWidget* parent);
// The registry icon `name` as a label of `size` pixels in `color`.
QLabel* chargeIcon(const QString& name, const QColor& color, int size, QWidget* parent);
// A box with a thin border and rounded corners, named for its style.
QFrame* chargeBox(const QString& objectName, int radius, QWidget* parent);

} // namespace oravela
