#pragma once

#include "core/json/json_read.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What one pane of the twin-day view shows; nullopt means all.
struct AgendaPaneChoice
{
    std::optional<QString> professional;
    std::optional<QString> room;
    bool operator==(const AgendaPaneChoice&) const = default;
};

// Names with appointments first, each part in the order given.
QStringList openingProfessionals(const QStringList& names, const JsonList& appointments);
JsonList appointmentsForPane(const JsonList& appointments, const AgendaPaneChoice& choice, const JsonList& members);
JsonList blocksForPane(const JsonList& blocks, const AgendaPaneChoice& choice);

} // namespace oravela
