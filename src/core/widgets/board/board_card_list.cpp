/*
 * Shows one board column and turns mouse, keyboard and drag input into signals. New cards go from
 * setColumn into the model; the layout then measures the top cards, places the rows, restores the
 * kept scroll place and measures what came into view. Clicks, keys and menu entries meet in
 * activate, which emits cardActivated. Dragging is run here with QDrag, and a drop is only
 * announced: the list moves no card itself. Receivers of these signals may rebuild the board, so
 * handlers emit last or check that the list still exists.
 */
#include "core/widgets/board/board_card_list.h"

#include "core/theme/app_colors.h"
#include "core/widgets/board/board_card_delegate.h"
#include "core/widgets/board/board_card_measure.h"
#include "core/widgets/board/board_card_mime.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_card_painter.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/foundation/plain_button_text.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>

namespace oravela {

BoardCardList::BoardCardList(const BoardCardPainter* painter, QWidget* parent)
    : QListView(parent)
    , m_painter(painter)
    , m_model(new BoardCardModel(painter, this))
    , m_delegate(new BoardCardDelegate(painter, this))
    , m_measure(std::make_unique<BoardCardMeasure>(*this, *m_model, *m_delegate))
{
    setObjectName(QStringLiteral("boardCardList"));
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    // The panel draws the column, the list only its cards: the application's style sheet makes it transparent
    // by its name (a sheet of its own would be parsed and applied again for every column of every reload).
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setResizeMode(QListView::Adjust);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // The cards are dragged by hand (the view's own drag would move rows of its model).
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setContentsMargins(0, 0, 0, 0);
    // There may be no image cache, and then nothing is connected. With the list as context, the
    // connection ends when the list is destroyed.
    if (NetworkImageCache* cache = currentImageCache()) {
        connect(cache, &NetworkImageCache::imageReady, this, [this] {
            // A photo arrived: cards painted with initials are painted again.
            m_delegate->clearPainted();
            viewport()->update();
        });
    }
}

// Defined here, where BoardCardMeasure is a complete type, as the unique_ptr needs that to delete
// it.
BoardCardList::~BoardCardList() = default;

void BoardCardList::setColumn(BoardColumnData column)
{
    // The place is noted while the old cards are still in the model. Row heights are forgotten
    // before the new cards go in, since otherwise a new card at row 3 would be laid out with the
    // height of the old card there. Heights by card id survive, so unchanged cards need no new
    // measuring.
    m_measure->keepPlaceAcrossCards();
    m_column = std::move(column);
    m_delegate->forgetRows();
    m_model->setCards(m_column.shownCards);
}

void BoardCardList::doItemsLayout()
{
    // The order matters: the top cards are measured before the rows are placed, the kept place
    // needs the scroll range this layout gives, and which cards are in view is known only once
    // that place is restored.
    const bool barShownFirst = m_measure->measureTopCards();
    QListView::doItemsLayout();
    // The layout gave the bar its range: it stays while the cards overflow, as it would have come.
    if (barShownFirst)
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_measure->restoreKeptPlace();
    m_measure->measureCardsInView();
}

// The card scrolled to is measured first, so that it lands where it was asked to.
void BoardCardList::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // Uses the base layout because this class's own would also restore a kept place and measure
    // the cards in view, in the middle of a scroll to somewhere else.
    if (index.isValid() && m_measure->measureGuessed(index.row()))
        QListView::doItemsLayout();
    QListView::scrollTo(index, hint);
}

void BoardCardList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    // Only vertical scrolling brings other cards into view.
    if (dy != 0)
        m_measure->measureCardsInView();
}

void BoardCardList::resizeEvent(QResizeEvent* event)
{
    if (event->size().width() == event->oldSize().width()) {
        // A new height moves no card of a column that does not wrap, so the view's own answer to it, every
        // card laid out again before the next paint, is left out: the scroll range follows, and the cards a
        // taller column brings into view are measured before they are drawn.
        QAbstractItemView::resizeEvent(event);
        if (event->size().height() > event->oldSize().height())
            m_measure->measureCardsInView();
        return;
    }
    QListView::resizeEvent(event);
    // Cards take the list's width: at a new one (the scroll bar came or went) they are laid out and measured
    // again, once for the resizes of a turn, before the list is next drawn or read.
    scheduleDelayedItemsLayout();
}

void BoardCardList::showEvent(QShowEvent* event)
{
    QListView::showEvent(event);
    // Cards may have been set while the list was hidden, so those in view are measured once it
    // shows.
    m_measure->measureCardsInView();
}

