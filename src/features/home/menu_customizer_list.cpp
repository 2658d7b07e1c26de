/*
 * Sizes the list to the sum of its row heights, with a fixed width and a smaller minimum that lets
 * it scroll.
 */
#include "features/home/menu_customizer_list.h"

namespace oravela {

MenuCustomizerList::MenuCustomizerList(QWidget* parent)
    : ReorderHandleList(parent)
{
}

QSize MenuCustomizerList::sizeHint() const
{
    int rows = 0;
    for (int row = 0; row < count(); ++row)
        rows += sizeHintForRow(row);
    return { listWidth, rows + 2 * frameWidth() };
}

QSize MenuCustomizerList::minimumSizeHint() const { return { listWidth, leastHeight }; }

} // namespace oravela
