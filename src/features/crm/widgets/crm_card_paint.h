#pragma once

#include "core/widgets/board/board_card_painter.h"

#include <QFont>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>

class QColor;
class QPainter;

namespace oravela {

// What the CRM boards' cards draw alike: their small and strong texts, an icon centred in a box and the
// "Registrar ligação" button.
QFont crmCardSmallFont(const QFont& font);
QFont crmCardStrongFont(const QFont& font);
void paintCrmCardIcon(QPainter& painter, const QRect& rect, const QString& icon, const QColor& color, int size);
// The width of the call button at `left`, kept within `room`.
int crmCallButtonWidth(const QFont& font, int room);
void paintCrmCallButton(QPainter& painter, const QRect& button, const QFont& font, bool hovered);
// Tag pills from `top` within `left`..`left + width`, wrapping onto further rows; gives the bottom of the last row.
int layoutCrmCardTags(
    const QFont& font, const QStringList& tags, int left, int width, int top, QList<QPair<QRect, QString>>& out);
// The card's rounded surface, edged in the accent while focused; the painter is then moved to its top left.
void paintCrmCardFrame(QPainter& painter, const QRect& rect, bool focused);
// The card's title in its strong font, cut to its place.
void paintCrmCardTitle(QPainter& painter, const QRect& place, const QString& title, const QFont& strong);
// A tool icon of a card, on a soft circle under the mouse.
void paintCrmCardTool(QPainter& painter, const QRect& tool, const QString& icon, bool hovered, int iconSize);

// A part of a card a click can hit, by the name the board acts on; a part not drawn has an empty place.
struct CrmCardPart
{
    QString name;
    QRect rect;
};
// The first of the parts under `point`; none (the card itself) when no part is.
QString crmCardPartAt(const QList<CrmCardPart>& parts, QPoint point);
// Where the first drawn part of that name stands; an empty place when none is drawn.
QRect crmCardPartRect(const QList<CrmCardPart>& parts, const QString& name);

// The parts of a card holding a lead that only its painting offers, by the card's own names.
struct CrmLeadCardParts
{
    QString call;
    QString suggest;
    QString interactions;
    QString conversation;
};
// Those parts as the keyboard's menu lists them: the call, the AI and history tools and, when the card draws
// it, the conversation.
QList<BoardCardMenuEntry> crmLeadPartEntries(const CrmLeadCardParts& parts, bool withConversation);

} // namespace oravela
