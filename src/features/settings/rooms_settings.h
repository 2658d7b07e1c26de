#pragma once

class QWidget;

namespace oravela {

// The rooms list laid out as a section of another screen (the agenda's settings), not as a page.
QWidget* createEmbeddedRoomsSettings(QWidget* parent);

} // namespace oravela
