/*
 * Places one child widget inside this one through holdSingleChild() and keeps a pointer to it for
 * child().
 */
#include "core/widgets/page/keep_alive_tab.h"

#include "core/widgets/foundation/single_child_layout.h"

namespace oravela {

KeepAliveTab::KeepAliveTab(QWidget* child, QWidget* parent)
    : QWidget(parent)
    , m_child(child)
{
    holdSingleChild(this, child);
}

} // namespace oravela

#include "moc_keep_alive_tab.cpp"
