#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>

#include <utility>

namespace oravela {

// The insurers a list of guides names, as (id, name), merged into `names`: a known id takes the name its
// last run of guides gives (the run's first guide), a new one is added in the order it first appears.
// Guides without an insurer id are passed over.
void mergeTissInsurerNames(QList<std::pair<QString, QString>>& names, const JsonList& guides);

} // namespace oravela
