#pragma once

#include "core/json/json_read.h"

#include <QString>

namespace oravela {

// One choice of the vitals card: its key, its label and the list of the reply it shows.
struct VitalsChoice
{
    QString key;
    QString label;
    QString listKey;
};

const QList<VitalsChoice>& vitalsChoices();
// The choices offered for a reply: the curve with growth data, weight and pressure always, the others
// only when they hold readings.
QList<VitalsChoice> offeredVitalsChoices(const QJsonObject& reply);
// The list a choice shows; pressure for an unknown key or for the curve without growth data.
QString vitalsListKey(const QJsonObject& reply, const QString& choice);
bool vitalsAllEmpty(const QJsonObject& reply);

// `decimals` places in Brazilian style without grouping; unless `keepDecimals`, trailing zeros are dropped down
// to `minDecimals`.
QString vitalsNumber(double value, int decimals, bool keepDecimals, int minDecimals = 0);
QString weightSummary(const JsonList& readings);
QString pressureSummary(const JsonList& readings);
QString painSummary(const JsonList& readings);
QString hba1cSummary(const JsonList& readings);
QString labSummary(
    const JsonList& readings, const QString& unit, const QString& lead = QStringLiteral("Última"), int maxDecimals = 1);
QString bmiSummary(double weightKg, double heightM);
// The line for the chosen list, also when it is empty.
QString vitalsSummary(const QString& listKey, const JsonList& readings);

// A health value as a person reads it: minutes as "45 min" or "2h05", other numbers with Brazilian
// grouping and one decimal after a point.
QString formatHealthValue(double value, const QString& unit);
// The registry icon of a shared health metric's card.
QString healthMetricIconName(const QString& metric);

} // namespace oravela
