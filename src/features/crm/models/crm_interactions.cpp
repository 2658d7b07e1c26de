/*
 * Supplies the labels, icons, tones and texts of a lead's contact history, and the JSON bodies
 * that register new contacts. Fixed key and label lists feed both the selects and the label
 * lookups, so a new kind or result starts there. Points in time such as "created_at" are shown
 * through the clinic's clock, while next-action days are plain calendar dates. The functions keep
 * no state beyond those constant lists.
 */
#include "features/crm/models/crm_interactions.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

namespace oravela {

namespace {

QString crmPairLabel(const QList<QPair<QString, QString>>& pairs, const QString& key)
{
    // The first matching key wins. An unknown key comes back as its own label, so a value the
    // client does not know stays visible.
    for (const auto& [value, label] : pairs) {
        if (value == key)
            return label;
    }
    return key;
}

QString crmClinicTimeText(const QJsonValue& value, const ClinicClock& clock)
{
    const std::optional<QDateTime> at = serviceClinicTime(value, clock);
    // An absent or unreadable time gives an empty text, which crmInteractionFooter takes as a part
    // to leave out.
    return at ? at->toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

} // namespace

const QList<QPair<QString, QString>>& crmInteractionTypes()
{
    static const QList<QPair<QString, QString>> types {
        { QStringLiteral("note"), QStringLiteral("Nota") },
        { QStringLiteral("call"), QStringLiteral("Ligação") },
        { QStringLiteral("email"), QStringLiteral("E-mail") },
        { QStringLiteral("whatsapp"), QStringLiteral("WhatsApp") },
    };
    return types;
}

QString crmInteractionTypeLabel(const QString& type)
{
    // Tested before the lookup, which would hand the empty key back as an empty label.
    if (type.isEmpty())
        return QStringLiteral("—");
    return crmPairLabel(crmInteractionTypes(), type);
}

QString crmInteractionTypeIcon(const QString& type)
{
    if (type == u"call")
        return QStringLiteral("call");
    if (type == u"email")
        return QStringLiteral("mail");
    if (type == u"whatsapp")
        return QStringLiteral("chat");
    // Serves "note" as well as a missing or unknown kind.
    return QStringLiteral("notes");
}

const QList<QPair<QString, QString>>& crmInteractionResults()
{
    static const QList<QPair<QString, QString>> results {
        { QStringLiteral("answered"), QStringLiteral("Atendeu") },
        { QStringLiteral("scheduled"), QStringLiteral("Agendou") },
        { QStringLiteral("positive"), QStringLiteral("Positivo") },
        { QStringLiteral("neutral"), QStringLiteral("Neutro") },
        { QStringLiteral("negative"), QStringLiteral("Negativo") },
        { QStringLiteral("no_response"), QStringLiteral("Sem resposta") },
    };
    return results;
}

QString crmInteractionResultLabel(const QString& result) { return crmPairLabel(crmInteractionResults(), result); }

CrmResultTone crmInteractionResultTone(const QString& result)
{
    if (result == u"positive")
        return CrmResultTone::success;
    if (result == u"neutral")
        return CrmResultTone::warning;
    if (result == u"negative")
        return CrmResultTone::danger;
    // "answered", "scheduled" and "no_response" carry no judgement in colour and end here with
    // unknown results.
    return CrmResultTone::muted;
}

const QList<QPair<QString, QString>>& crmCallResults()
{
    // The keys also occur in crmInteractionResults, but the wording differs, so call texts must
    // look up their labels in this list.
    static const QList<QPair<QString, QString>> results {
        { QStringLiteral("answered"), QStringLiteral("Atendeu") },
        { QStringLiteral("no_response"), QStringLiteral("Não atendeu") },
        { QStringLiteral("scheduled"), QStringLiteral("Agendou") },
    };
    return results;
}

QJsonObject crmCallBody(const QString& result, const QString& note)
{
    const QString trimmed = note.trimmed();
    // A blank note with "no_response" gives "Ligação: Não atendeu"; a note with text is sent
    // trimmed and without that prefix. The result goes in its own key either way.
    const QString content
        = trimmed.isEmpty() ? QStringLiteral("Ligação: ") + crmPairLabel(crmCallResults(), result) : trimmed;
    return QJsonObject { { "type", "call" }, { "result", result }, { "content", content } };
}

QJsonObject crmInteractionBody(const CrmInteractionDraft& draft)
{
    // The kind and the content are sent in every case, even when the content trims to an empty
    // text.
    QJsonObject body { { "type", draft.type }, { "content", draft.content.trimmed() } };
    if (draft.storedFileId)
        body.insert("stored_file_id", *draft.storedFileId);
    if (draft.result)
        body.insert("result", *draft.result);
    // An invalid date counts as none, and the what-to-do text is then left out with it.
    if (draft.nextActionDate && draft.nextActionDate->isValid()) {
        body.insert("next_action_date", draft.nextActionDate->toString(Qt::ISODate));
        const QString todo = draft.nextActionDescription.trimmed();
        if (!todo.isEmpty())
            body.insert("next_action_description", todo);
    }
    return body;
}

std::optional<QString> crmSuggestionSource(const JsonList& interactions)
{
    std::optional<QString> text;
    std::optional<QDateTime> time;
    for (const QJsonObject& interaction : interactions) {
        const QString content = readText(interaction, u"content").trimmed();
        // Blank entries do not compete, so a newer attachment without text does not hide an older
        // message.
        if (content.isEmpty())
            continue;
        const std::optional<QDateTime> at = parseServiceInstant(interaction.value(u"created_at"));
        // While no dated text has been taken, `time` is empty and each text replaces the one
        // before. For A and B undated, C at 10:00, D at 09:00 and E undated, the choice goes A, B,
        // C and then stays: D is older and E has no date to compare.
        if (!time || (at && *at > *time)) {
            text = content;
            time = at;
        }
    }
    return text;
}

QString crmAttachmentIcon(const QString& mediaType)
{
    if (mediaType == u"image")
        return QStringLiteral("image");
    if (mediaType == u"video")
        return QStringLiteral("videocam");
    if (mediaType == u"audio")
        return QStringLiteral("music_note");
    // Any other media type, a missing one included, gets the general attachment icon.
    return QStringLiteral("attach_file");
}

QString crmInteractionFooter(const QJsonObject& interaction, const ClinicClock& clock)
{
    QStringList parts;
    const QString at = crmClinicTimeText(interaction.value(u"created_at"), clock);
    if (!at.isEmpty())
        parts.append(at);
    const QString author = readText(readMap(interaction, u"user"), u"name");
    if (!author.isEmpty())
        parts.append(author);
    // Both parts read "05/03/2024 14:30 · Ana"; with one missing, the other stands alone without a
    // separator.
    return parts.join(QStringLiteral(" · "));
}

std::optional<QString> crmNextActionText(const QJsonObject& interaction)
{
    const std::optional<QDate> day = parseServiceDate(interaction.value(u"next_action_date"));
    // The date decides whether there is a next action at all: a description without a day is not
    // shown, which matches what crmInteractionBody sends.
    if (!day)
        return std::nullopt;
    // The day is formatted directly, without the clinic's clock, so no time zone can shift it to a
    // neighbouring date.
    QString text = QStringLiteral("Próxima ação: ") + day->toString(QStringLiteral("dd/MM/yyyy"));
    const QString todo = readText(interaction, u"next_action_description").trimmed();
    if (!todo.isEmpty())
        text += QStringLiteral(" — ") + todo;
    return text;
}

QString crmCallHistorySubtitle(const QJsonObject& interaction, const ClinicClock& clock)
{
    const QString author = readText(readMap(interaction, u"user"), u"name");
    // The author's place is always filled here, unlike in crmInteractionFooter, which drops a
    // missing author: "Sem autor · 05/03/2024 14:30".
    return (author.isEmpty() ? QStringLiteral("Sem autor") : author) + QStringLiteral(" · ")
        + crmClinicTimeText(interaction.value(u"created_at"), clock);
}

} // namespace oravela
