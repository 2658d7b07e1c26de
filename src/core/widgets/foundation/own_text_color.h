#pragma once

class QColor;
class QWidget;

namespace oravela {

// Draws `widget`'s text in `color`. The application's style sheet gives every label and button its ink colour over
// the widget's palette, so a palette colour would never show; a sheet of the widget's own wins over it. It takes the
// place of any sheet the widget held.
void setOwnTextColor(QWidget* widget, const QColor& color);

} // namespace oravela
