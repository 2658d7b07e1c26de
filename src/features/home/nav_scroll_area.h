#pragma once

class QScrollArea;
class QWidget;

namespace oravela {

// The scrolling list of the sidebar panel and rail: no frame, no scroll bars (the "more" hint shows that
// the list goes on), and no background of its own, so the panel's colour shows through.
QScrollArea* navScrollArea(QWidget* list, QWidget* parent = nullptr);

} // namespace oravela
