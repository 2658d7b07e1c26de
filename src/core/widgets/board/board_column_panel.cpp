/*
 * Stacks a column's header over its card list, paints the rounded frame by hand and takes cards
 * let go outside the list. setColumn swaps the header and hands the data to the list, which is its
 * sole holder, so column() reads it back from there. The drag handlers move one flag, m_hovered,
 * and paintEvent turns it into a thicker accent edge or a tinted surface. A drop ends as a signal;
 * no card is moved here.
 */
#include "core/widgets/board/board_column_panel.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_mime.h"
#include "core/widgets/board/board_column_header.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace oravela {

BoardColumnPanel::BoardColumnPanel(const BoardCardPainter* painter, QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_list(new BoardCardList(painter, this))
{
    setObjectName(QStringLiteral("boardColumnPanel"));
    setAcceptDrops(true);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    auto* body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(body);
    // These margins leave a strip around the list that belongs to the panel's own drop area.
    bodyLayout->setContentsMargins(8, 4, 8, 4);
    bodyLayout->addWidget(m_list);
    m_layout->addWidget(body, 1);
}

void BoardColumnPanel::setColumn(BoardColumnData column, QWidget* header)
{
    if (m_header) {
        // Later, not now: the click that asked for the reload may come from a control of this header.
        m_layout->removeWidget(m_header);
        // Deletion waits for the event loop, so without hiding it the old header would stay
        // visible beside the new one until then.
        m_header->hide();
        m_header->deleteLater();
    }
    m_header = header;
    if (header) {
        header->setParent(this);
        m_layout->insertWidget(0, header);
        // setParent hides a widget, so it has to be shown again. A null header leaves the list
        // alone in the panel.
        header->show();
    }
    m_list->setColumn(std::move(column));
}

const BoardColumnData& BoardColumnPanel::column() const { return m_list->column(); }

QList<QWidget*> BoardColumnPanel::tabStops() const
{
    QList<QWidget*> stops;
    // Child windows, such as a menu parented to a control, are passed over: they are not part of
    // the column's Tab path.
    const auto isStop
        = [](const QWidget* widget) { return (widget->focusPolicy() & Qt::TabFocus) && !widget->isWindow(); };
    if (m_header) {
        for (QWidget* part : m_header->findChildren<QWidget*>()) {
            if (isStop(part))
                stops.append(part);
        }
    }
    if (isStop(m_list))
        stops.append(m_list);
    return stops;
}

void BoardColumnPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto* head = qobject_cast<const BoardColumnHeader*>(m_header.data());
    // The tint needs a BoardColumnHeader that has a colour. A header of another class fails the
    // cast, and the hover then falls back to the accent edge.
    const std::optional<QColor> tint = m_hovered && m_hoverTint && head ? head->color() : std::nullopt;
    const bool edged = m_hovered && !tint;
    const int border = edged ? 2 : 1;
    const QColor edge = edged ? currentAccent().primary : appColors().border;
    const QColor surface = tint ? blendColor(appColors().surface, *tint, 0.06) : appColors().surface;
    const int w = width();
    const int h = height();
    // Side of the square kept for a corner: 8 + 1 = 9 at rest, 8 + 2 = 10 when edged.
    const int end = columnRadius + border;
    painter.setPen(QPen(edge, border));
    painter.setBrush(surface);
    // At 18 pixels or less at rest (20 when edged) no straight side is left between the corners,
    // so the outline is drawn whole.
    if (w <= 2 * end || h <= 2 * end) {
        const qreal half = border / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), columnRadius, columnRadius);
        return;
    }
    // A column is as tall as the window: its straight sides and middle are plain fills, and only the four
    // corners go through the antialiased outline, which gives the same pixels for a fraction of the work.
    painter.fillRect(QRect(border, end, w - 2 * border, h - 2 * end), surface);
    painter.fillRect(QRect(end, border, w - 2 * end, end - border), surface);
    painter.fillRect(QRect(end, h - end, w - 2 * end, end - border), surface);
    painter.fillRect(QRect(0, end, border, h - 2 * end), edge);
    painter.fillRect(QRect(w - border, end, border, h - 2 * end), edge);
    painter.fillRect(QRect(end, 0, w - 2 * end, border), edge);
    painter.fillRect(QRect(end, h - border, w - 2 * end, border), edge);
    // A pen is centred on its path; moving the path in by half the pen keeps the full stroke
    // inside the widget.
    const qreal half = border / 2.0;
    const QRectF corner = QRectF(0, 0, 2 * end, 2 * end).adjusted(half, half, -half, -half);
    for (const QPoint at : { QPoint(0, 0), QPoint(w - end, 0), QPoint(0, h - end), QPoint(w - end, h - end) }) {
        // The clip lets through one quarter of the small square. Without it the other three arcs
        // would be drawn over the fills already laid down.
        painter.setClipRect(QRect(at, QSize(end, end)));
        // The small rounded square whose corner in the clip is the column's own corner.
        const QPoint origin(at.x() == 0 ? 0 : w - 2 * end, at.y() == 0 ? 0 : h - 2 * end);
        painter.drawRoundedRect(corner.translated(origin), columnRadius, columnRadius);
    }
}

void BoardColumnPanel::setHoverTint(bool tint)
{
    m_hoverTint = tint;
    update();
}

void BoardColumnPanel::setHovered(bool hovered)
{
    // Move events come in a stream during a drag; this spares a repaint for those that change
    // nothing.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    update();
}

void BoardColumnPanel::dragEnterEvent(QDragEnterEvent* event)
{
    if (!boardCardFromMime(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setHovered(true);
}

void BoardColumnPanel::dragMoveEvent(QDragMoveEvent* event)
{
    if (!boardCardFromMime(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    setHovered(true);
}

void BoardColumnPanel::dragLeaveEvent(QDragLeaveEvent*) { setHovered(false); }

void BoardColumnPanel::dropEvent(QDropEvent* event)
{
    // A drop is not followed by a leave event, so the highlight is cleared here, before the data
    // is even checked.
    setHovered(false);
    const std::optional<BoardCardDrag> dragged = boardCardFromMime(event->mimeData());
    if (!dragged) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit cardDroppedAtEnd(dragged->cardId);
}

} // namespace oravela

#include "moc_board_column_panel.cpp"
