#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace oravela {

// A plain-text label that wraps, in one of the style's text roles ("muted", "caption", …) when given.
QLabel* makeWrappedLabel(const QString& text, QWidget* parent, const char* role = nullptr);

} // namespace oravela
