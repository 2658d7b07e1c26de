#pragma once

#include <QPointF>
#include <QWidget>

#include <optional>

namespace oravela {

// A strip of a floating window that moves or resizes it: reports each pointer movement while the left
// button is held, and the end of the drag so the new place or size can be stored.
class FloatingDockDragHandle : public QWidget
{
    Q_OBJECT

public:
    // `axes` keeps only the movement along the handle's own directions (1 to keep, 0 to drop).
    FloatingDockDragHandle(Qt::CursorShape cursor, QPointF axes, QWidget* parent);

signals:
    void dragged(QPointF delta);
    void dragEnded();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF m_axes;
    // Screen coordinates: the handle itself moves while it is dragged.
    std::optional<QPointF> m_last;
};

} // namespace oravela
