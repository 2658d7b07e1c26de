#include "core/widgets/foundation/layout_items.h"

#include <QLayout>
#include <QWidget>

namespace oravela {

void deleteLayoutItems(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QLayout* nested = item->layout())
            deleteLayoutItems(nested);
        delete item->widget();
        delete item;
    }
}

} // namespace oravela
