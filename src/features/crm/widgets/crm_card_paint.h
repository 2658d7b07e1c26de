#pragma once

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
// A tool icon of a card, on a soft circle under the mouse.
void paintCrmCardTool(QPainter& painter, const QRect& tool, const QString& icon, bool hovered, int iconSize);

} // namespace oravela
