#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace oravela {

// What the reminder-group dialog shows, read from the service's record.
struct ReminderGroupState
{
    JsonList groups = {};
    JsonList linked = {};
    std::optional<QString> currentId = std::nullopt;
    bool canUpdate = false;
    bool unavailable = false;
};

// The groups always include the chosen one, even when the service no longer lists it.
ReminderGroupState readReminderGroupState(const QJsonObject& record);

// A linked conversation's name: its subject, else its phone, else a generic name.
QString reminderConversationLabel(const QJsonObject& conversation);
// A group's line in the select, marked when its WhatsApp number is disconnected.
QString reminderGroupOptionLabel(const QJsonObject& group);
// Whether "Salvar" has something to write: a new choice, or replacing an unusable saved group.
bool reminderGroupHasChanges(const ReminderGroupState& state, const std::optional<QString>& selectedId);

} // namespace oravela
