#pragma once

#include "core/utils/board_order.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <functional>
#include <memory>

class QHBoxLayout;

namespace oravela {

class BoardCardList;
class BoardCardPainter;
class BoardColumnPanel;

// The kit's board: columns of cards side by side in a strip that scrolls sideways, each column a panel
// with the screen's header over a list of cards drawn by the screen's painter (no widget per card). The
// screen gives the columns as it shows them (filtered, sorted) together with each column's stored order;
// a card dropped anywhere is answered with its place in the stored order of the column it landed in,
// never with the place it was seen at. Moving the card and telling the service stay the screen's
// (core/utils/board_order.h and board_move_gate.h have the rules for that).
class BoardView : public QScrollArea
{
    Q_OBJECT

public:
    using HeaderFactory = std::function<QWidget*(const BoardColumnData& column, int index)>;

    static constexpr int columnWidth = 300;
    static constexpr int columnGap = 16;

    explicit BoardView(std::shared_ptr<const BoardCardPainter> painter, QWidget* parent = nullptr);
    ~BoardView() override;

    // How each column's header is made; it is made again on every setColumns.
    void setHeaderFactory(HeaderFactory factory);
    void setColumns(QList<BoardColumnData> columns);
    // Whether cards can be dragged (true unless told); without, they move only through the screen's own controls.
    void setCardsDraggable(bool draggable);
    // What a column without cards says (nothing unless told).
    void setEmptyColumnText(const QString& text);
    // What an empty column says while a dragged card hovers it (its empty text unless told).
    void setDropColumnText(const QString& text);
    // Columns under a held card take their colour's tint rather than the primary edge.
    void setHoverTint(bool tint);
    // A column's width on a window that is not compact (`columnWidth` unless told).
    void setColumnWidth(int width);
    // A control after the last column (ownership taken), aligned to the top.
    void setTrailing(QWidget* trailing);

    const QList<BoardColumnData>& columns() const { return m_columns; }
    QList<BoardColumnPanel*> panels() const;
    BoardColumnPanel* panel(const QString& columnId) const;
    BoardCardList* cardList(const QString& columnId) const;
    const BoardCardPainter& painter() const { return *m_painter; }

    // The card being dragged (empty: none). A drag started on a card sets it; a screen may set it too.
    void setDraggingCardId(const QString& cardId);
    const QString& draggingCardId() const { return m_draggingId; }
    // The width of a column for the current window (85 % of a compact window).
    int currentColumnWidth() const;

Q_SIGNALS:
    void cardActivated(const QJsonObject& card, const QString& columnId, const QString& part);
    // A card let go in the column `toColumnId`, at `storedPosition` of that column's stored order counted
    // without the card itself. Told after the drag has ended.
    void cardDropped(const QJsonObject& card, const QString& toColumnId, int storedPosition);
    void draggingChanged(const QString& cardId);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BoardColumnPanel* panelFor(const QString& columnId);
    void connectPanel(BoardColumnPanel* panel);
    void drop(const QString& columnId, const QString& cardId, const std::optional<QString>& beforeCardId);
    void applyColumnWidth();
    void keepTabOrderByColumns();

    std::shared_ptr<const BoardCardPainter> m_painter;
    HeaderFactory m_headerFactory;
    QWidget* m_strip;
    QHBoxLayout* m_row;
    QList<BoardColumnData> m_columns;
    QHash<QString, BoardColumnPanel*> m_panels;
    QPointer<QWidget> m_trailing;
    QString m_draggingId;
    bool m_cardsDraggable = true;
    int m_columnWidth = columnWidth;
    QString m_emptyColumnText;
    QString m_dropColumnText;
    bool m_hoverTint = false;
};

} // namespace oravela
