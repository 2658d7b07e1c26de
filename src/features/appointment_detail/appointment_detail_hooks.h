#pragma once

#include "core/state/provider.h"

#include <functional>

class QWidget;

namespace oravela {

// Screens of other modules the agenda's dialogs open; the program fills them at start-up. An empty one
// hides its entry.
struct AppointmentDetailHooks
{
    // The clinic's rooms as the content of a manage dialog ("Gerenciar salas" of the block dialog).
    std::function<QWidget*()> roomsManageContent {};
};

extern const Provider<AppointmentDetailHooks> appointmentDetailHooksProvider;

} // namespace oravela
