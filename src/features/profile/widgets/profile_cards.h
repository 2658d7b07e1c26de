#pragma once

#include "features/profile/widgets/certificate_delegation_card.h"
#include "features/profile/widgets/google_calendar_card.h"
#include "features/profile/widgets/sncr_card.h"
