#pragma once

#include "core/utils/board_order.h"

#include <QListView>
#include <QPointer>

#include <memory>
#include <optional>

class QDrag;

namespace oravela {

class BoardCardDelegate;
class BoardCardMeasure;
class BoardCardModel;
class BoardCardPainter;

// The cards of one board column: a list view whose rows the module's painter draws. A press and a move
// lift a card (its image follows the pointer, the card stays faded); a click reports the card and the part
// hit; Enter opens the current card and the menu key (or a right click) lists its actions. Dragged cards
// are taken here: over a card the drop lands before it, anywhere else at the end.
class BoardCardList : public QListView
{
    Q_OBJECT

public:
    // The width of a lifted card's image.
    static constexpr int dragImageWidth = 268;

    BoardCardList(const BoardCardPainter* painter, QWidget* parent = nullptr);
    ~BoardCardList() override;

    void setColumn(BoardColumnData column);
    const BoardColumnData& column() const { return m_column; }
    BoardCardModel* cardModel() const { return m_model; }
    const BoardCardPainter* painter() const { return m_painter; }
    // Whether a press and a move lift a card (boards moving cards only through their menus say no).
    void setCardsDraggable(bool draggable) { m_cardsDraggable = draggable; }
    // Said in muted text where a column without cards would show them (nothing unless told).
    void setEmptyText(const QString& text);
    const QString& emptyText() const { return m_emptyText; }
    // Said instead while a dragged card hovers an empty column (nothing unless told).
    void setDropText(const QString& text);
    const QString& dropText() const { return m_dropText; }

    // The card lifted anywhere on the board (empty when none); its own card is drawn faded.
    void setDraggingCardId(const QString& cardId);
    const QString& draggingCardId() const { return m_draggingId; }
    bool isDragging() const { return !m_draggingId.isEmpty(); }
    // The drop feedback while a card hovers here: the row of the card it would land before, or the end zone.
    std::optional<int> dropBeforeRow() const { return m_dropRow; }
    bool isEndZoneHovered() const { return m_endHovered; }
    // The mouse over a row, in that row's card coordinates.
    std::optional<QPoint> mouseOverCard(int row) const;

    // Where a card dropped at `position` (viewport coordinates) lands: before the id answered, or at the end
    // for the empty text.
    QString cardBeforeAt(QPoint position) const;
    // The rectangle of a shown card in viewport coordinates (invalid when the row is not a card).
    QRect cardRectAt(int row) const;

    // Cards are measured as they come into view; the others are laid out on a guess (a column of a
    // thousand cards shows a few dozen).
    void doItemsLayout() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    // Measures the cards in view on the next turn (one painted before it was measured).
    void measureCardsLater();

Q_SIGNALS:
    void cardActivated(const QJsonObject& card, const QString& part);
    // A card lifted from this list; the drag ends when `drag` is destroyed or finishedDrag is told.
    void dragStarted(const QString& cardId, QDrag* drag);
    void dragFinished();
    // A card dropped here, before `beforeCardId` (empty: at the end).
    void cardDropped(const QString& cardId, const QString& beforeCardId);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int cardRowAt(QPoint position) const;
    QString partAt(int row, QPoint position) const;
    void activate(int row, const QString& part);
    void showMenu(int row, QPoint globalPosition, bool fromKeyboard);
    void startCardDrag(int row, QPoint pressedAt);
    QPixmap dragImage(const QJsonObject& card, QPoint grabbedAt, int cardWidth, QPoint* hotSpot) const;
    void setDropFeedback(std::optional<int> row, bool endZone);
    void updateCursor(QPoint position);

    const BoardCardPainter* m_painter;
    BoardCardModel* m_model;
    BoardCardDelegate* m_delegate;
    BoardColumnData m_column;
    QString m_draggingId;
    std::optional<int> m_dropRow;
    bool m_endHovered = false;
    bool m_cardsDraggable = true;
    QString m_emptyText;
    QString m_dropText;
    std::optional<QPoint> m_mouse;
    // The press that may become a click or a drag.
    std::optional<int> m_pressedRow;
    QPoint m_pressedAt;
    std::unique_ptr<BoardCardMeasure> m_measure;
    bool m_measureQueued = false;
};

} // namespace oravela
