/*
 * Swaps one child widget for another when a resize crosses into a different breakpoint; the first
 * resize event builds the first content, so breakpoint() is empty until then.
 */
#include "core/widgets/foundation/responsive_layout.h"

#include <QResizeEvent>
#include <QVBoxLayout>

namespace oravela {

ResponsiveLayout::ResponsiveLayout(Builder builder, QWidget* parent)
    : QWidget(parent)
    , m_builder(std::move(builder))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void ResponsiveLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const Breakpoint current = breakpointForWidth(event->size().width());
    if (m_breakpoint == current)
        return;
    m_breakpoint = current;
    // The old content goes before the builder runs, so the two never exist together.
    delete m_content;
    m_content = m_builder(current);
    if (m_content)
        layout()->addWidget(m_content);
}

} // namespace oravela

#include "moc_responsive_layout.cpp"
