/*
 * Turns the service's lead, quote and stage maps into the ids, texts and amounts that the CRM
 * screens show. The functions keep no state apart from two constant lists. Ids go through
 * jsonIdAsString before they are compared or returned as text. Missing or unusable data comes out
 * as nullopt, an empty text or a default label, so callers need no checks of their own on the JSON
 * types. moveItemToStage edits copies and returns a new board.
 */
#include "features/crm/crm_format.h"

#include "core/utils/money_text.h"

#include <QJsonArray>

#include <cmath>

namespace oravela {

std::optional<double> jsonNumAsDouble(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    text.replace(u',', u'.');
    bool ok = false;
    const double number = text.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

std::optional<qint64> crmValueCents(const QJsonValue& value)
{
    const std::optional<double> reais = jsonNumAsDouble(value);
    // "12,5" gives 12.5 and then 1250 cents. None can come from either step: a value that is no
    // number, or an amount roundedCents gives no result for.
    return reais ? roundedCents(*reais * 100.0) : std::nullopt;
}

std::optional<QString> crmPositiveValueText(const QJsonObject& lead)
{
    const std::optional<qint64> cents = crmValueCents(lead.value(u"value"));
    // Tested after rounding, so 0.004 reais becomes 0 cents and shows nothing.
    if (!cents || *cents <= 0)
        return std::nullopt;
    return formatCents(*cents);
}

QString crmLeadId(const QJsonObject& lead) { return jsonIdAsString(lead.value(u"id")).value_or(QString()); }

QString crmLeadName(const QJsonObject& lead) { return readText(lead, u"name"); }

QString crmLeadTitle(const QJsonObject& lead)
{
    const QString name = crmLeadName(lead);
    return name.isEmpty() ? QStringLiteral("Lead") : name;
}

std::optional<QString> crmLeadStageId(const QJsonObject& lead)
{
    // An empty "stage_id" counts as missing, so the embedded stage is still tried. A returned id
    // is therefore never empty.
    const std::optional<QString> own = jsonIdAsString(lead.value(u"stage_id"));
    if (own && !own->isEmpty())
        return own;
    const std::optional<QString> embedded = jsonIdAsString(readMap(lead, u"stage").value(u"id"));
    if (embedded && !embedded->isEmpty())
        return embedded;
    return std::nullopt;
}

QString crmLeadStageName(const QJsonObject& lead) { return readText(readMap(lead, u"stage"), u"name"); }

std::optional<QString> crmLeadResponsibleId(const QJsonObject& lead)
{
    // Same order as in crmLeadStageId: the flat key wins even if the embedded user has another id.
    const std::optional<QString> own = jsonIdAsString(lead.value(u"assigned_user_id"));
    if (own && !own->isEmpty())
        return own;
    const std::optional<QString> embedded = jsonIdAsString(readMap(lead, u"assigned_user").value(u"id"));
    if (embedded && !embedded->isEmpty())
        return embedded;
    return std::nullopt;
}

QStringList crmLeadTagIds(const QJsonObject& lead)
{
    QStringList ids;
    for (const QJsonObject& tag : readList(lead, u"tags")) {
        // Tags without a usable id are skipped, so the result can be shorter than the lead's tag
        // list.
        if (const std::optional<QString> id = jsonIdAsString(tag.value(u"id")))
            ids.append(*id);
    }
    return ids;
}

std::optional<QString> crmLeadStatus(const QJsonObject& lead) { return readOptionalText(lead, u"status"); }

std::optional<CrmConversationSignalContent> crmConversationSignalContent(const QJsonObject& lead)
{
    const QJsonValue value = lead.value(u"conversation");
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject conversation = value.toObject();
    CrmConversationSignalContent content;
    // The id may end up empty while the content is still returned; CrmConversationSignal::open
    // checks for that.
    content.conversationId = jsonIdAsString(conversation.value(u"id")).value_or(QString());
    const QString last = readText(conversation, u"last_message").trimmed();
    content.text = last.isEmpty() ? QStringLiteral("Abrir conversa") : last;
    // A negative or unreadable count becomes 0, which means normal weight and no badge. A count of
    // 1 gives the singular "1 nova".
    const qint64 unread = std::max<qint64>(0, jsonWholePart(conversation.value(u"unread_count")).value_or(0));
    content.unread = unread > 0;
    if (unread == 1)
        content.badge = QStringLiteral("1 nova");
    else if (unread > 1)
        content.badge = QString::number(unread) + QStringLiteral(" novas");
    return content;
}

QString crmStatusLabel(const QString& status)
{
    if (status == u"won")
        return QStringLiteral("Ganho");
    if (status == u"lost")
        return QStringLiteral("Perdido");
    return QStringLiteral("Em aberto");
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// The same holds for crmSortOptions.
const QStringList& crmStatuses()
{
    static const QStringList statuses { QStringLiteral("open"), QStringLiteral("won"), QStringLiteral("lost") };
    return statuses;
}

QString crmStatusActionLabel(const QString& status)
{
    if (status == u"won")
        return QStringLiteral("Marcar como ganho");
    if (status == u"lost")
        return QStringLiteral("Marcar como perdido");
    return QStringLiteral("Reabrir");
}

const QList<QPair<QString, QString>>& crmSortOptions()
{
    static const QList<QPair<QString, QString>> options {
        { QStringLiteral("recent"), QStringLiteral("Mais recentes") },
        { QStringLiteral("oldest"), QStringLiteral("Mais antigos") },
        { QStringLiteral("name"), QStringLiteral("Nome (A-Z)") },
        { QStringLiteral("value"), QStringLiteral("Maior valor") },
    };
    return options;
}

std::optional<qint64> crmMemberIdAsInt(const std::optional<QString>& id)
{
    if (!id || id->isEmpty())
        return std::nullopt;
    // Wrapped as a JSON value so that typed text passes through the same id parser as the
    // service's own values.
    return jsonIdAsInt(QJsonValue(*id));
}

std::optional<QString> crmLeadRequiredFieldError(const QString& name)
{
    // Trimming is only for the test; the caller's name keeps its blanks.
    if (name.trimmed().isEmpty())
        return QStringLiteral("O nome do lead é obrigatório.");
    return std::nullopt;
}

QString crmQuoteSummary(const QJsonObject& quote)
{
    const QString stage = readText(quote, u"commercial_stage");
    QString label = QStringLiteral("Em aberto");
    if (stage == u"preparado")
        label = QStringLiteral("Preparado");
    else if (stage == u"orcado")
        label = QStringLiteral("Orçado");
    else if (stage == u"negociado")
        label = QStringLiteral("Negociado");
    // Quotes carry whole cents already.
    const std::optional<qint64> cents = jsonIdAsInt(quote.value(u"value_cents"));
    // Only an amount that is absent or unreadable is left out; a quote of 0 cents still shows its
    // amount.
    if (!cents)
        return label;
    return label + QStringLiteral(" · ") + formatCents(*cents);
}

// With stage A holding 1 and 2 and stage B holding 3, moving 1 to B gives A with 2 and B with 3,
// 1. Moving an item to the stage it is already in puts it last there.
JsonList moveItemToStage(
    const JsonList& stages, const QString& itemId, const QString& listKey, const QString& toStageId)
{
    JsonList moved;
    std::optional<QJsonObject> item;
    // Iterates over copies, so `stages` stays untouched and can be returned as it came when the
    // item is not found.
    for (QJsonObject stage : stages) {
        QJsonArray kept;
        for (const QJsonValue& value : stage.value(listKey).toArray()) {
            // An item without a usable id never matches. If several stages hold the id, all those
            // entries are removed and the last one found is the one moved.
            if (jsonIdAsString(value.toObject().value(u"id")) == itemId)
                item = value.toObject();
            else
                kept.append(value);
        }
        stage.insert(listKey, kept);
        moved.append(stage);
    }
    if (!item)
        return stages;
    item->insert(QStringLiteral("stage_id"), toStageId);
    // An embedded stage map is only updated, never created, and only its id changes; its other
    // keys, the name included, stay as they were.
    if (item->value(u"stage").isObject()) {
        QJsonObject stage = item->value(u"stage").toObject();
        stage.insert(QStringLiteral("id"), toStageId);
        item->insert(QStringLiteral("stage"), stage);
    }
    // By reference this time, since the item has to be appended to the board that is returned.
    for (QJsonObject& stage : moved) {
        if (jsonIdAsString(stage.value(u"id")) == toStageId) {
            QJsonArray items = stage.value(listKey).toArray();
            items.append(*item);
            stage.insert(listKey, items);
        }
    }
    return moved;
}

} // namespace oravela
