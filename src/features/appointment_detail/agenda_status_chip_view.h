#pragma once

// An appointment's status as the agenda and the detail show it: the coloured pill that, changeable, opens the
// status menu, and the menu itself.
#include "features/appointment_detail/widgets/agenda_status_chip.h"
#include "features/appointment_detail/widgets/agenda_status_menu.h"
