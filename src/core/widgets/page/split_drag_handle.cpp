/*
 * Draws a narrow vertical bar and turns left-button drags on it into horizontal steps. A press
 * stores the pointer's position, and each move emits the distance since the stored one and
 * replaces it.
 */
#include "core/widgets/page/split_drag_handle.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace oravela {

SplitDragHandle::SplitDragHandle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("splitDragHandle"));
    setFixedWidth(handleWidth);
    setCursor(Qt::SplitHCursor);
}

void SplitDragHandle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(appColors().inkSoft, 0.3));
    painter.drawRoundedRect(QRectF((width() - 4) / 2.0, 0, 4, height()), 3, 3);
}

void SplitDragHandle::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // Global coordinates keep the steps right even when a drag moves the handle itself, which
    // would shift positions measured inside it.
    m_lastX = event->globalPosition().x();
}

void SplitDragHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const double x = event->globalPosition().x();
    const double dx = x - m_lastX;
    m_lastX = x;
    if (dx != 0)
        Q_EMIT dragged(dx);
}

} // namespace oravela

#include "moc_split_drag_handle.cpp"