void BoardCardList::measureCardsLater()
{
    // Every guessed row asks for this while it is painted; the flag turns the requests of one
    // paint into a single queued call.
    if (m_measureQueued)
        return;
    m_measureQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before measuring, so that a request made during the measuring can queue the
            // next round.
            m_measureQueued = false;
            m_measure->measureCardsInView();
        },
        Qt::QueuedConnection);
}

void BoardCardList::setEmptyText(const QString& text)
{
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    // The text decides the height of an empty column's end zone, 56 with one and 8 without, so the
    // rows are laid out again at once. The drop text changes no height and needs only a repaint.
    m_delegate->clearHeights();
    doItemsLayout();
}

void BoardCardList::setDropText(const QString& text)
{
    if (text == m_dropText)
        return;
    m_dropText = text;
    viewport()->update();
}

void BoardCardList::setDraggingCardId(const QString& cardId)
{
    if (cardId == m_draggingId)
        return;
    // Read before the id changes, so that the end zone is resized only when a drag begins or ends
    // and not when the id merely changes during one.
    const bool wasDragging = isDragging();
    m_draggingId = cardId;
    // With the drag over, a drop bar or a highlighted end zone must not stay behind.
    if (!isDragging())
        setDropFeedback(std::nullopt, false);
    if (wasDragging != isDragging())
        m_model->endZoneChanged();
    viewport()->update();
}

// Gives the pointer relative to the card, or nothing in the gaps: for a row at 100 the card starts
// at 104, so a pointer at 102 is over no card and one at 110 is 6 down from the card's top.
std::optional<QPoint> BoardCardList::mouseOverCard(int row) const
{
    if (!m_mouse)
        return std::nullopt;
    const QRect rect = cardRectAt(row);
    if (!rect.contains(*m_mouse))
        return std::nullopt;
    return *m_mouse - rect.topLeft();
}

QRect BoardCardList::cardRectAt(int row) const
{
    // An empty rectangle contains no point, so callers that test a position against it need no row
    // check of their own.
    if (row < 0 || row >= m_model->cards().size())
        return {};
    return BoardCardDelegate::cardRect(visualRect(m_model->index(row)));
}

// The gaps count as part of the row here, unlike in cardRectAt. The end zone and the space below
// the rows give -1.
int BoardCardList::cardRowAt(QPoint position) const
{
    const QModelIndex index = indexAt(position);
    if (!index.isValid() || m_model->isEndZone(index))
        return -1;
    return index.row();
}

// The card a drop at this position would land before; an empty id means the end of the column.
QString BoardCardList::cardBeforeAt(QPoint position) const
{
    const int row = cardRowAt(position);
    if (row < 0)
        return {};
    return m_model->index(row).data(BoardCardModel::cardIdRole).toString();
}

QString BoardCardList::partAt(int row, QPoint position) const
{
    const QRect rect = cardRectAt(row);
    if (!rect.contains(position))
        return {};
    // Reached only with a valid row, because the rectangle of an invalid one contained no
    // position.
    return m_painter->partAt(m_model->cards().at(row), rect.size(), position - rect.topLeft(), font());
}

void BoardCardList::activate(int row, const QString& part)
{
    // A menu entry looks its card up again by id and may find it gone, so the row is checked here
    // for all callers. An empty part stands for the card itself.
    if (row < 0 || row >= m_model->cards().size())
        return;
    // By value: the receiver may reload the board, which replaces this list's cards.
    const QJsonObject card = m_model->cards().at(row);
    emit cardActivated(card, part);
}

void BoardCardList::mousePressEvent(QMouseEvent* event)
{
    QListView::mousePressEvent(event);
    // Forgets an earlier press first, so that a press of another button or outside a card leaves
    // nothing to click or drag.
    m_pressedRow.reset();
    if (event->button() != Qt::LeftButton)
        return;
    const int row = cardRowAt(event->position().toPoint());
    if (row >= 0 && cardRectAt(row).contains(event->position().toPoint())) {
        m_pressedRow = row;
        m_pressedAt = event->position().toPoint();
    }
}

void BoardCardList::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    // A held press becomes a drag once the pointer has moved the platform's drag distance,
    // horizontal and vertical added up: 6 right and 4 down count as 10.
    if (m_cardsDraggable && m_pressedRow && (event->buttons() & Qt::LeftButton)
        && (position - m_pressedAt).manhattanLength() >= QApplication::startDragDistance()) {
        const int row = *m_pressedRow;
        // Cleared before the drag so that a later release is not taken for a click. The list may
        // be gone when the drag returns, hence the immediate return that touches no member.
        m_pressedRow.reset();
        startCardDrag(row, m_pressedAt);
        return;
    }
    const int before = m_mouse ? cardRowAt(*m_mouse) : -1;
    m_mouse = position;
    updateCursor(position);
    // Only the cards the mouse left and entered are drawn again.
    const int now = cardRowAt(position);
    // Redrawn even when the pointer stays on the same card, because the painter is given the
    // pointer's position within it.
    if (before >= 0)
        viewport()->update(visualRect(m_model->index(before)));
    if (now >= 0 && now != before)
        viewport()->update(visualRect(m_model->index(now)));
}

