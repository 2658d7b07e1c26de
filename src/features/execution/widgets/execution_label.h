#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace oravela {

// A wrapping plain-text label in one of the style sheet's text roles ("muted", "caption", "danger"...).
QLabel* executionLabel(const QString& text, const QString& role, QWidget* parent);
// A semi-bold title led by its mark (the plan's card, the dose's medication); the mark carries its icon name
// in the "icon" property.
QWidget* executionIconTitle(const QString& icon, const QString& text, QWidget* parent);
// A red-toned box: its mark (icon name in the mark's "icon" property) beside the text in the error colour.
QWidget* executionDangerBanner(const QString& icon, const QString& text, QWidget* parent);

} // namespace oravela
