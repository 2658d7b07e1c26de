/*
 * Reads the service's reminder-group record into a ReminderGroupState and gives the texts and the
 * change test built on it. readReminderGroupState runs first, because reminderGroupHasChanges
 * compares the user's choice with the currentId it found. The label functions work on single JSON
 * records and keep no state.
 */
#include "features/patient_record/models/reminder_group_rules.h"

#include "core/utils/app_masks.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Entries that are not objects are dropped, and a missing or non-array value gives an empty list.
JsonList reminderGroupRecords(const QJsonValue& list)
{
    JsonList records;
    for (const QJsonValue& item : list.toArray()) {
        if (item.isObject())
            records.append(item.toObject());
    }
    return records;
}

} // namespace

ReminderGroupState readReminderGroupState(const QJsonObject& record)
{
    ReminderGroupState state;
    state.groups = reminderGroupRecords(record.value(u"groups"));
    state.linked = reminderGroupRecords(record.value(u"linked"));
    const QJsonValue conversation = record.value(u"conversation");
    if (conversation.isObject()) {
        // Stays nullopt when there is no conversation object, which means that no group is chosen.
        state.currentId = jsonIdAsString(conversation.toObject().value(u"id"));
        const bool listed = std::any_of(state.groups.cbegin(), state.groups.cend(),
            [&state](const QJsonObject& g) { return jsonIdAsString(g.value(u"id")) == state.currentId; });
        // Goes at the end, so the service's order holds for the groups it listed.
        if (!listed)
            state.groups.append(conversation.toObject());
    }
    // Strict comparison: a missing field, 1 or "true" all count as false.
    state.canUpdate = record.value(u"can_update") == QJsonValue(true);
    state.unavailable = record.value(u"unavailable") == QJsonValue(true);
    return state;
}

QString reminderConversationLabel(const QJsonObject& conversation)
{
    const QString subject = conversation.value(u"subject").toString().trimmed();
    // A subject of blanks only is trimmed to nothing and falls through to the phone.
    if (!subject.isEmpty())
        return subject;
    const QJsonValue phone = conversation.value(u"phone");
    if (phone.isUndefined() || phone.isNull())
        return QStringLiteral("Contato do WhatsApp");
    return AppMasks::formatPhone(phone.toString());
}

// With connected false, subject "Família" and no instance name this gives "(desconectado) Família
// · WhatsApp da clínica". A missing connected field also marks the group as disconnected.
QString reminderGroupOptionLabel(const QJsonObject& group)
{
    const QString prefix
        = group.value(u"connected") == QJsonValue(true) ? QString() : QStringLiteral("(desconectado) ");
    const QString subject = group.value(u"subject").toString();
    const QString instance = group.value(u"instance_name").toString();
    return prefix + (subject.isEmpty() ? QStringLiteral("Grupo sem nome") : subject) + QStringLiteral(" · ")
        + (instance.isEmpty() ? QStringLiteral("WhatsApp da clínica") : instance);
}

bool reminderGroupHasChanges(const ReminderGroupState& state, const std::optional<QString>& selectedId)
{
    // Both sides are optionals, so clearing a saved choice counts as a change, while nothing
    // chosen and nothing saved does not.
    return state.unavailable || selectedId != state.currentId;
}

} // namespace oravela
