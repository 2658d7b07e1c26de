/*
 * Lays out two widgets beside each other or one above the other, by the width the row itself gets.
 * Each resize goes through arrange, the one place that turns the box layout round; isSideBySide
 * reads the layout's direction, so no second flag can disagree with it.
 */
#include "features/financial/widgets/analytics_breakpoint_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

namespace oravela {

AnalyticsBreakpointRow::AnalyticsBreakpointRow(
    QWidget* first, QWidget* second, int breakpoint, int spacing, QWidget* parent, int firstStretch, int secondStretch)
    : AnalyticsBreakpointRow(breakpoint, spacing, parent, firstStretch, secondStretch)
{
    setParts(first, second);
}

AnalyticsBreakpointRow::AnalyticsBreakpointRow(
    int breakpoint, int spacing, QWidget* parent, int firstStretch, int secondStretch)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
    , m_breakpoint(breakpoint)
    , m_firstStretch(firstStretch)
    , m_secondStretch(secondStretch)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
}

// Meant to be called once, before the row is first laid out wide: arrange sets stretches and
// alignments only when it goes on past its early return.
void AnalyticsBreakpointRow::setParts(QWidget* first, QWidget* second)
{
    m_first = first;
    m_second = second;
    m_layout->addWidget(m_first);
    m_layout->addWidget(m_second);
}

bool AnalyticsBreakpointRow::isSideBySide() const { return m_layout->direction() == QBoxLayout::LeftToRight; }

void AnalyticsBreakpointRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width());
}

void AnalyticsBreakpointRow::arrange(int width)
{
    const bool side = width >= m_breakpoint;
    // Comes before the early return because the cap follows every width: a share of 0.6 gives 360
    // at 600 px. Stacked, the cap is lifted.
    if (m_secondShare && m_second)
        m_second->setMaximumWidth(side ? int(width * *m_secondShare) : QWIDGETSIZE_MAX);
    if (side == isSideBySide() && m_layout->count() == 2)
        return;
    m_layout->setDirection(side ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Stacked, the stretches and alignments are cleared.
    m_layout->setStretch(0, side ? m_firstStretch : 0);
    m_layout->setStretch(1, side ? m_secondStretch : 0);
    m_layout->setAlignment(m_first, side ? Qt::AlignTop : Qt::Alignment());
    m_layout->setAlignment(m_second, side ? Qt::AlignTop : Qt::Alignment());
}

} // namespace oravela

#include "moc_analytics_breakpoint_row.cpp"
