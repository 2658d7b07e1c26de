#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// The items of one status (all of them without a filter), in the service's order.
JsonList filterRoadmapItems(const JsonList& items, const std::optional<QString>& status);
BadgeTone roadmapStatusTone(const QString& status);
// "Sem votos" below one vote, else "<n> votos".
QString roadmapVotesText(const QJsonObject& item);
// The list with the first item of the answer's id replaced by the answer; unchanged when none has it.
JsonList replaceRoadmapItem(JsonList items, const QJsonObject& answered);

} // namespace oravela
