#pragma once

#include <QString>

class QColor;
class QLabel;
class QWidget;

namespace oravela {

// A plain-text label that wraps, in one of the style's text roles ("muted", "caption", …) when given.
QLabel* makeWrappedLabel(const QString& text, QWidget* parent, const char* role = nullptr);
// A wrapped plain-text label on a clickable row, in `color` at `pixelSize`: a click on it reaches the row.
QLabel* makeRowTextLabel(const QString& text, QWidget* parent, const QColor& color, int pixelSize);

} // namespace oravela
