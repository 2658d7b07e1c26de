#pragma once

#include <QCache>
#include <QHash>
#include <QJsonObject>
#include <QPixmap>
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
    // An empty column saying its empty text.
    static constexpr int endZoneEmptyText = 56;

    BoardCardDelegate(const BoardCardPainter* painter, BoardCardList* list);

    // The card's own rectangle inside its row.
    static QRect cardRect(const QRect& row);
    // The width cards are laid out at in the list.
    int cardWidth() const;
    // Forgets the measured heights.
    void clearHeights();
    // The list is about to show other cards: what was measured by row no longer holds (by card it still does).
    void forgetRows();
    // Whether the row's card was measured for the current width; the others are laid out on a guess.
    bool isMeasured(int row) const;
    // Measures the row's card (a row), answering its height with the gaps, as laid out once measured.
    int measure(int row) const;
    // Forgets the cards painted (an image of the service arrived, the theme changed).
    void clearPainted() { m_painted.clear(); }

    // What an empty column's end zone says: its drop text while a dragged card hovers it, else its empty text.
    QString endZoneText() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    // A card as it was last painted at rest (no mouse, no focus, not lifted), drawn again while nothing of it
    // changed: a board repaints many cards for every scroll and reload.
    struct PaintedCard
    {
        QJsonObject card;
        QSize size;
        qreal ratio = 1;
        QRgb surface = 0;
        QRgb ink = 0;
        QPixmap image;
    };

    int endZoneHeight() const;
    // Drops what was measured when the list's width changed.
    void keepWidth() const;
    // The height (with the gaps) of a row not measured yet: the first card's, the same for every row so that
    // the rows above a place keep it while others are measured.
    int guessedHeight() const;
    bool showsEmptyText() const;
    void paintEndZone(QPainter& painter, const QRect& row) const;
    void paintAtRest(
        QPainter& painter, const QRect& rect, const QJsonObject& card, const QString& cardId, const QFont& font) const;

    const BoardCardPainter* m_painter;
    BoardCardList* m_list;
    // Card heights by card id at the width they were measured for, with the card they were measured of: a
    // reload gives the same cards again, and only those that changed are measured again.
    struct MeasuredCard
    {
        QJsonObject card;
        int height = 0;
    };
    mutable QHash<QString, MeasuredCard> m_heights;
    // The rows of the cards shown measured at that width (0: not yet), and the guess of the others.
    mutable QList<int> m_rowHeights;
    mutable int m_guess = 0;
    mutable int m_measuredWidth = -1;
    // About 24 MB of card images, the cards of a few screens.
    mutable QCache<QString, PaintedCard> m_painted { 24 * 1024 * 1024 };
};

} // namespace oravela
