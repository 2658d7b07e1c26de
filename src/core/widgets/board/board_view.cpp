/*
 * Keeps a strip of column panels in step with the data given to setColumns and turns what happens
 * on them into signals that carry column ids. Panels are found by id and reused across reloads:
 * m_columns holds the order, m_panels the widgets. Display settings are both stored and pushed to
 * the living panels, because a panel made later reads them from the members. A drop goes from a
 * list or panel through drop(), which finds the card and its stored position and emits cardDropped
 * on a later turn of the event loop.
 */
#include "core/widgets/board/board_view.h"

#include "core/theme/app_breakpoints.h"
#include "core/utils/board_order.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_painter.h"
#include "core/widgets/board/board_column_panel.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QDrag>
#include <QHBoxLayout>
#include <QTimer>

namespace oravela {

BoardView::BoardView(std::shared_ptr<const BoardCardPainter> painter, QWidget* parent)
    : QScrollArea(parent)
    , m_painter(std::move(painter))
    , m_strip(new QWidget)
    , m_row(new QHBoxLayout(m_strip))
{
    setObjectName(QStringLiteral("boardView"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->setObjectName(QStringLiteral("boardStrip"));
    m_strip->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    m_row->setContentsMargins(0, 0, 0, 8);
    m_row->setSpacing(columnGap);
    // This stretch stays the last item of the row: it takes the spare width so the columns keep to
    // the left, and the trailing control is placed by counting back from it.
    m_row->addStretch(1);
    setWidget(m_strip);
}

BoardView::~BoardView() = default;

void BoardView::setCardsDraggable(bool draggable)
{
    m_cardsDraggable = draggable;
    for (BoardColumnPanel* shown : std::as_const(m_panels))
        shown->cardList()->setCardsDraggable(draggable);
}

void BoardView::setEmptyColumnText(const QString& text)
{
    m_emptyColumnText = text;
    for (BoardColumnPanel* shown : std::as_const(m_panels))
        shown->cardList()->setEmptyText(text);
}

void BoardView::setDropColumnText(const QString& text)
{
    m_dropColumnText = text;
    for (BoardColumnPanel* shown : std::as_const(m_panels))
        shown->cardList()->setDropText(text);
}

void BoardView::setHoverTint(bool tint)
{
    m_hoverTint = tint;
    for (BoardColumnPanel* shown : std::as_const(m_panels))
        shown->setHoverTint(tint);
}

void BoardView::setColumnWidth(int width)
{
    // On a compact window the value is kept but changes nothing on screen until the window grows.
    m_columnWidth = width;
    applyColumnWidth();
}

// Takes effect at the next setColumns; headers already shown stay. With no factory set, columns
// get no header.
void BoardView::setHeaderFactory(HeaderFactory factory) { m_headerFactory = std::move(factory); }

QList<BoardColumnPanel*> BoardView::panels() const
{
    QList<BoardColumnPanel*> shown;
    // Walks the columns rather than the hash, whose order is arbitrary.
    for (const BoardColumnData& column : m_columns) {
        if (BoardColumnPanel* found = m_panels.value(column.id()))
            shown.append(found);
    }
    return shown;
}

BoardColumnPanel* BoardView::panel(const QString& columnId) const { return m_panels.value(columnId); }

BoardCardList* BoardView::cardList(const QString& columnId) const
{
    BoardColumnPanel* found = m_panels.value(columnId);
    return found ? found->cardList() : nullptr;
}

int BoardView::currentColumnWidth() const
{
    if (!AppBreakpoints::isCompact(this))
        return m_columnWidth;
    const QWidget* top = window();
    // The fraction is cut off: a compact window 390 wide gives 331.5, so a column of 331.
    return int((top ? top->width() : width()) * 0.85);
}

void BoardView::setColumns(QList<BoardColumnData> columns)
{
    m_columns = std::move(columns);
    // Panels move from m_panels to here as their columns are met, so what is left in m_panels
    // after the loop belongs to columns that are gone.
    QHash<QString, BoardColumnPanel*> kept;
    const int width = currentColumnWidth();
    for (int index = 0; index < m_columns.size(); ++index) {
        const BoardColumnData& column = m_columns.at(index);
        BoardColumnPanel* shown = panelFor(column.id());
        // Before it shows: showing lays the row out at once, and a column not yet at its width would measure
        // its cards at widths it never keeps.
        shown->setFixedWidth(width);
        m_panels.remove(column.id());
        kept.insert(column.id(), shown);
        // The factory runs while m_panels is partly emptied: panel() and cardList() do not find
        // the columns already handled, so it should not ask the board for them.
        QWidget* header = m_headerFactory ? m_headerFactory(column, index) : nullptr;
        shown->setColumn(column, header);
        // A reload can come in the middle of a drag. The board's own setDraggingCardId ignores an
        // unchanged id, so a new panel would not hear of it otherwise.
        shown->cardList()->setDraggingCardId(m_draggingId);
        // Taking the panel out and putting it back at its index sorts the row in place: from A, B
        // to B, A, the first turn moves B to the front and the second leaves A after it.
        m_row->removeWidget(shown);
        m_row->insertWidget(index, shown);
        // Now rather than on the layout's next turn: the board is read (and painted) right after a reload.
        shown->show();
    }
    // Columns of another pipe, or deleted ones, leave with their lists.
    for (BoardColumnPanel* gone : std::as_const(m_panels)) {
        m_row->removeWidget(gone);
        gone->hide();
        gone->deleteLater();
    }
    m_panels = kept;
    applyColumnWidth();
    // Has to come last: it looks panels up in the new m_panels and needs the headers just made.
    keepTabOrderByColumns();
}

// Column by column, each head before its cards, then the trailing part: heads made again on every read, and
// columns added, would otherwise take Tab after everything made before them.
void BoardView::keepTabOrderByColumns()
{
    QList<QWidget*> stops;
    for (const BoardColumnData& column : std::as_const(m_columns)) {
        if (const BoardColumnPanel* panel = m_panels.value(column.id()))
            stops.append(panel->tabStops());
    }
    if (m_trailing) {
        // The control itself comes first, then the widgets inside it, as it may be a lone button
        // or a container.
        QList<QWidget*> parts { m_trailing };
        parts.append(m_trailing->findChildren<QWidget*>());
        for (QWidget* part : std::as_const(parts)) {
            if ((part->focusPolicy() & Qt::TabFocus) && !part->isWindow())
                stops.append(part);
        }
    }
    if (stops.isEmpty())
        return;
    chainTabOrder(stops);
    keepTabStopsInPlace(this);
}

BoardColumnPanel* BoardView::panelFor(const QString& columnId)
{
    if (BoardColumnPanel* existing = m_panels.value(columnId))
        return existing;
    // The new panel is not entered in m_panels here; setColumns does that through its kept hash.
    auto* created = new BoardColumnPanel(m_painter.get(), m_strip);
    created->cardList()->setCardsDraggable(m_cardsDraggable);
    created->cardList()->setEmptyText(m_emptyColumnText);
    created->cardList()->setDropText(m_dropColumnText);
    created->setHoverTint(m_hoverTint);
    // Connected once, at creation. Doing it for reused panels too would emit their signals several
    // times over.
    connectPanel(created);
    return created;
}

void BoardView::connectPanel(BoardColumnPanel* panel)
{
    BoardCardList* list = panel->cardList();
    connect(list, &BoardCardList::cardActivated, this, [this, panel](const QJsonObject& card, const QString& part) {
        emit cardActivated(card, panel->column().id(), part);
    });
    connect(list, &BoardCardList::dragStarted, this, [this](const QString& cardId, QDrag* drag) {
        // Two events can end a drag, dragFinished and the QDrag's destruction. Whichever comes
        // second finds the id already empty and changes nothing.
        setDraggingCardId(cardId);
        // A drag whose list went away (the board reloaded under it) ends with its QDrag.
        connect(drag, &QObject::destroyed, this, [this] { setDraggingCardId({}); });
    });
    connect(list, &BoardCardList::dragFinished, this, [this] { setDraggingCardId({}); });
    connect(list, &BoardCardList::cardDropped, this, [this, panel](const QString& cardId, const QString& before) {
        // An empty id means that no card follows the drop point; it becomes nullopt, the same as a
        // drop at the end of the column.
        drop(panel->column().id(), cardId, before.isEmpty() ? std::nullopt : std::optional<QString>(before));
    });
    connect(panel, &BoardColumnPanel::cardDroppedAtEnd, this,
        [this, panel](const QString& cardId) { drop(panel->column().id(), cardId, std::nullopt); });
}

void BoardView::drop(const QString& columnId, const QString& cardId, const std::optional<QString>& beforeCardId)
{
    const auto target = std::find_if(m_columns.cbegin(), m_columns.cend(),
        [&columnId](const BoardColumnData& column) { return column.id() == columnId; });
    // The column may have left the board since the card was picked up; the drop is then ignored.
    if (target == m_columns.cend())
        return;
    std::optional<QJsonObject> card;
    // The card can come from any column, so all are searched. If an id is shown more than once,
    // the last one found is taken. A card shown nowhere on this board ends the drop without a
    // signal.
    for (const BoardColumnData& column : std::as_const(m_columns)) {
        for (const QJsonObject& shown : column.shownCards) {
            if (jsonIdAsString(shown.value(u"id")) == cardId)
                card = shown;
        }
    }
    if (!card)
        return;
    // Worked out now and carried by value with a copy of the card, so a reload before the timer
    // fires cannot alter what is reported. The timer is tied to this view and does not fire once
    // the view is destroyed.
    const int position = boardStoredDropPosition(target->storedCardIds, cardId, beforeCardId);
    // After the drag's own event loop has returned: the screen's move redraws the lists it came from.
    QTimer::singleShot(
        0, this, [this, moved = *card, columnId, position] { emit cardDropped(moved, columnId, position); });
}

void BoardView::setDraggingCardId(const QString& cardId)
{
    if (cardId == m_draggingId)
        return;
    m_draggingId = cardId;
    for (BoardColumnPanel* shown : std::as_const(m_panels))
        shown->cardList()->setDraggingCardId(cardId);
    // Emitted after the member and the lists are updated, so a listener that reads the board sees
    // the new state.
    emit draggingChanged(cardId);
}

void BoardView::setTrailing(QWidget* trailing)
{
    if (m_trailing)
        m_trailing->deleteLater();
    m_trailing = trailing;
    // A null argument just removes the present control.
    if (!trailing)
        return;
    trailing->setParent(m_strip);
    // Before the closing stretch, after the columns.
    m_row->insertWidget(m_row->count() - 1, trailing, 0, Qt::AlignTop);
    keepTabOrderByColumns();
}

void BoardView::applyColumnWidth()
{
    // Measured afresh on each call, since the result depends on the window and not on the board
    // alone.
    const int width = currentColumnWidth();
    for (BoardColumnPanel* shown : std::as_const(m_panels))
        shown->setFixedWidth(width);
    if (m_trailing) {
        // Seats the control again just before the stretch: with two columns the row has four
        // items, three once it is out, and it goes back in at index 2.
        m_row->removeWidget(m_trailing);
        m_row->insertWidget(m_row->count() - 1, m_trailing, 0, Qt::AlignTop);
    }
}

void BoardView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A resize may cross the compact limit or change the window width the columns are a share of.
    applyColumnWidth();
}

} // namespace oravela

#include "moc_board_view.cpp"
