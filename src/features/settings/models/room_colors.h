#pragma once

#include <QColor>
#include <QList>
#include <QString>

namespace oravela {

// The colours offered for rooms, in swatch order.
const QList<QColor>& roomPalette();

// The colour a room is drawn in at `position` of a shown list: its own colour text (read by
// tryParseHexColor), else the palette's by position.
QColor roomColorAt(const QString& text, int position);

} // namespace oravela
