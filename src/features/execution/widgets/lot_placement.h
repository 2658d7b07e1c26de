#pragma once

class QBoxLayout;
class QWidget;

namespace oravela {

// Moves a material row's lot field beside its texts, before `before` on the row's line (a wide screen), or under
// the texts (a narrow one).
void placeLotField(QWidget* lot, bool beside, QBoxLayout* texts, QBoxLayout* line, QWidget* before);

} // namespace oravela
