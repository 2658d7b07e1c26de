/*
 * Drains a layout from the front until takeAt gives null, deleting the items at once but their
 * widgets later.
 */
#include "core/widgets/foundation/empty_layout.h"

#include <QLayout>
#include <QWidget>

namespace oravela {

void emptyLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

} // namespace oravela
