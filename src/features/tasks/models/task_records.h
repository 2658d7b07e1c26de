#pragma once

#include "core/json/json_read.h"

#include <QString>

#include <optional>

namespace oravela {

// The keys the task boards read of the service's task, column and pipe maps.

QString taskRecordId(const QJsonObject& record);
// `assigned_user_id` as text, else the `id` of `assigned_user`; none without either.
std::optional<QString> taskAssigneeId(const QJsonObject& task);
// "low", "medium" or "high" as stored; none when the task has none.
std::optional<QString> taskPriority(const QJsonObject& task);
// The priority the dialogs and the card work with: none (or anything unknown) behaves as "medium".
QString taskPriorityOrMedium(const QJsonObject& task);
// "Baixa", "Média", "Alta".
QString taskPriorityLabel(const QString& priority);
bool isTaskDoneStatus(const QJsonObject& task);
// The patient map of a task, when it has one.
std::optional<QJsonObject> taskPatient(const QJsonObject& task);
// The route of the task's origin; none when it has no origin or no route.
std::optional<QString> taskOriginRoute(const QJsonObject& task);

// A member's own board (`is_default` true); any other pipe is the clinic's thematic one.
bool isMemberPipe(const QJsonObject& pipe);
// The pipe's name, `fallback` when it has none.
QString taskPipeName(const std::optional<QJsonObject>& pipe, const QString& fallback);
// The pipe of `pipes` with this id.
std::optional<QJsonObject> taskPipeById(const JsonList& pipes, const std::optional<QString>& pipeId);

// The member of `members` whose id reads as `id`.
std::optional<QJsonObject> taskMemberById(const JsonList& members, const std::optional<QString>& id);

} // namespace oravela
