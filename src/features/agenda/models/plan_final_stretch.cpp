/*
 * Words and filters the rows that tell how close a treatment plan is to its end, and decides
 * whether to pop them up. The methods are static and keep no state: the caller holds the day key
 * of the last showing and passes it back to shouldPop.
 */
#include "features/agenda/models/plan_final_stretch.h"

#include "core/json/json_read.h"
#include "core/time/clinic_clock.h"
#include "domain/appointments/service_instants.h"

#include <QLocale>
#include <QSet>

namespace oravela {

namespace {

// Counts just a JSON true; a missing key, 1 or the text "true" is false.
bool stretchFlag(const QJsonObject& row, QStringView key) { return row.value(key) == QJsonValue(true); }

} // namespace

QString PlanFinalStretch::status(const QJsonObject& row)
{
    // The end of the plan is tested first, so a row with both flags reads as the plan's end.
    if (stretchFlag(row, u"last_of_plan"))
        return QStringLiteral("Fim do plano");
    if (stretchFlag(row, u"last_of_activity"))
        return QStringLiteral("Última sessão");
    const qint64 left = jsonWholePart(row.value(u"left")).value_or(0);
    if (left == 1)
        return QStringLiteral("Falta 1 depois desta");
    return QStringLiteral("Faltam %1 depois desta").arg(left);
}

std::optional<QString> PlanFinalStretch::when(const QJsonObject& row, const ClinicClock& clock)
{
    const auto start = clinicTimeOf(clock, row, u"starts_at");
    if (!start)
        return std::nullopt;
    // A fixed locale keeps the weekday name in Portuguese whatever the system language.
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    return brazil.toString(*start, QStringLiteral("ddd dd/MM HH:mm"));
}

bool PlanFinalStretch::isLast(const QJsonObject& row)
{
    return stretchFlag(row, u"last_of_plan") || stretchFlag(row, u"last_of_activity");
}

QString PlanFinalStretch::dayKey(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// Keeps the first row of each plan and activity pair, so the rows must arrive nearest first. Later
// rows of a pair stay only if they end the plan.
JsonList PlanFinalStretch::nearestPerActivity(const JsonList& rows)
{
    QSet<QString> seen;
    JsonList kept;
    for (const QJsonObject& row : rows) {
        const QString pair = row.value(u"treatment_plan_id").toVariant().toString() + u'|'
            + row.value(u"activity").toVariant().toString();
        if (!seen.contains(pair) || stretchFlag(row, u"last_of_plan"))
            kept.append(row);
        seen.insert(pair);
    }
    return kept;
}

bool PlanFinalStretch::shouldPop(
    const JsonList& rows, const std::optional<QString>& storedDayKey, const QDateTime& now, const ClinicClock& clock)
{
    if (rows.isEmpty())
        return false;
    // dayOfWeek runs from 1 (Monday) to 7, so a Thursday goes back 3 days and a Sunday 6.
    const QDate monday = now.date().addDays(1 - now.date().dayOfWeek());
    const QDate nextMonday = monday.addDays(7);
    for (const QJsonObject& row : rows) {
        const auto start = clinicTimeOf(clock, row, u"starts_at");
        if (isLast(row) && start && start->date() >= monday && start->date() < nextMonday)
            return true;
    }
    // Without a last session this week, pops once per day: no stored key differs from today's,
    // while today's own key gives false.
    return storedDayKey != dayKey(now.date());
}

} // namespace oravela
