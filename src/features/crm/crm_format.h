#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// How every CRM screen reads a lead (a map with the service's keys) and the records it points to.

// The CRM's lenient number: a number as it is, a text with "," taken as the decimal point (blanks around it
// allowed); none for anything else, a text with thousands separators ("1.234,56") included.
std::optional<double> jsonNumAsDouble(const QJsonValue& value);
// A value in reais as whole cents (half away from zero); none when it is no number.
std::optional<qint64> crmValueCents(const QJsonValue& value);
// The money text of a lead's value, only when it is above zero (rows and cards show nothing else).
std::optional<QString> crmPositiveValueText(const QJsonObject& lead);

QString crmLeadId(const QJsonObject& lead);
// The name as stored (empty when absent); "Lead" where a dialog must name it.
QString crmLeadName(const QJsonObject& lead);
QString crmLeadTitle(const QJsonObject& lead);
// "stage_id", else the id of the embedded "stage".
std::optional<QString> crmLeadStageId(const QJsonObject& lead);
QString crmLeadStageName(const QJsonObject& lead);
// "assigned_user_id" as text, else the id of the embedded "assigned_user".
std::optional<QString> crmLeadResponsibleId(const QJsonObject& lead);
QStringList crmLeadTagIds(const QJsonObject& lead);
// None when the lead has no "status" at all.
std::optional<QString> crmLeadStatus(const QJsonObject& lead);

// What the one-line mark of a lead's WhatsApp conversation says; none when the lead has no conversation.
struct CrmConversationSignalContent
{
    QString conversationId;
    // The trimmed last message, or "Abrir conversa".
    QString text;
    bool unread = false;
    // "1 nova", "12 novas"; none without unread messages.
    std::optional<QString> badge;
};
std::optional<CrmConversationSignalContent> crmConversationSignalContent(const QJsonObject& lead);

// "won" → "Ganho", "lost" → "Perdido", anything else "Em aberto".
QString crmStatusLabel(const QString& status);
// The three statuses the client sends, in the order the filters and the editor list them.
const QStringList& crmStatuses();
// "Marcar como ganho", "Marcar como perdido", "Reabrir".
QString crmStatusActionLabel(const QString& status);

// The sort keys of the lead list with their labels, in menu order; "recent" first.
const QList<QPair<QString, QString>>& crmSortOptions();

// A board of stages each holding its items under `listKey`, after the item `itemId` was taken out of every
// stage and a copy of it, pointing at `toStageId` ("stage_id" and the id of a "stage" map), was put last in
// that stage (nowhere when no stage has that id). The board as given when no stage holds the item.
JsonList moveItemToStage(
    const JsonList& stages, const QString& itemId, const QString& listKey, const QString& toStageId);

// A member id typed as text, for the service's integer: none for nobody or a text that is no id.
std::optional<qint64> crmMemberIdAsInt(const std::optional<QString>& id);

// "O nome do lead é obrigatório." for a blank name.
std::optional<QString> crmLeadRequiredFieldError(const QString& name);
// An open quote of a converted lead: its commercial stage, then " · " and the amount when it has one.
QString crmQuoteSummary(const QJsonObject& quote);

} // namespace oravela
