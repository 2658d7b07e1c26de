/*
 * Remembers where the mouse is in the viewport and the item beneath it. The event filter feeds
 * moveTo, which asks for repaints, and a delegate reads positionOver while painting.
 */
#include "core/widgets/data/item_hover_tracker.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace oravela {

ItemHoverTracker::ItemHoverTracker(QAbstractItemView* view, ClickablePredicate isClickable, QObject* parent)
    : QObject(parent)
    , m_view(view)
    , m_isClickable(std::move(isClickable))
{
    // Without tracking, moves arrive only while a button is held.
    view->setMouseTracking(true);
    view->viewport()->installEventFilter(this);
}

std::optional<QPoint> ItemHoverTracker::positionOver(const QModelIndex& index) const
{
    if (!m_index.isValid() || m_index != index)
        return std::nullopt;
    return m_position;
}

bool ItemHoverTracker::eventFilter(QObject*, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        moveTo(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::Leave:
        moveTo(std::nullopt);
        break;
    default:
        break;
    }
    // The events are only watched; the view still handles them.
    return false;
}

void ItemHoverTracker::moveTo(std::optional<QPoint> position)
{
    const QModelIndex index = position ? m_view->indexAt(*position) : QModelIndex();
    // The item left is repainted before its index is replaced.
    if (index != m_index) {
        repaint(m_index);
        m_index = index;
    }
    m_position = position.value_or(QPoint());
    // Repainted even within the same item, as the mouse may have crossed onto or off a button in
    // it.
    repaint(m_index);
    const bool clickable = index.isValid() && m_isClickable && m_isClickable(index, m_position);
    m_view->viewport()->setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ItemHoverTracker::repaint(const QModelIndex& index) const
{
    if (index.isValid())
        m_view->viewport()->update(m_view->visualRect(index));
}

} // namespace oravela

#include "moc_item_hover_tracker.cpp"
