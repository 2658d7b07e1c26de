#pragma once

// The clinic's procedure catalogue for screens outside the open record that offer its categories and
// services (the record settings' procedure defaults), with the manage entry of its categories. The record's
// own tabs share one read of it per load.
#include "features/clinical_history/models/procedure_catalog.h"
#include "features/clinical_history/widgets/procedure_categories_manage.h"

#include <qcoro/qcorotask.h>

namespace oravela {

// Reads the catalogue; throws when the service cannot give it.
QCoro::Task<ProcedureCatalog> fetchProcedureCatalog();

} // namespace oravela
