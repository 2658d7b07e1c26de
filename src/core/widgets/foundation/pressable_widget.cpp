#include "core/widgets/foundation/pressable_widget.h"

#include <QMouseEvent>

namespace oravela {

void PressableWidget::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    hoverChanged();
}

void PressableWidget::enterEvent(QEnterEvent* event)
{
    if (takesPresses())
        setHovered(true);
    QWidget::enterEvent(event);
}

void PressableWidget::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void PressableWidget::mousePressEvent(QMouseEvent* event)
{
    if (!takesPresses() || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    update();
}

void PressableWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    update();
    if (rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

} // namespace oravela

#include "moc_pressable_widget.cpp"
