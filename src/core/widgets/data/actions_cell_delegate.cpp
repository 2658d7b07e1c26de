/*
 * Draws the action buttons of a table cell and routes mouse input to them. Painting, hit testing
 * and tooltips all hand the strip the same inner rectangle and the row's JSON record, so what is
 * drawn and what reacts stay aligned. Hovering goes through the tracker, which asks actionAt()
 * whether a position is over a button and later supplies the position used in painting.
 */
#include "core/widgets/data/actions_cell_delegate.h"

#include "core/widgets/data/data_table_metrics.h"
#include "core/widgets/data/item_hover_tracker.h"
#include "core/widgets/data/json_record_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>

namespace oravela {

namespace {

QJsonObject rowRecord(const QModelIndex& index) { return index.data(JsonRecordModel::RecordRole).toJsonObject(); }

// Takes half the cell padding off the left and right only; with a padding of 16, a cell 120 wide
// would leave 104 for the buttons. The height is kept whole.
QRect buttonArea(const QRect& cell)
{
    return cell.adjusted(dataTableMetrics::cellPaddingX / 2, 0, -dataTableMetrics::cellPaddingX / 2, 0);
}

} // namespace

ActionsCellDelegate::ActionsCellDelegate(QList<RecordAction> actions, QAbstractItemView* view, bool stacked)
    : KitCellDelegate(view)
    , m_view(view)
    , m_buttons(std::move(actions), stacked)
    , m_hover(new ItemHoverTracker(
          view, [this](const QModelIndex& index, QPoint position) { return !actionAt(index, position).isEmpty(); },
          this))
{
}

std::optional<ActionButtonStrip::Hit> ActionsCellDelegate::hit(
    const QRect& cell, const QModelIndex& index, QPoint position) const
{
    return m_buttons.hitAt(buttonArea(cell), rowRecord(index), position);
}

QString ActionsCellDelegate::actionAt(const QModelIndex& index, QPoint position) const
{
    // The view can hold other delegates in other columns, so a cell that isn't this delegate's
    // gives no key instead of being measured as if it had buttons.
    if (m_view->itemDelegateForIndex(index) != this)
        return {};
    const auto button = hit(m_view->visualRect(index), index, position);
    return button ? button->action->key : QString();
}

QSize ActionsCellDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // Adds back the two halves that buttonArea() takes off. The row's record plays no part, so
    // each row asks for the same width.
    return { m_buttons.fullWidth() + dataTableMetrics::cellPaddingX, dataTableMetrics::rowHeight };
}

void ActionsCellDelegate::paintContent(
    QPainter& painter, const QRect&, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    m_buttons.paint(painter, buttonArea(option.rect), rowRecord(index), m_hover->positionOver(index));
}

bool ActionsCellDelegate::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const auto button = hit(option.rect, index, mouse->position().toPoint());
    // Returning false hands the event back to the view, which then treats it as a click on the
    // row.
    if (!button || mouse->button() != Qt::LeftButton)
        return false;
    // The press is only swallowed; the signal waits for the release. Both return true, so neither
    // reaches the view's own handling.
    if (event->type() == QEvent::MouseButtonRelease)
        Q_EMIT actionTriggered(index, button->action->key);
    return true;
}

bool ActionsCellDelegate::helpEvent(
    QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::ToolTip)
        return KitCellDelegate::helpEvent(event, view, option, index);
    return m_buttons.showToolTip(*event, view->viewport(), buttonArea(option.rect), rowRecord(index));
}

} // namespace oravela

#include "moc_actions_cell_delegate.cpp"
