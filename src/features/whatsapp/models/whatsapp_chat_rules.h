#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

namespace oravela {

// What the WhatsApp page reads of its conversations, numbers and answers; no widgets.

// `is_archived` is true or `archived_at` is set.
bool whatsAppIsArchived(const QJsonObject& conversation);
bool whatsAppIsOpen(const QJsonObject& conversation);
bool whatsAppIsGroup(const QJsonObject& conversation);

// A row's title: a group's subject, else the patient's name; others the patient's name, else the subject;
// "Sem assunto" without either.
QString whatsAppConversationTitle(const QJsonObject& conversation);
// The chat header's name: as the title, with "Grupo" or "Conversa" standing in.
QString whatsAppDisplayName(const QJsonObject& conversation);
// The linked patient's id (never for a group).
std::optional<QString> whatsAppLinkedPatientId(const QJsonObject& conversation);
// The patient's photo (never for a group).
QString whatsAppPatientPhoto(const QJsonObject& conversation);
// The trimmed preview, else "Mensagem sem texto" when the conversation has messages, else "Sem mensagens".
QString whatsAppConversationPreview(const QJsonObject& conversation);
// The first word of the owner's name; empty without one.
QString whatsAppOwnerFirstName(const QJsonObject& conversation);
qint64 whatsAppUnreadCount(const QJsonObject& conversation);
qint64 whatsAppMessagesCount(const QJsonObject& conversation);
// The stage of the conversation's lead, or its tags, give the row its chips.
bool whatsAppHasContactChips(const QJsonObject& conversation);

enum class WhatsAppConversationState { archived, closed, open };
WhatsAppConversationState whatsAppConversationState(const QJsonObject& conversation);
// "Arquivada", "Fechada", "Aberta".
QString whatsAppConversationStateLabel(WhatsAppConversationState state);

// The phone the header shows: the patient's (not for groups), else the conversation's, each only when not
// blank.
std::optional<QString> whatsAppHeaderPhone(const QJsonObject& conversation);

// `list` with the entry of the same id replaced by the old entry with every key of `changed` laid over it;
// a conversation the list does not hold is not added.
JsonList whatsAppMergeConversation(JsonList list, const QJsonObject& changed);
// The conversation's team: its `whatsapp_team_id`, else the team marked `is_default`.
std::optional<QString> whatsAppTeamOf(const QJsonObject& conversation, const JsonList& teams);
// The two halves of whatsAppTeamOf: the conversation's own team, and the team of those without one.
std::optional<QString> whatsAppOwnTeamOf(const QJsonObject& conversation);
std::optional<QString> whatsAppDefaultTeam(const JsonList& teams);
// The signed-in user's id as a number: an integer id, or a text of decimal digits.
std::optional<qint64> whatsAppMyUserId(const QJsonObject& user);

// The clinic's numbers.
// The trimmed name, else the trimmed phone, else "WhatsApp".
QString whatsAppInstanceLabel(const QJsonObject& instance);
// "name · phone" when both differ, else the phone, else the name, else "WhatsApp".
QString whatsAppInstanceSendLabel(const QJsonObject& instance);
// The number a conversation sends through: its own `whatsapp_instance`, else the default among the connected
// numbers, else the connected one changed last (by the parsed `updated_at`; an unreadable one ranks last).
std::optional<QJsonObject> whatsAppSendingInstanceFor(const QJsonObject& conversation, const JsonList& instances);
// No sending number, or one that is missing from the list or is not connected.
bool whatsAppIsDisconnected(const QJsonObject& conversation, const JsonList& instances);
// One number connected, or several all connected; none is not.
bool whatsAppAllInstancesConnected(const JsonList& instances);
// A connected number whose deliveries fail.
bool whatsAppAnyDeliveryFailing(const JsonList& instances);

enum class WhatsAppStatusDot { muted, failing, connected, pending };
WhatsAppStatusDot whatsAppStatusDot(const JsonList& instances);
// The status line under the page's title; `checked`: the list of numbers was read.
QString whatsAppConnectionLabel(const JsonList& instances, bool checked);
// The strip shown while not every number is connected.
QString whatsAppDisconnectedStripText(const JsonList& instances, bool checked);
// The bar that stands in for the composer of a disconnected conversation.
QString whatsAppReconnectBarText(const JsonList& instances, bool checked);

// The new-conversation dialog's check of the recipient; none when it may go.
std::optional<QString> whatsAppConversationRecipientError(bool hasPatient, bool patientMode, const QString& phoneText);

// A refused send in the service's own words (its answer's "message"), else "<prefix>: <reason>"; a send whose
// answer was lost reads as unconfirmedSaveText.
QString whatsAppSendErrorText(std::exception_ptr error, const QString& prefix);

} // namespace oravela
