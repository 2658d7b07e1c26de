/*
 * Sizes and paints the pill through the same two helpers, giving both the same font and text.
 */
#include "features/dashboard/widgets/dashboard_pill.h"

#include "features/dashboard/widgets/dashboard_card_parts.h"

#include <QPainter>

namespace oravela {

DashboardPill::DashboardPill(QString text, QColor textColor, QColor fill, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_textColor(std::move(textColor))
    , m_fill(std::move(fill))
{
    // The text is painted, not held by a label, so assistive tools read it from here.
    setAccessibleName(m_text);
}

QSize DashboardPill::sizeHint() const { return dashboardPillSize(font(), m_text); }

void DashboardPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintDashboardPill(painter, rect(), font(), m_text, m_textColor, m_fill);
}

} // namespace oravela

#include "moc_dashboard_pill.cpp"
