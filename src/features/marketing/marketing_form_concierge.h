#pragma once

// What other features read of a marketing form's follow-up settings (the patient record's forms panel
// sends a form through the concierge when the map's `enabled` is true).
#include "features/marketing/models/marketing_concierge.h"
