#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// The filters of the task board. They choose what the columns show and count; the stored board never
// changes by them.
struct TaskFilters
{
    // Trimmed.
    QString search;
    // "low", "medium" or "high".
    std::optional<QString> priority;
    // A member's id as text.
    std::optional<QString> assigneeId;
    bool onlyMine = false;

    bool isActive() const { return !search.isEmpty() || priority || assigneeId || onlyMine; }
    bool operator==(const TaskFilters&) const = default;
};

// Whether a task passes: the search (lower case, as a plain part of the title, the description or the
// assignee's `name`), the exact priority (a task without one passes no priority filter), the assignee and,
// with only-mine, the signed-in user (`currentUserId`) as assignee.
bool taskPassesFilters(
    const QJsonObject& task, const TaskFilters& filters, const std::optional<QString>& currentUserId);
// The tasks that pass, in the given order.
JsonList filterTasks(const JsonList& tasks, const TaskFilters& filters, const std::optional<QString>& currentUserId);
// The tasks of every column; and those of them that pass.
int totalTaskCount(const JsonList& columns);
int filteredTaskCount(const JsonList& columns, const TaskFilters& filters, const std::optional<QString>& currentUserId);

} // namespace oravela
