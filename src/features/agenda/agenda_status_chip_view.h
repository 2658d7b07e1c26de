#pragma once

// The appointment status pill other features show: changeable, it opens the agenda's status menu.
#include "features/agenda/widgets/agenda_status_chip.h"
