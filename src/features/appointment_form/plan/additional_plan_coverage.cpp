/*
 * Finds further activities of a visit that the patient already has as open sessions in a plan, so
 * that they can be offered for linking. additionalsCoveredByPlan walks the rows and asks
 * planItemCoversActivity about each free session, and additionalCoverageTitle words the result.
 * The functions keep no state and change none of their inputs.
 */
#include "features/appointment_form/plan/additional_plan_coverage.h"

#include "features/appointment_form/plan/plan_coverage.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

// A service item must name the procedure itself and a stock item covers none. Any other mode goes
// by category, so the procedure has to be in the given list.
bool planItemCoversActivity(const QJsonObject& item, const QString& procedureId, const JsonList& procedures)
{
    const QString mode = readText(item, u"item_mode", QStringLiteral("service"));
    if (mode == u"service")
        return jsonIdAsString(item.value("procedure_id")) == procedureId;
    if (mode == u"stock")
        return false;
    // Without this return, an item and a procedure that both lack a category would compare equal
    // and count as covered.
    const std::optional<QString> category = jsonIdAsString(item.value("procedure_category_id"));
    if (!category)
        return false;
    const auto procedure = std::ranges::find_if(procedures,
        [&procedureId](const QJsonObject& record) { return jsonIdAsString(record.value("id")) == procedureId; });
    if (procedure == procedures.end())
        return false;
    return jsonIdAsString(procedure->value("category_id")) == category
        || std::ranges::any_of(readArray(*procedure, u"category_ids"),
            [&category](const QJsonValue& id) { return jsonIdAsString(id) == category; });
}

QList<CoveredAdditional> additionalsCoveredByPlan(const JsonList& plans, const std::optional<QString>& mainItemId,
    const QList<PlanVisitRow>& rows, const JsonList& procedures)
{
    QStringList used;
    if (mainItemId)
        used.append(*mainItemId);
    // Collected from all rows before matching, so a session linked to a later row is not offered
    // to an earlier one.
    QStringList rowItems;
    for (const PlanVisitRow& row : rows) {
        if (row.planItemId)
            rowItems.append(*row.planItemId);
    }
    QList<CoveredAdditional> covered;
    for (const PlanVisitRow& row : rows) {
        if (row.planItemId || !row.procedureId)
            continue;
        for (const QJsonObject& plan : plans) {
            const JsonList items = pendingItemsOf(plan);
            const auto free = std::ranges::find_if(items, [&](const QJsonObject& item) {
                const QString id = jsonIdAsString(item.value("id")).value_or(QString());
                return !item.contains("scheduled_appointment_id") && !used.contains(id) && !rowItems.contains(id)
                    && planItemCoversActivity(item, *row.procedureId, procedures);
            });
            if (free == items.end())
                continue;
            const QString itemId = jsonIdAsString(free->value("id")).value_or(QString());
            // With two unlinked rows of one procedure and free sessions 7 and 8, the first takes 7
            // and the second 8.
            used.append(itemId);
            covered.append({ row.key, row.label, jsonIdAsString(plan.value("id")).value_or(QString()),
                readText(plan, u"title", QStringLiteral("Plano")), itemId });
            break;
        }
    }
    return covered;
}

// Expects a non-empty list: zero entries would fall to the plural text with a count of 0.
QString additionalCoverageTitle(const QList<CoveredAdditional>& covered)
{
    if (covered.size() == 1)
        return QStringLiteral("A atividade adicional %1 também está no plano %2")
            .arg(covered.first().label, covered.first().planTitle);
    return QStringLiteral("%1 atividades adicionais também estão no plano").arg(covered.size());
}

} // namespace oravela
