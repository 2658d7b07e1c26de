/*
 * Builds a lookup from room name to colour out of the room records; when records share a name, the
 * last one with a readable colour wins.
 */
#include "features/appointment_form/money/models/room_colors.h"

#include "core/utils/color_text.h"

#include <QJsonObject>

namespace oravela {

QHash<QString, QColor> roomColorsByName(const JsonList& roomObjects)
{
    QHash<QString, QColor> colors;
    for (const QJsonObject& record : roomObjects)
        if (const std::optional<QColor> color = tryParseHexColor(readText(record, u"color")))
            colors.insert(readText(record, u"name"), *color);
    return colors;
}

} // namespace oravela
