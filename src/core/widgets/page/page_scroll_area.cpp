#include "core/widgets/page/page_scroll_area.h"

#include "core/widgets/page/page_scroll_viewport.h"

namespace oravela {

PageScrollArea::PageScrollArea(QWidget* parent)
    : QScrollArea(parent)
{
    // Takes the place of the viewport Qt made, with its name, role and filling.
    const QWidget* made = viewport();
    auto* own = new PageScrollViewport;
    own->setObjectName(made->objectName());
    own->setBackgroundRole(made->backgroundRole());
    own->setAutoFillBackground(made->autoFillBackground());
    setViewport(own);
}

} // namespace oravela

#include "moc_page_scroll_area.cpp"
