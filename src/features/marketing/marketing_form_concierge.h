#pragma once

// The one reader of a marketing form's follow-up settings for other features too: the patient record's
// forms panel asks it whether the concierge dispatches a form.
#include "features/marketing/models/marketing_concierge.h"
