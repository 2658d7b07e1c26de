#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The colours offered for rooms, in swatch order.
const QList<QColor>& roomPalette();

// A stored room colour: "#RRGGBB" or "RRGGBB" (only the first "#" is dropped); nullopt for anything else.
std::optional<QColor> parseRoomColor(const QString& text);
// The colour a room is drawn in at `position` of a shown list: its own, else the palette's by position.
QColor roomColorAt(const QString& text, int position);
// "#RRGGBB" in upper case.
QString roomColorToHex(const QColor& color);

} // namespace oravela
