#pragma once

#include <QFont>
#include <QRect>
#include <QString>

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

} // namespace oravela
