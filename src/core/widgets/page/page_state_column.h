#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace oravela {

// The shared shape of the empty and error placeholders: a centred column with 24 px padding, starting
// with a 56 px icon and a 16 px gap. The owner ends the column with finishPageStateColumn.
QVBoxLayout* makePageStateColumn(QWidget* owner, QLabel*& icon);
void finishPageStateColumn(QVBoxLayout* column);
// A centred, wrapping label in the body-medium style and the muted colour.
QLabel* makePageStateMessage(const QString& text, QWidget* parent);

inline constexpr int pageStateIconSize = 56;

} // namespace oravela
