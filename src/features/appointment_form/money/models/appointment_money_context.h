#pragma once

#include "core/json/json_read.h"

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oravela {

// What the further activities, supplies and the financial tab read from the appointment form.
struct AppointmentMoneyContext
{
    JsonList procedures {};
    // The category tree the further activities are filtered by.
    JsonList categories {};
    JsonList members {};
    QStringList rooms {};
    // Room name → the colour of its record (rooms without one are absent).
    QHash<QString, QColor> roomColors {};
    // The registered room a professional (name, user id) usually works in, if any.
    std::function<std::optional<QString>(const QString&, const std::optional<QString>&)> usualRoom {};
    std::function<QString()> mainProfessional {};
    std::function<std::optional<QString>()> mainRoom {};
    std::function<QString()> mainService {};
    std::function<std::optional<QString>()> mainProcedureId {};
    std::function<std::optional<QString>()> planId {};
    // The title of the linked plan, once the plan tab knows it.
    std::function<std::optional<QString>()> planTitle {};
    // The edited appointment; none for a new one.
    std::optional<QJsonObject> editing {};
    std::function<bool()> repeats {};
    // Some plan of the patient still has sessions to book.
    std::function<bool()> hasPendingPlanSession {};
    // Minutes of an activity that declares none (the agenda's slot, as for the main activity).
    int defaultMinutes = 30;
};

} // namespace oravela
