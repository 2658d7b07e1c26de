/*
 * Decides which tasks the board's filters let through and counts them over all columns. A task has
 * to satisfy each filter that is set; filterTasks() applies that test to one list, and
 * filteredTaskCount() sums its results column by column. The lists passed in are not altered.
 */
#include "features/tasks/models/task_filters.h"

#include "features/tasks/models/task_records.h"

#include <algorithm>

namespace oravela {

bool taskPassesFilters(const QJsonObject& task, const TaskFilters& filters, const std::optional<QString>& currentUserId)
{
    if (!filters.search.isEmpty()) {
        // Query and fields are both lowered, so case does not matter, and a match in one of the
        // three fields is enough.
        const QString query = filters.search.toLower();
        const bool found = readText(task, u"title").toLower().contains(query)
            || readText(task, u"description").toLower().contains(query)
            || readText(readMap(task, u"assigned_user"), u"name").toLower().contains(query);
        if (!found)
            return false;
    }
    if (filters.priority && taskPriority(task) != filters.priority)
        return false;
    const std::optional<QString> assignee = taskAssigneeId(task);
    if (filters.assigneeId && assignee != filters.assigneeId)
        return false;
    // The test for a missing user is needed because two empty optionals compare equal: without it,
    // unassigned tasks would pass as "mine" when nobody is signed in.
    if (filters.onlyMine && (!currentUserId || assignee != currentUserId))
        return false;
    return true;
}

JsonList filterTasks(const JsonList& tasks, const TaskFilters& filters, const std::optional<QString>& currentUserId)
{
    // With no filter set the list comes back whole, without testing a single task.
    if (!filters.isActive())
        return tasks;
    JsonList passing;
    for (const QJsonObject& task : tasks) {
        if (taskPassesFilters(task, filters, currentUserId))
            passing.append(task);
    }
    return passing;
}

// Takes each array's size without reading its entries, so no task list is built for the count.
int totalTaskCount(const JsonList& columns)
{
    int total = 0;
    for (const QJsonObject& column : columns)
        total += int(readArray(column, u"tasks").size());
    return total;
}

int filteredTaskCount(const JsonList& columns, const TaskFilters& filters, const std::optional<QString>& currentUserId)
{
    int total = 0;
    if (!filters.isActive()) {
        // Every task shown: counted where they lie, as filterTasks reads them (records only).
        for (const QJsonObject& column : columns) {
            const QJsonArray tasks = readArray(column, u"tasks");
            total += int(
                std::count_if(tasks.begin(), tasks.end(), [](const QJsonValue& task) { return task.isObject(); }));
        }
        return total;
    }
    // With filters set, columns of 3 and 2 tasks of which 1 and 2 pass give 3.
    for (const QJsonObject& column : columns)
        total += int(filterTasks(readList(column, u"tasks"), filters, currentUserId).size());
    return total;
}

} // namespace oravela
