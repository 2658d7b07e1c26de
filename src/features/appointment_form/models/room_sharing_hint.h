#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// Where to raise a room's capacity, when another professional's booking in the same one-patient room is what
// takes the slot.
std::optional<QString> roomSharingHint(const std::optional<QString>& room, const QString& professionalName,
    const JsonList& conflicts, const JsonList& roomObjects);

} // namespace oravela
