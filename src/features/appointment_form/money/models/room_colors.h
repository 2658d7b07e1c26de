#pragma once

#include "core/json/json_read.h"

#include <QColor>
#include <QHash>
#include <QString>

namespace oravela {

// Room name → the colour its record carries; rooms without a readable colour are left out.
QHash<QString, QColor> roomColorsByName(const JsonList& roomObjects);

} // namespace oravela
