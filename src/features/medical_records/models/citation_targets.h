#pragma once

#include "core/json/json_read.h"

#include <optional>

namespace oravela {

class ClinicClock;

// The tab a citation leads to, by its kind; none for the diary and unknown kinds.
std::optional<QString> citationTabLabel(const QString& kind);
// The first item of `items` whose id, read as trimmed text, is `id`.
std::optional<QJsonObject> citedItem(const JsonList& items, const QString& id);
// "Evolução dd/MM" for a loaded record, "Documento dd/MM" for a loaded document (its "recorded_at", else
// "created_at", on the clinic's clock); none otherwise.
std::optional<QString> citationLabel(const QString& kind, const QString& id, const JsonList& records,
    const JsonList& documents, const ClinicClock& clock);

} // namespace oravela
