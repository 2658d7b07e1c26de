#pragma once

class QWidget;

namespace oravela {

class InboxState;

// "Lista" and "Quadro": which face of the inbox shows; it follows the state.
QWidget* makeInboxViewSwitch(InboxState& state, QWidget* parent);

} // namespace oravela
