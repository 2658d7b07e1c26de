#pragma once

class QString;
class QWidget;

namespace oravela {

// A small caption above a field, both in one widget. Unlike a field frame it passes no focus on to the field,
// so it can stand where the field's place in the Tab order is set by hand.
QWidget* captionedField(const QString& caption, QWidget* field, QWidget* parent);

} // namespace oravela
