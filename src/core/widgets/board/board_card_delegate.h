#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace oravela {

class BoardCardList;
class BoardCardPainter;

// Paints the rows of a board column: each card through the module's painter, with a gap around it and,
// while a dragged card hovers over it, a bar above it where the card would land; the last row is the end
// zone, which grows while a card is dragged so that a column always offers somewhere to drop.
class BoardCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Space above and below each card; the drop bar is drawn in the space above.
    static constexpr int cardGap = 4;
    static constexpr int dropBarHeight = 3;
    // End zone heights: nothing dragged, dragging over a column with cards, over an empty one, hovered.
    static constexpr int endZoneIdle = 8;
    static constexpr int endZoneDragging = 24;
    static constexpr int endZoneDraggingEmpty = 80;
    static constexpr int endZoneHovered = 56;

    BoardCardDelegate(const BoardCardPainter* painter, BoardCardList* list);

    // The card's own rectangle inside its row.
    static QRect cardRect(const QRect& row);
    // The width cards are laid out at in the list.
    int cardWidth() const;
    // Forgets the measured heights (new cards, new width).
    void clearHeights() { m_heights.clear(); }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    int endZoneHeight() const;
    void paintEndZone(QPainter& painter, const QRect& row) const;

    const BoardCardPainter* m_painter;
    BoardCardList* m_list;
    // Card heights by row at the width they were measured for.
    mutable QHash<int, int> m_heights;
    mutable int m_measuredWidth = -1;
};

} // namespace oravela
