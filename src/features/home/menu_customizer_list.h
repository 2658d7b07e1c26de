#pragma once

#include "core/widgets/data/reorder_handle_list.h"

namespace oravela {

// The customiser's rows, each entry moved by its handle or by Alt+Up and Alt+Down.
class MenuCustomizerList : public ReorderHandleList
{
public:
    explicit MenuCustomizerList(QWidget* parent = nullptr);

    // As tall as its rows: the dialog gives it less, and it scrolls, only when the screen is shorter.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    static constexpr int listWidth = 360;
    static constexpr int leastHeight = 160;
};

} // namespace oravela
