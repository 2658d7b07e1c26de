#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>

#include <optional>

namespace oravela {

// What the service answers for an appointment's execution: its procedure, the materials it consumes and
// what the dialog shows around them. Every key is optional.
struct ExecutionComposition
{
    std::optional<QJsonObject> procedure;
    JsonList supplies;
    std::optional<QJsonObject> alreadyConsumedToday;
    JsonList dosageHistory;
    JsonList procedureHistory;
    JsonList triageTemplates;
    JsonList evolutionTemplates;
    bool planLinked = false;
    std::optional<QJsonObject> plan;
    bool compositionEdited = false;
    bool compositionEditedInPlan = false;
    std::optional<QJsonObject> draft;
    JsonList photos;
    QJsonValue dayTriage;
};

// Throws when `supplies`, `dosage_history` or a supply's lots hold something that is not a map: a
// composition read in part would execute with the wrong materials.
ExecutionComposition readExecutionComposition(const QJsonObject& reply);
// The map elements of a list, an empty list for anything else.
JsonList executionMapList(const QJsonValue& value);

} // namespace oravela
