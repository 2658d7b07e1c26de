#include "features/home/menu_customizer_list.h"

#include "core/theme/app_colors.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QMouseEvent>
#include <QPainter>

namespace oravela {

MenuCustomizerList::MenuCustomizerList(QWidget* parent)
    : QListWidget(parent)
{
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
}

QRect MenuCustomizerList::handleRect(const QListWidgetItem* item) const
{
    const QRect row = visualItemRect(item);
    return QRect(row.right() - handleWidth + 1, row.top(), handleWidth, row.height());
}

QSize MenuCustomizerList::sizeHint() const
{
    int rows = 0;
    for (int row = 0; row < count(); ++row)
        rows += sizeHintForRow(row);
    return { listWidth, rows + 2 * frameWidth() };
}

QSize MenuCustomizerList::minimumSizeHint() const { return { listWidth, leastHeight }; }

bool MenuCustomizerList::dragsFrom(const QPoint& point) const
{
    const QListWidgetItem* item = itemAt(point);
    return item && item->flags().testFlag(Qt::ItemIsDragEnabled) && handleRect(item).contains(point);
}

void MenuCustomizerList::mousePressEvent(QMouseEvent* event)
{
    m_pressedOnHandle = dragsFrom(event->position().toPoint());
    QListWidget::mousePressEvent(event);
}

void MenuCustomizerList::startDrag(Qt::DropActions actions)
{
    if (m_pressedOnHandle)
        QListWidget::startDrag(actions);
}

void MenuCustomizerList::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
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
