#include "core/widgets/foundation/single_child_layout.h"

#include <QVBoxLayout>
#include <QWidget>

namespace oravela {

void holdSingleChild(QWidget* owner, QWidget* child)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
}

} // namespace oravela
