#pragma once

// What other features show of a treatment plan's final stretch: the rules read from its rows and their
// list, as the agenda shows them.
#include "features/agenda/models/plan_final_stretch.h"
#include "features/agenda/widgets/plan_final_stretch_list.h"
