#pragma once

#include "features/clinical_history/models/procedure_catalog.h"

#include <functional>

class QObject;

namespace oravela {

// Asks the service for the procedure catalogue; `apply` runs only while `owner` lives. A failure keeps
// what the caller held: the catalogue only refines filters.
void loadProcedureCatalog(QObject* owner, std::function<void(ProcedureCatalog)> apply);

} // namespace oravela
