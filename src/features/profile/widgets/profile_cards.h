#pragma once

#include "features/profile/widgets/certificate_delegation_card.h"
#include "features/profile/widgets/outside_link_cards.h"
