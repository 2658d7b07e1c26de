/*
 * Turns a conversation's JSON into the arguments of the patient panel: values to show first, then
 * the callbacks that write changes back. Each write callback holds its own copy of what it needs
 * and a guarded pointer, so calling it after the actions or the state are gone changes nothing.
 * Patient, team, lead and owner changes pass through small coroutines to
 * WhatsAppConversationActions, while tags are merged straight into the state.
 */
#include "features/whatsapp/screens/whatsapp_patient_panel_host.h"

#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"
#include "features/whatsapp/screens/whatsapp_conversation_actions.h"
#include "features/whatsapp/whatsapp_panel_rules.h"

#include <QJsonArray>
#include <QPointer>

namespace oravela {

namespace {

// A free coroutine rather than a coroutine lambda: its arguments are copied into its own frame,
// whereas a lambda's captures die with the lambda, which the panel may drop while the request is
// still running. An absent patient means unlink.
QCoro::Task<> whatsAppLinkThrough(
    QPointer<WhatsAppConversationActions> actions, QJsonObject conversation, std::optional<QJsonObject> patient)
{
    if (actions)
        co_await actions->linkPatient(conversation, patient);
}

// Answers false when the actions are already gone, so the caller does not take the change as made.
QCoro::Task<bool> whatsAppUpdateThrough(
    QPointer<WhatsAppConversationActions> actions, QJsonObject conversation, QJsonObject changes)
{
    if (!actions)
        co_return false;
    QCoro::Task<bool> updating = actions->updateConversation(conversation, changes);
    co_return co_await std::move(updating);
}

QCoro::Task<> whatsAppStoreLead(QPointer<WhatsAppConversationActions> actions, QJsonObject conversation, QString leadId)
{
    const QJsonObject changes { { "lead_id", leadId } };
    if (actions)
        co_await actions->updateConversation(conversation, changes);
}

} // namespace

WhatsAppPatientPanelHost::WhatsAppPatientPanelHost(
    WhatsAppChatState& state, WhatsAppConversationActions& actions, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_actions(actions)
{
}

WhatsAppPatientPanelArgs WhatsAppPatientPanelHost::argsFor(
    const QJsonObject& conversation, std::function<void()> close) const
{
    const bool group = whatsAppIsGroup(conversation);
    WhatsAppPatientPanelArgs args;
    args.patientId = jsonIdAsString(conversation.value(u"patient_id"));
    args.conversationId = jsonIdAsString(conversation.value(u"id"));
    args.contactName = whatsAppPanelContactName(conversation);
    args.phone = readOptionalText(conversation, u"phone");
    // Only a one-to-one conversation without its own phone borrows the linked patient's. A missing
    // patient reads as an empty object and so offers no phone.
    if (!args.phone && !group)
        args.phone = whatsAppPanelPhoneDigits(readOptionalText(conversation.value(u"patient").toObject(), u"phone"));
    args.tags = readList(conversation, u"tags");
    args.teams = m_state.teams();
    args.teamId = whatsAppTeamOf(conversation, m_state.teams());
    args.leadId = jsonIdAsString(conversation.value(u"lead_id"));
    args.assignedTo = jsonIdAsInt(conversation.value(u"assigned_to"));
    args.assignedName = conversation.value(u"assignee").toObject().value(u"name").toString();
    args.onClose = std::move(close);
    // The return comes after onClose is set, so a user without the permission can still close the
    // panel while the write callbacks stay empty. The permission is read once per call, so a later
    // change to it needs new arguments.
    if (!hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write")))
        return args;
    QPointer<WhatsAppConversationActions> actions(&m_actions);
    // Shared by the team and owner callbacks, each of which sends only the key it changes.
    const auto update = [actions, conversation](
                            QJsonObject changes) { return whatsAppUpdateThrough(actions, conversation, changes); };
    args.onLinkPatient
        = [actions, conversation](QJsonObject patient) { return whatsAppLinkThrough(actions, conversation, patient); };
    args.onUnlinkPatient = [actions, conversation] { return whatsAppLinkThrough(actions, conversation, std::nullopt); };
    args.onTeamChanged = [update](QString team) { return update(QJsonObject { { "whatsapp_team_id", team } }); };
    QPointer<WhatsAppChatState> state(&m_state);
    const QJsonValue id = conversation.value(u"id");
    // Only the id and the tags: the rest of this copy may be older than what a poll brought since.
    args.onTagsChanged = [state, id](JsonList tags) {
        if (state)
            state->mergeConversationKeys(QJsonObject { { "id", id }, { "tags", toJsonArray(tags) } });
    };
    if (!group)
        args.onLeadCreated
            = [actions, conversation](QString lead) { return whatsAppStoreLead(actions, conversation, lead); };
    // Having no owner is sent as an explicit null, which keeps the key in the request: owner 7
    // gives assigned_to 7, an empty owner gives assigned_to null.
    if (!group)
        args.onAssignedToChanged = [update](std::optional<qint64> owner) {
            return update(
                QJsonObject { { "assigned_to", owner ? QJsonValue(owner.value()) : QJsonValue(QJsonValue::Null) } });
        };
    return args;
}

} // namespace oravela

#include "moc_whatsapp_patient_panel_host.cpp"
