#pragma once

#include <functional>

class QWidget;

namespace oravela {

// A multi-line field where Enter makes a new line: Ctrl+Enter (Cmd+Enter on a Mac) runs `send` instead,
// as pressing the field's send button does.
void sendOnCtrlEnter(QWidget* field, std::function<void()> send);

} // namespace oravela
