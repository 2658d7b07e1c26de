#pragma once

#include "core/json/json_read.h"

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// What the plan side reads of a further activity of the visit.
struct PlanVisitRow
{
    int key = 0;
    std::optional<QString> procedureId {};
    std::optional<QString> planItemId {};
    QString label {};
};

// A further activity sold in one of the patient's plans but booked outside it.
struct CoveredAdditional
{
    int key = 0;
    QString label {};
    QString planId {};
    QString planTitle {};
    QString itemId {};
};

bool planItemCoversActivity(const QJsonObject& item, const QString& procedureId, const JsonList& procedures);
// Each unlinked row with its first free plan session; a session is offered to one row only.
QList<CoveredAdditional> additionalsCoveredByPlan(const JsonList& plans, const std::optional<QString>& mainItemId,
    const QList<PlanVisitRow>& rows, const JsonList& procedures);
QString additionalCoverageTitle(const QList<CoveredAdditional>& covered);

} // namespace oravela
