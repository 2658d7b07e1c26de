#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// Reading the service's final-stretch rows of a treatment plan.
class PlanFinalStretch
{
public:
    static QString status(const QJsonObject& row);
    static std::optional<QString> when(const QJsonObject& row, const ClinicClock& clock);
    static bool isLast(const QJsonObject& row);
    static QString dayKey(const QDate& date);
    static JsonList nearestPerActivity(const JsonList& rows);
    // `now` is clinic wall-clock time.
    static bool shouldPop(const JsonList& rows, const std::optional<QString>& storedDayKey, const QDateTime& now,
        const ClinicClock& clock);
};

} // namespace oravela
