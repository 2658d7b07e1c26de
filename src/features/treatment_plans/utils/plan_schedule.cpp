/*
 * Answers two yes-or-no questions about a plan's JSON without changing it.
 */
#include "features/treatment_plans/utils/plan_schedule.h"

#include "core/json/json_read.h"

#include <QJsonArray>

namespace oravela {

bool planHasSchedule(const QJsonObject& plan)
{
    const QJsonValue protocol = plan.value(u"protocol");
    if (!protocol.isObject())
        return false;
    const QJsonValue entries = protocol.toObject().value(u"entries");
    return entries.isArray() && !entries.toArray().isEmpty();
}

bool planHasSessionsToBook(const QJsonObject& plan)
{
    // A missing or malformed `items` means nothing to book.
    if (!plan.value(u"items").isArray())
        return false;
    for (const QJsonObject& item : readList(plan, u"items")) {
        // All three must hold on the same line: a pending "stock" item with 3 remaining does not
        // count.
        if (readText(item, u"status") == u"pending" && readText(item, u"item_mode") != u"stock"
            && readDouble(item, u"remaining_sessions") > 0)
            return true;
    }
    return false;
}

} // namespace oravela
