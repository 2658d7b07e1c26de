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

// The catalogues of the reference data as every form receives them; the rooms offered are the active ones
// and those named by `appointments`, inactive rooms left out.
AppointmentFormInputs appointmentFormInputsFrom(const AgendaReferenceData& data, const JsonList& appointments = {});
// The same, with the reference data loaded again first when its members or procedures are missing (the
// agenda may not hold them yet); never fails.
QCoro::Task<AppointmentFormInputs> appointmentFormInputsFor(AgendaReferenceData data, JsonList appointments);
// For a form opened away from the agenda; never fails.
QCoro::Task<AppointmentFormInputs> loadAppointmentFormInputs();

} // namespace oravela
