#include "core/widgets/foundation/tab_chain.h"

#include <QWidget>

namespace oravela {

void chainTabOrder(const QList<QWidget*>& widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace oravela
