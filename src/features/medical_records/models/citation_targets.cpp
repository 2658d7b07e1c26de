/*
 * Resolves a citation, given as a kind and an id, to the tab it leads to and to a dated label. The
 * two do not cover the same kinds: "RECEITA" has a tab but gets no label.
 */
#include "features/medical_records/models/citation_targets.h"

#include "core/time/service_instant.h"

namespace oravela {

std::optional<QString> citationTabLabel(const QString& kind)
{
    if (kind == u"EVOLUCAO")
        return QStringLiteral("Histórico");
    if (kind == u"DOC" || kind == u"RECEITA")
        return QStringLiteral("Documentos");
    if (kind == u"OBS")
        return QStringLiteral("Anotações");
    if (kind == u"ANEXO")
        return QStringLiteral("Fotos");
    return std::nullopt;
}

std::optional<QJsonObject> citedItem(const JsonList& items, const QString& id)
{
    for (const QJsonObject& item : items) {
        const std::optional<QString> itemId = jsonIdAsString(item.value(u"id"));
        // Both sides are trimmed, so " 12 " finds "12"; a blank id matches nothing, not even an
        // item whose own id is blank.
        if (itemId && itemId->trimmed() == id.trimmed() && !id.trimmed().isEmpty())
            return item;
    }
    return std::nullopt;
}

std::optional<QString> citationLabel(const QString& kind, const QString& id, const JsonList& records,
    const JsonList& documents, const ClinicClock& clock)
{
    const bool record = kind == u"EVOLUCAO";
    if (!record && kind != u"DOC")
        return std::nullopt;
    const std::optional<QJsonObject> item = citedItem(record ? records : documents, id);
    if (!item)
        return std::nullopt;
    // A missing key and a stored null both fall back to "created_at". A "recorded_at" that is
    // present but unreadable does not: the label is then none.
    QJsonValue when = item->value(u"recorded_at");
    if (when.isUndefined() || when.isNull())
        when = item->value(u"created_at");
    const std::optional<QDateTime> date = serviceClinicTime(when, clock);
    if (!date)
        return std::nullopt;
    return (record ? QStringLiteral("Evolução ") : QStringLiteral("Documento "))
        + date->toString(QStringLiteral("dd/MM"));
}

} // namespace oravela
