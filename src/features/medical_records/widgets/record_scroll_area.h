#pragma once

class QScrollArea;
class QWidget;

namespace oravela {

// A vertical scroll area that lets the card or dialog behind it show through and never scrolls sideways.
QScrollArea* makeRecordScrollArea(QWidget* parent);
// Puts `content` in the area, keeping it see-through (the area would have it paint its own background).
void setRecordScrollContent(QScrollArea* scroll, QWidget* content);

} // namespace oravela
