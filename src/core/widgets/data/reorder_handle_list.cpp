/*
 * Draws a drag handle at the right end of each movable row and lets a mouse drag start only from
 * there. A press records whether it fell on a handle, and startDrag later reads that record. The
 * keyboard path changes no rows itself: it emits moveAsked with the current and the wanted row.
 */
#include "core/widgets/data/reorder_handle_list.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/reorder_handle.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

ReorderHandleList::ReorderHandleList(QWidget* parent)
    : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    setAccessibleDescription(QStringLiteral("Alt+seta para cima ou para baixo move o item"));
}

QRect ReorderHandleList::handleRect(const QListWidgetItem* item) const
{
    const QRect row = visualItemRect(item);
    // QRect::right() is the last pixel inside the row, hence the + 1: a row over x 0 to 199 gets a
    // handle over 168 to 199.
    return QRect(row.right() - handleWidth + 1, row.top(), handleWidth, row.height());
}

bool ReorderHandleList::dragsFrom(const QPoint& point) const
{
    const QListWidgetItem* item = itemAt(point);
    return item && item->flags().testFlag(Qt::ItemIsDragEnabled) && handleRect(item).contains(point);
}

void ReorderHandleList::keyPressEvent(QKeyEvent* event)
{
    const int step = ReorderHandle::stepOf(event, false);
    const QListWidgetItem* current = currentItem();
    if (step == 0 || !current || !current->flags().testFlag(Qt::ItemIsDragEnabled)) {
        QListWidget::keyPressEvent(event);
        return;
    }
    // Accepted before the range check, so on the first or last row the key is consumed though
    // nothing is emitted.
    event->accept();
    const int from = currentRow();
    const int to = from + step;
    if (to >= 0 && to < count())
        Q_EMIT moveAsked(from, to);
}

void ReorderHandleList::mousePressEvent(QMouseEvent* event)
{
    // Recorded before the base class sees the press, so startDrag finds the answer for this press
    // and not the previous one.
    m_pressedOnHandle = dragsFrom(event->position().toPoint());
    QListWidget::mousePressEvent(event);
}

void ReorderHandleList::startDrag(Qt::DropActions actions)
{
    if (m_pressedOnHandle)
        QListWidget::startDrag(actions);
}

void ReorderHandleList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    // Opened after the base class has painted the rows, so the handles lie on top of them.
    QPainter painter(viewport());
    const QPixmap handle = iconPixmap(QStringLiteral("drag_indicator"), appColors().inkMuted, handleIconSize);
    for (int row = 0; row < count(); ++row) {
        const QListWidgetItem* entry = item(row);
        if (!entry->flags().testFlag(Qt::ItemIsDragEnabled))
            continue;
        const QRect area = handleRect(entry);
        painter.drawPixmap(area.center() - QPoint(handleIconSize, handleIconSize) / 2, handle);
    }
}

} // namespace oravela

#include "moc_reorder_handle_list.cpp"
