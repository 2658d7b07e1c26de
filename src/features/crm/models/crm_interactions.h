#pragma once

#include "core/json/json_read.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace oravela {

class ClinicClock;

// The kinds of contact of a lead's history, in the order of the "Tipo" select (key, label).
const QList<QPair<QString, QString>>& crmInteractionTypes();
// Its label ("—" without a kind, the key itself for an unknown one) and icon of the registry.
QString crmInteractionTypeLabel(const QString& type);
QString crmInteractionTypeIcon(const QString& type);

// The results of "Resultado (opcional)" (key, label) and how each is coloured.
enum class CrmResultTone { muted, success, warning, danger };
const QList<QPair<QString, QString>>& crmInteractionResults();
QString crmInteractionResultLabel(const QString& result);
CrmResultTone crmInteractionResultTone(const QString& result);

// The results of a call (key, label): "no_response" reads "Não atendeu" there.
const QList<QPair<QString, QString>>& crmCallResults();
// The interaction a call registers: the note, or "Ligação: " and the result's label when it is blank.
QJsonObject crmCallBody(const QString& result, const QString& note);

// What a new interaction sends; optional parts only when given, the what-to-do text only with a date.
struct CrmInteractionDraft
{
    QString type = QStringLiteral("note");
    QString content;
    std::optional<QString> result;
    std::optional<QDate> nextActionDate;
    QString nextActionDescription;
    std::optional<QString> storedFileId;
};
QJsonObject crmInteractionBody(const CrmInteractionDraft& draft);

// The message a reply suggestion answers: the newest interaction with text (by "created_at"; an undated one
// counts only until a dated one is found, and a tie keeps the earlier), trimmed; none without text.
std::optional<QString> crmSuggestionSource(const JsonList& interactions);

// The registry icon of an attachment by its "media_type".
QString crmAttachmentIcon(const QString& mediaType);
// "dd/MM/yyyy HH:mm" on the clinic's clock and the author, the present parts joined by " · ".
QString crmInteractionFooter(const QJsonObject& interaction, const ClinicClock& clock);
// "Próxima ação: dd/MM/yyyy", with " — " and what to do when there is something to do; none without a date.
std::optional<QString> crmNextActionText(const QJsonObject& interaction);
// A patient's call in the call dialog's history: the author (or "Sem autor"), " · " and the time.
QString crmCallHistorySubtitle(const QJsonObject& interaction, const ClinicClock& clock);

} // namespace oravela