void BoardCardList::mouseReleaseEvent(QMouseEvent* event)
{
    QListView::mouseReleaseEvent(event);
    if (!m_pressedRow || event->button() != Qt::LeftButton)
        return;
    const int row = *m_pressedRow;
    // A click needs its press and release in the same row. The press is cleared before the card is
    // activated, as the receiver may replace the cards or the list.
    m_pressedRow.reset();
    const QPoint position = event->position().toPoint();
    if (cardRowAt(position) != row)
        return;
    activate(row, partAt(row, position));
}

void BoardCardList::leaveEvent(QEvent* event)
{
    QListView::leaveEvent(event);
    m_mouse.reset();
    viewport()->unsetCursor();
    viewport()->update();
}

void BoardCardList::updateCursor(QPoint position)
{
    const int row = cardRowAt(position);
    if (row < 0) {
        viewport()->unsetCursor();
        return;
    }
    const Qt::CursorShape onCard = m_cardsDraggable ? Qt::OpenHandCursor : Qt::PointingHandCursor;
    // An open hand marks a card that can be picked up; a part under the pointer always shows the
    // pointing hand, as clicking is what it is for.
    viewport()->setCursor(partAt(row, position).isEmpty() ? onCard : Qt::PointingHandCursor);
}

void BoardCardList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    // The end zone is a row too and can be the current one; it counts as no card, and the key goes
    // on to the view.
    const int row = current.isValid() && !m_model->isEndZone(current) ? current.row() : -1;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (row >= 0) {
            activate(row, {});
            return;
        }
        break;
    case Qt::Key_F10:
        // Only Shift+F10 opens the menu; F10 alone or with other modifiers is left to the view.
        if (event->modifiers() != Qt::ShiftModifier)
            break;
        [[fallthrough]];
    case Qt::Key_Menu:
        if (row >= 0) {
            showMenu(row, viewport()->mapToGlobal(cardRectAt(row).center()), true);
            return;
        }
        break;
    default:
        break;
    }
    QListView::keyPressEvent(event);
}

void BoardCardList::contextMenuEvent(QContextMenuEvent* event)
{
    int row = cardRowAt(event->pos());
    const bool fromKeyboard = event->reason() == QContextMenuEvent::Keyboard;
    // A menu asked for by keyboard belongs to the current card, wherever the mouse happens to be.
    if (fromKeyboard && currentIndex().isValid() && !m_model->isEndZone(currentIndex()))
        row = currentIndex().row();
    if (row < 0)
        return;
    showMenu(row, event->globalPos(), fromKeyboard);
}

