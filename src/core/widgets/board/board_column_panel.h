#pragma once

#include "core/utils/board_order.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class BoardCardList;
class BoardCardPainter;

// One column of the board: its header (the screen's) over its list of cards. The whole panel takes
// dragged cards: one let go on the header or the margins goes to the end of the column, and the border
// turns to the primary colour (or the column takes its tint) while a card hovers there.
class BoardColumnPanel : public QWidget
{
    Q_OBJECT

public:
    BoardColumnPanel(const BoardCardPainter* painter, QWidget* parent = nullptr);

    // The column and its header (ownership taken; the previous header goes).
    void setColumn(BoardColumnData column, QWidget* header);
    const BoardColumnData& column() const;
    BoardCardList* cardList() const { return m_list; }
    QWidget* header() const { return m_header; }
    // The column's Tab stops in the order they stand: its head's, then the cards.
    QList<QWidget*> tabStops() const;
    bool isDropHovered() const { return m_hovered; }
    // A card held over the column tints it with its head's colour (6 %) instead of edging it in the primary.
    void setHoverTint(bool tint);

Q_SIGNALS:
    // A card let go on the panel itself (not on its list): it goes to the end.
    void cardDroppedAtEnd(const QString& cardId);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    static constexpr int columnRadius = 8;

    void setHovered(bool hovered);

    QVBoxLayout* m_layout;
    QPointer<QWidget> m_header;
    BoardCardList* m_list;
    bool m_hovered = false;
    bool m_hoverTint = false;
};

} // namespace oravela
