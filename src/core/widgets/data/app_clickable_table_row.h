#pragma once

#include "core/widgets/foundation/pressable_widget.h"

namespace oravela {

// A table row made of widgets that reacts to clicks as a whole (hand cursor, pressed tint), and to Enter or
// Space while it holds the keyboard focus.
class AppClickableTableRow : public PressableWidget
{
    Q_OBJECT

public:
    explicit AppClickableTableRow(QWidget* child, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace oravela
