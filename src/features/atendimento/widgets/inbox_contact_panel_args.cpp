/*
 * Turns one conversation's JSON into the contact panel's arguments and ties the panel's callbacks
 * back to the inbox state. The plain fields are filled first, whoever is reading; the write
 * callbacks follow in two steps, cut short by an early return for a reader who may not write and
 * by a second one for a group. Each write callback turns one choice into a small patch for
 * mergeSelected.
 */
#include "features/atendimento/widgets/inbox_contact_panel_args.h"

#include "features/atendimento/models/inbox_rules.h"
#include "features/atendimento/screens/inbox_state.h"
#include "features/whatsapp/whatsapp_panel_rules.h"

#include <QPointer>

namespace oravela {

namespace {

// Answers what the merge answers, or false when the state is already gone. State and patch come by
// value so that they live in the coroutine's own frame.
QCoro::Task<bool> inboxStoreThrough(QPointer<InboxState> state, QJsonObject patch)
{
    if (!state)
        co_return false;
    QCoro::Task<bool> merging = state->mergeSelected(patch);
    co_return co_await std::move(merging);
}

// The same store for callbacks that expect no answer: the bool is dropped.
QCoro::Task<> inboxMergeThrough(QPointer<InboxState> state, QJsonObject patch)
{
    QCoro::Task<bool> storing = inboxStoreThrough(std::move(state), patch);
    co_await std::move(storing);
}

} // namespace

WhatsAppPatientPanelArgs inboxContactPanelArgs(
    const QJsonObject& conversation, bool canWrite, InboxState& state, std::function<void()> close)
{
    const bool group = inboxIsGroup(conversation);
    const QJsonObject patient = group ? QJsonObject() : readMap(conversation, u"patient");
    WhatsAppPatientPanelArgs args;
    args.patientId = jsonIdAsString(conversation.value(u"patient_id"));
    args.conversationId = jsonIdAsString(conversation.value(u"id"));
    const std::optional<QString> name = readOptionalText(patient, u"full_name");
    // A missing or empty full name falls back to the conversation's subject.
    args.contactName = name && !name->isEmpty() ? *name : readText(conversation, u"subject");
    args.phone = readOptionalText(conversation, u"phone");
    if (!args.phone || args.phone->isEmpty())
        args.phone = whatsAppPanelPhoneDigits(readOptionalText(patient, u"phone"));
    args.leadId = jsonIdAsString(conversation.value(u"lead_id"));
    args.tags = readList(conversation, u"tags");
    args.assignedTo = jsonIdAsInt(conversation.value(u"assigned_to"));
    args.assignedName = readText(readMap(conversation, u"assignee"), u"name");
    args.onClose = std::move(close);
    if (!canWrite)
        return args;
    // The panel may call back after the state is destroyed, so the callbacks hold it through a
    // QPointer.
    QPointer<InboxState> held(&state);
    args.onLinkPatient = [held](QJsonObject chosen) {
        return inboxMergeThrough(held, QJsonObject { { "patient_id", chosen.value(u"id") } });
    };
    args.onUnlinkPatient = [held] {
        return inboxMergeThrough(held, QJsonObject { { "patient_id", QJsonValue::Null } });
    };
    args.onTagsChanged = [held](JsonList tags) {
        if (held)
            held->mergeSelected(QJsonObject { { "tags", toJsonArray(tags) } }, false);
    };
    if (group)
        return args;
    // No owner is sent as an explicit null, which differs from leaving the key out.
    args.onAssignedToChanged = [held](std::optional<qint64> owner) {
        return inboxStoreThrough(
            held, QJsonObject { { "assigned_to", owner ? QJsonValue(*owner) : QJsonValue(QJsonValue::Null) } });
    };
    args.onLeadCreated = [held](QString lead) { return inboxMergeThrough(held, QJsonObject { { "lead_id", lead } }); };
    return args;
}

} // namespace oravela
