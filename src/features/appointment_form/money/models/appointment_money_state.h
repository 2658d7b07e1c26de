#pragma once

#include "features/appointment_form/money/models/additional_service.h"
#include "features/appointment_form/money/models/supply_composition.h"

#include <QJsonObject>
#include <QList>

#include <optional>

namespace oravela {

// What the form's further activities and supplies hold for its payload.
struct AppointmentMoneyState
{
    QList<AdditionalService> additional {};
    int nextKey = 0;
    SupplyComposition main {};
    bool applyCompositionToRecurrence = false;

    AdditionalService& addRow();
    void removeRow(int key);
    AdditionalService* row(int key);
};

// Adds the further activities and the adjusted supplies to a payload built from the main fields (its
// "service", "professional_name", "professional_user_id", "room" and times are read). A new appointment
// gets them in its service lists; an edited one gets a second payload for the further activities.
void insertAppointmentMoneyKeys(
    QJsonObject& payload, const AppointmentMoneyState& state, const std::optional<QJsonObject>& editing);

} // namespace oravela
