#pragma once

class QVBoxLayout;
class QWidget;

namespace oravela {

// Paints `sheet` on the surface colour and gives it a bare column (no margins or spacing): the frame of the
// chat window and of the panel.
QVBoxLayout* teamChatSheetColumn(QWidget* sheet);

} // namespace oravela
