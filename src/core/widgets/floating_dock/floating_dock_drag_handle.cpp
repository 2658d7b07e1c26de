/*
 * Turns mouse events into drag signals. A left press sets m_last, moves emit the step since the
 * previous position multiplied by the axes, and the left release clears m_last and emits
 * dragEnded; m_last being set is what marks a drag in progress.
 */
#include "core/widgets/floating_dock/floating_dock_drag_handle.h"

#include <QMouseEvent>

namespace oravela {

FloatingDockDragHandle::FloatingDockDragHandle(Qt::CursorShape cursor, QPointF axes, QWidget* parent)
    : QWidget(parent)
    , m_axes(axes)
{
    setCursor(cursor);
}

void FloatingDockDragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_last = event->globalPosition();
    event->accept();
}

void FloatingDockDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_last)
        return QWidget::mouseMoveEvent(event);
    const QPointF now = event->globalPosition();
    const QPointF delta = now - *m_last;
    // Updated on every move, so dragged carries steps and not the distance from the press;
    // listeners add them up.
    m_last = now;
    if (!delta.isNull())
        Q_EMIT dragged(QPointF(delta.x() * m_axes.x(), delta.y() * m_axes.y()));
    event->accept();
}

void FloatingDockDragHandle::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_last || event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    m_last.reset();
    Q_EMIT dragEnded();
    event->accept();
}

} // namespace oravela

#include "moc_floating_dock_drag_handle.cpp"
