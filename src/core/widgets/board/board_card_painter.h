#pragma once

#include <QIcon>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

class QFont;
class QPainter;

namespace oravela {

// How a card is drawn at this moment.
struct BoardCardPaintState
{
    // The mouse over the card, in the card's own coordinates (its top left is 0, 0).
    std::optional<QPoint> mouse;
    bool focused = false;
    // The card lifted by a drag: the board draws it faded.
    bool dragged = false;
    // Painted on an opaque image of the column's surface colour (the board's own image of a card at rest):
    // what lies outside the card's rounded shape may be painted in that colour.
    bool onSurface = false;
};

// One entry of a card's context menu: the part it runs and its text.
struct BoardCardMenuEntry
{
    QString part;
    QString label;
    // A divider above the entry (a destructive one set apart from the rest).
    bool dividerBefore = false;
    // Shown beside the label when set (a brand's mark).
    QIcon icon;
};

// What a board knows of the look of its cards: each module paints its own (a task, a lead, a conversation)
// into the rectangle the board gives it, so a board of thousands of cards makes no widget per card.
// A card's parts (its buttons, a link) are named by the painter; the board reports which one a click hit,
// the empty name standing for the card itself.
class BoardCardPainter
{
public:
    BoardCardPainter() = default;
    virtual ~BoardCardPainter() = default;
    BoardCardPainter(const BoardCardPainter&) = delete;
    BoardCardPainter& operator=(const BoardCardPainter&) = delete;

    // The card's height at this width; called for each card as it comes into view (and again at a new width),
    // so it must be cheap.
    virtual int cardHeight(const QJsonObject& card, int width, const QFont& font) const = 0;
    // Paints the card into `rect` (painter state is restored by the board).
    virtual void paintCard(QPainter& painter, const QRect& rect, const QJsonObject& card,
        const BoardCardPaintState& state, const QFont& font) const = 0;
    // The part under `point` (card coordinates) of a card of this size; empty for the card itself.
    virtual QString partAt(const QJsonObject& card, const QSize& size, QPoint point, const QFont& font) const;
    // Where a part lies on a card of this size (card coordinates); empty when the card has no such part. A
    // screen anchors the menu a part opens to it.
    virtual QRect partRect(const QJsonObject& card, const QSize& size, const QString& part, const QFont& font) const;
    // The tooltip of a part.
    virtual QString toolTipOf(const QJsonObject& card, const QString& part) const;
    // The card's actions for its context menu (the keyboard's way to them), in order.
    virtual QList<BoardCardMenuEntry> menuEntries(const QJsonObject& card) const;
    // What the card offers only as painted parts (its buttons, a link), listed first in the menu the keyboard
    // opens, which is the keyboard's only way to them; none by default.
    virtual QList<BoardCardMenuEntry> partEntries(const QJsonObject& card) const;
    // The card in words (screen readers, the list's display text): its "title", else its "name".
    virtual QString cardTitle(const QJsonObject& card) const;
};

} // namespace oravela
