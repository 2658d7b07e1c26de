#pragma once

// The fiscal records other features read: FiscalStatus, whether the clinic can issue now and what it lacks
// (its reading throws FiscalRecordError for a map it cannot read).
#include "features/fiscal/models/fiscal_json.h"
#include "features/fiscal/models/fiscal_status.h"
