/*
 * Helpers that empty a layout recursively and keep a widget at its own width.
 */
#include "core/widgets/foundation/layout_items.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QWidget>

namespace oravela {

void deleteLayoutItems(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        // Emptied first, since deleting a layout does not delete the widgets it manages.
        if (QLayout* nested = item->layout())
            deleteLayoutItems(nested);
        delete item->widget();
        delete item;
    }
}

QWidget* atLineStart(QWidget* widget)
{
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget);
    row->addStretch(1);
    return line;
}

} // namespace oravela
