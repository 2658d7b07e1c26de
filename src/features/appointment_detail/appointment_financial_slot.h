#pragma once

#include "core/state/provider.h"

#include <QString>

#include <functional>

class QWidget;

namespace oravela {

// The patient's money in the detail's "Financeiro" tab, made by the module that keeps it (its appointment
// view). Filled by the program at start-up; empty, the tab is not offered.
struct AppointmentFinancialSlot
{
    std::function<QWidget*(const QString& patientId, QWidget* parent)> create;
};

extern const Provider<AppointmentFinancialSlot> appointmentFinancialSlotProvider;

} // namespace oravela
