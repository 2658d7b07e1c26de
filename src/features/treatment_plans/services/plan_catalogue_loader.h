#pragma once

#include "features/treatment_plans/models/plan_catalogues.h"

#include <QStringList>
#include <qcoro/qcorotask.h>

#include <utility>

namespace oravela {

// The editor's five catalogues, asked for together and collected in order. Nothing here fails: a catalogue
// that could not be loaded is empty and the editor works without it. A template loads no fiscal issuers.
QCoro::Task<PlanCatalogues> loadPlanCatalogues(bool isTemplate);
// Stock products and category names. When only the categories fail, the names are the products' own
// categories, sorted; when the products fail, both are empty.
QCoro::Task<std::pair<JsonList, QStringList>> loadPlanStock();
// The clinic's invoice issuers (maps of the "emissores" list); throws what the call throws.
QCoro::Task<JsonList> loadPlanFiscalIssuers();

} // namespace oravela