void BoardCardList::showMenu(int row, QPoint globalPosition, bool fromKeyboard)
{
    const QJsonObject& card = m_model->cards().at(row);
    QList<BoardCardMenuEntry> entries = m_painter->menuEntries(card);
    if (fromKeyboard) {
        // The keyboard cannot point at a part of the card, so the parts are offered as entries of
        // their own ahead of the others, with a divider only when both groups have entries.
        QList<BoardCardMenuEntry> parts = m_painter->partEntries(card);
        if (!parts.isEmpty() && !entries.isEmpty())
            entries.first().dividerBefore = true;
        entries = parts + entries;
    }
    if (entries.isEmpty())
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("boardCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu does not block, and a reload may move or remove the card while it is open. The
    // actions therefore keep the card's id and look up its row when they are triggered.
    const QString cardId = m_model->index(row).data(BoardCardModel::cardIdRole).toString();
    for (const BoardCardMenuEntry& entry : entries) {
        if (entry.dividerBefore)
            menu->addSeparator();
        menu->addAction(entry.icon, plainButtonText(entry.label), this,
            [this, cardId, part = entry.part] { activate(m_model->rowOf(cardId), part); });
    }
    menu->popup(globalPosition);
}

void BoardCardList::startCardDrag(int row, QPoint pressedAt)
{
    // A copy, because the drag runs an event loop in which the model's cards may be replaced. A
    // card without an id could not be named to the receiver of the drop, so it is not dragged.
    const QJsonObject card = m_model->cards().at(row);
    const QString cardId = jsonIdAsString(card.value(u"id")).value_or(QString());
    if (cardId.isEmpty())
        return;
    const QRect rect = cardRectAt(row);
    auto* drag = new QDrag(this);
    drag->setMimeData(boardCardMime({ cardId, m_column.id() }));
    QPoint hotSpot;
    drag->setPixmap(dragImage(card, pressedAt - rect.topLeft(), rect.width(), &hotSpot));
    drag->setHotSpot(hotSpot);
    viewport()->setCursor(Qt::ClosedHandCursor);
    // Emitted before the drag begins, since exec returns only when it has ended.
    emit dragStarted(cardId, drag);
    const QPointer<BoardCardList> self(this);
    drag->exec(Qt::MoveAction);
    // The drop may have rebuilt the board, taking this list with it.
    if (!self)
        return;
    viewport()->unsetCursor();
    emit dragFinished();
}

QPixmap BoardCardList::dragImage(const QJsonObject& card, QPoint grabbedAt, int cardWidth, QPoint* hotSpot) const
{
    constexpr int shadow = 8;
    const int width = dragImageWidth;
    const int height = m_painter->cardHeight(card, width, font());
    const qreal ratio = devicePixelRatioF();
    QPixmap image(QSize(width + 2 * shadow, height + 2 * shadow) * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // A raised surface: a soft shadow in a few widening rings, then the card on the surface colour.
    for (int ring = shadow; ring > 0; ring -= 2) {
        QPainterPath path;
        // The rings are 8, 6, 4 and 2 wide and overlap, so the shadow darkens towards the card.
        // Each sits lower than centred: the widest reaches 2 above the card and 6 below it, within
        // the margin of 8.
        path.addRoundedRect(QRectF(shadow - ring / 2.0, shadow - ring / 4.0, width + ring, height + ring),
            6 + ring / 2.0, 6 + ring / 2.0);
        painter.fillPath(path, QColor(0, 0, 0, 10));
    }
    QPainterPath surface;
    surface.addRoundedRect(QRectF(shadow, shadow, width, height), 6, 6);
    painter.fillPath(surface, appColors().surface);
    painter.translate(shadow, shadow);
    m_painter->paintCard(painter, QRect(0, 0, width, height), card, {}, font());
    painter.end();
    // Keeps the grabbed spot under the pointer although the image has its own width: a card held a
    // quarter of the way across is held a quarter across the image. The y is only clamped, as the
    // height can differ, and an unknown card width takes the middle.
    const int x = cardWidth > 0 ? grabbedAt.x() * width / cardWidth : width / 2;
    *hotSpot = QPoint(shadow + std::clamp(x, 0, width), shadow + std::clamp(grabbedAt.y(), 0, height));
    return image;
}

void BoardCardList::setDropFeedback(std::optional<int> row, bool endZone)
{
    // Drag moves arrive for every small movement, so unchanged feedback stops here without a
    // repaint.
    if (row == m_dropRow && endZone == m_endHovered)
        return;
    const bool endChanged = endZone != m_endHovered;
    m_dropRow = row;
    m_endHovered = endZone;
    // The end zone's height depends on hovering, so the model announces the change for the row to
    // be sized again.
    if (endChanged)
        m_model->endZoneChanged();
    viewport()->update();
}

void BoardCardList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!boardCardFromMime(event->mimeData())) {
        event->ignore();
        return;
    }
    QListView::dragEnterEvent(event);
    // Shows the feedback for the entry position right away instead of waiting for the first move.
    dragMoveEvent(event);
}

void BoardCardList::dragMoveEvent(QDragMoveEvent* event)
{
    // The view's own handling scrolls a long column while the pointer nears its ends.
    QListView::dragMoveEvent(event);
    if (!boardCardFromMime(event->mimeData())) {
        event->ignore();
        return;
    }
    // Comes after the view's own handling so that this answer stands, whatever the view decided
    // about the event.
    event->acceptProposedAction();
    const int row = cardRowAt(event->position().toPoint());
    if (row >= 0)
        setDropFeedback(row, false);
    else
        setDropFeedback(std::nullopt, true);
}

void BoardCardList::dragLeaveEvent(QDragLeaveEvent* event)
{
    QListView::dragLeaveEvent(event);
    setDropFeedback(std::nullopt, false);
}

void BoardCardList::dropEvent(QDropEvent* event)
{
    const std::optional<BoardCardDrag> dragged = boardCardFromMime(event->mimeData());
    // The view's own drop handling is not called, as it would hand the data to the model; ending
    // the auto-scroll and the dragging state is therefore done here.
    stopAutoScroll();
    setState(NoState);
    setDropFeedback(std::nullopt, false);
    if (!dragged) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Dropping on a card names it as the one to land before, and dropping on the end zone gives an
    // empty id. Emitted last, because the receiver may rebuild the board.
    emit cardDropped(dragged->cardId, cardBeforeAt(event->position().toPoint()));
}

} // namespace oravela

#include "moc_board_card_list.cpp"
