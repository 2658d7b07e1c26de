#pragma once

#include "core/state/provider.h"

#include <QJsonObject>

#include <functional>

class QWidget;

namespace oravela {

// The insurance block of the detail's facts, made by the module that bills insurers; `show` is given each
// appointment the detail shows (another one of the patient's, a fresher copy).
struct AppointmentInsuranceBlock
{
    QWidget* widget = nullptr;
    std::function<void(const QJsonObject& appointment)> show;
};

// Filled by the program at start-up; empty, the detail shows the insurer's name alone.
struct AppointmentInsuranceSlot
{
    std::function<AppointmentInsuranceBlock()> create;
};

extern const Provider<AppointmentInsuranceSlot> appointmentInsuranceSlotProvider;

} // namespace oravela
