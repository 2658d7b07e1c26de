#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// One answer of the coverage query, tagged with the patient and key it was asked for so that a late
// answer for another patient is never shown or linked.
struct PlanCoverage
{
    QString patientId {};
    QString key {};
    JsonList matches {};
    JsonList plans {};
    QStringList quoteTitles {};
};

QString planCoverageKey(const QString& patientId, const std::optional<QString>& procedureId);
PlanCoverage readPlanCoverage(const QJsonObject& body, const QString& patientId, const QString& key);

// The text shown when the patient's only plans are quotes still awaiting approval.
std::optional<QString> quotePendingApprovalHint(const QStringList& titles);

// Sessions of the patient's plans that have no appointment yet (items without "remaining" count 1).
int unscheduledPlanSessions(const JsonList& plans);
QString pendingPlanHintText(int sessions);

// Whether some week of the plan's protocol is still planned or late.
bool planHasOpenWeeks(const QJsonObject& plan);
// The months of the protocol weeks, ascending; a week without a month is in month 1.
QList<int> scheduleMonths(const JsonList& weeks);
int scheduleWeekMonth(const QJsonObject& week);

// The pending item with `itemId` and the plan holding it, searched in order.
struct PlanItemRef
{
    QJsonObject plan {};
    QJsonObject item {};
};
std::optional<PlanItemRef> findPendingPlanItem(const JsonList& plans, const QString& itemId);
JsonList pendingItemsOf(const QJsonObject& plan);

} // namespace oravela
