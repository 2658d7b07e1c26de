/*
 * Paints one theme colour as a horizontal gradient whose opaque end sits on the configured edge.
 * Both setters just store a value and schedule a repaint, so paintEvent reads everything afresh.
 */
#include "core/widgets/navigation/horizontal_edge_fade.h"

#include <QLinearGradient>
#include <QPainter>

namespace oravela {

HorizontalEdgeFade::HorizontalEdgeFade(Qt::Edge edge, QWidget* parent)
    : QWidget(parent)
    , m_edge(edge)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HorizontalEdgeFade::setColor(AppThemeColor color)
{
    m_color = color;
    update();
}

void HorizontalEdgeFade::setSolidFraction(double fraction)
{
    m_solidFraction = fraction;
    update();
}

void HorizontalEdgeFade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool left = m_edge == Qt::LeftEdge;
    // Runs from the outer edge inwards, so stop 0 is the outer side for both edges: at 24 px wide,
    // the right one goes from x = 24 to x = 0.
    QLinearGradient gradient(left ? 0 : width(), 0, left ? width() : 0, 0);
    const QColor solid = appColors().*m_color;
    QColor clear = solid;
    clear.setAlpha(0);
    gradient.setColorAt(0, solid);
    gradient.setColorAt(m_solidFraction, solid);
    gradient.setColorAt(1, clear);
    painter.fillRect(rect(), gradient);
}

} // namespace oravela

#include "moc_horizontal_edge_fade.cpp"
