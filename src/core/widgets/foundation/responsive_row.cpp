#include "core/widgets/foundation/responsive_row.h"

#include "core/theme/app_breakpoints.h"
#include "core/widgets/foundation/window_resize_watcher.h"

#include <QBoxLayout>

namespace oravela {

ResponsiveRow::ResponsiveRow(QList<QWidget*> widgets, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* widget : widgets)
        m_layout->addWidget(widget, 1, Qt::AlignTop);
    new WindowResizeWatcher(this, [this] { arrange(); });
    arrange();
}

bool ResponsiveRow::isStacked() const { return m_layout->direction() == QBoxLayout::TopToBottom; }

void ResponsiveRow::arrange()
{
    const bool stacked = AppBreakpoints::isCompact(WindowResizeWatcher::decidingWindow(this));
    m_layout->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_layout->setSpacing(stacked ? 12 : 8);
}

} // namespace oravela

#include "moc_responsive_row.cpp"
