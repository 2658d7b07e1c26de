#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace oravela {

// A wrapping plain-text label in one of the style sheet's text roles ("muted", "caption", "danger"...).
QLabel* executionLabel(const QString& text, const QString& role, QWidget* parent);

} // namespace oravela
