#pragma once

#include "core/state/provider.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace oravela {

struct AppointmentPrescriptionsInputs
{
    QString patientId;
    // The actions on each prescription ("medical_records.prescriptions" update); without them a row only
    // copies its text.
    bool canManage = false;
    // The patient's full name once loaded, for previews and file names.
    std::optional<QString> patientName;
};

// The patient's prescriptions in the detail's "Receitas" tab, made by the module that keeps them. Filled by
// the program at start-up; empty, the tab says there is no access.
struct AppointmentPrescriptionsSlot
{
    std::function<QWidget*(const AppointmentPrescriptionsInputs& inputs, QWidget* parent)> create;
};

extern const Provider<AppointmentPrescriptionsSlot> appointmentPrescriptionsSlotProvider;

} // namespace oravela
