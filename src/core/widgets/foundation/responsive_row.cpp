/*
 * Lays widgets out in a single box layout whose direction and spacing arrange() recomputes on each
 * trigger: a setter, a window resize or, with a stacking width set, the row's own resize.
 */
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

void ResponsiveRow::setStackBelowWidth(int width)
{
    m_stackBelow = width;
    arrange();
}

void ResponsiveRow::setSideGap(int gap)
{
    m_sideGap = gap;
    arrange();
}

void ResponsiveRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_stackBelow > 0)
        arrange();
}

void ResponsiveRow::arrange()
{
    const bool ownWidth = m_stackBelow > 0;
    // With a stacking width of 600, a row 599 wide stacks and one 600 wide does not. A width of 0
    // leaves the decision to the window.
    const bool stacked
        = ownWidth ? width() < m_stackBelow : AppBreakpoints::isCompact(WindowResizeWatcher::decidingWindow(this));
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    if (m_layout->direction() != direction)
        m_layout->setDirection(direction);
    // A side gap replaces both defaults, 12 and 8, but never the 12 of a stacked row.
    if (!stacked && m_sideGap > 0)
        m_layout->setSpacing(m_sideGap);
    else
        m_layout->setSpacing(stacked || ownWidth ? 12 : 8);
}

} // namespace oravela

#include "moc_responsive_row.cpp"
