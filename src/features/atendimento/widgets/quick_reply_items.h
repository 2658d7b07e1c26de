#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>

namespace oravela {

// One ready message as the picker offers it: `title`, `body`, `category` (the category's label, null when the
// template has none), `stored_file_id` and `media_caption`.
QJsonObject quickReplyItem(const QJsonObject& templateRecord);
JsonList quickReplyItems(const JsonList& templates);

} // namespace oravela
