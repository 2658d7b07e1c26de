#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

struct AgendaReferenceData;

// What the caller knows when it opens the appointment form.
struct AppointmentFormInputs
{
    JsonList members {};
    JsonList procedures {};
    JsonList roomObjects {};
    QStringList rooms {};
    JsonList procedureCategories {};
    QStringList extraProfessionalNames {};
    QHash<QString, QString> defaultRoomByProfessional {};
    JsonList unavailableProfessionals {};
    std::optional<QDate> initialDate {};
    std::optional<QString> initialTime {};
    std::optional<QString> initialProfessionalName {};
    std::optional<QString> initialRoom {};
    std::optional<QJsonObject> initialPatient {};
    std::optional<QString> initialPlanId {};
    std::optional<QString> initialPlanItemId {};
    std::optional<QJsonObject> appointment {};
    int defaultDurationMinutes = 30;
};

// The catalogues of the agenda's reference data, as a new booking's form receives them.
AppointmentFormInputs appointmentFormInputsFrom(const AgendaReferenceData& data);
// Loads the agenda's reference data for a form opened away from the agenda; never fails.
QCoro::Task<AppointmentFormInputs> loadAppointmentFormInputs();

} // namespace oravela
