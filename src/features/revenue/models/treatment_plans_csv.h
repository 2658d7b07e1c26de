#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QString>

namespace oravela {

// The treatment plans an overview shows, as a ";"-separated sheet: a byte-order mark, one header line and one
// line per plan in the order given, joined by line feeds. Cells go through the program's one CSV cell rule,
// so a patient or plan name that starts like a formula is shown, never run.
QString buildTreatmentPlansCsv(const JsonList& plans);

// "planos-2025-03-10.csv", or "orcamentos-…" for budgets.
QString treatmentPlansCsvFileName(bool budgets, QDate today);

} // namespace oravela
