/*
 * Pure functions over appointment lists and batch items, keeping no state between calls. On the
 * way in they filter appointments, look for a shared patient and turn records into pending items;
 * on the way out they count results, word the notice and pick failed ids. Ids tie the two sides
 * together, so the failed ids can be matched back to appointments for another run.
 */
#include "features/agenda/batch/batch_rules.h"

#include "core/utils/plural_text.h"
#include "features/agenda/models/agenda_grouping.h"

#include <QSet>

namespace oravela {

QString batchItemLabel(const QJsonObject& appointment)
{
    QStringList parts;
    for (const char16_t* key : { u"patient_name", u"service" }) {
        const QString text = readText(appointment, key);
        if (!text.isEmpty())
            parts.append(text);
    }
    return parts.join(QString::fromUtf8(" · "));
}

JsonList batchExecutableAppointments(const JsonList& appointments)
{
    static const QSet<QString> finishedStatuses { QStringLiteral("completed"), QStringLiteral("cancelled"),
        QStringLiteral("no_show") };
    JsonList kept;
    for (const QJsonObject& appointment : appointments) {
        // Statuses are excluded by name, so one not listed above counts as executable.
        if (!agendaRecordId(appointment).isEmpty() && !finishedStatuses.contains(readText(appointment, u"status")))
            kept.append(appointment);
    }
    return kept;
}

std::optional<QString> batchSharedPatientId(const JsonList& appointments)
{
    std::optional<QString> shared;
    for (const QJsonObject& appointment : appointments) {
        const std::optional<QString> id = jsonIdAsString(appointment.value(u"patient_id"));
        // Gives up at the first missing, empty or differing id. An empty list never sets `shared`
        // and so also yields nothing.
        if (!id || id->isEmpty() || (shared && *shared != *id))
            return std::nullopt;
        shared = id;
    }
    return shared;
}

QList<BatchItem> batchItemsFor(const JsonList& appointments)
{
    QList<BatchItem> items;
    for (const QJsonObject& appointment : appointments)
        items.append({ agendaRecordId(appointment), batchItemLabel(appointment), BatchItemStatus::pending, {} });
    return items;
}

// Pending and running items count only towards the total, which keeps finished() false until they
// end. For an empty list it is true, as 0 + 0 equals 0.
BatchCounts batchCounts(const QList<BatchItem>& items)
{
    BatchCounts counts;
    counts.total = int(items.size());
    for (const BatchItem& item : items) {
        counts.done += item.status == BatchItemStatus::success ? 1 : 0;
        counts.failed += item.status == BatchItemStatus::error ? 1 : 0;
    }
    return counts;
}

QString batchFinishedNotice(const BatchCounts& counts)
{
    QString text = QStringLiteral("Lote: ")
        + countedText(counts.done, QStringLiteral("executado"), QStringLiteral("executados"));
    if (counts.failed > 0)
        text += QString::fromUtf8(" · %1 com erro").arg(counts.failed);
    return text;
}

QStringList batchFailedIds(const QList<BatchItem>& items)
{
    QStringList ids;
    for (const BatchItem& item : items) {
        if (item.status == BatchItemStatus::error)
            ids.append(item.id);
    }
    return ids;
}

JsonList batchAppointmentsWithIds(const JsonList& appointments, const QStringList& ids)
{
    JsonList chosen;
    for (const QJsonObject& appointment : appointments) {
        // Walks the appointments rather than the ids, so an id repeated in `ids` does not repeat
        // its appointment, and an id without a match is dropped silently; batchIdsMissingFrom
        // finds those.
        if (ids.contains(agendaRecordId(appointment)))
            chosen.append(appointment);
    }
    return chosen;
}

QStringList batchIdsMissingFrom(const JsonList& appointments, const QStringList& ids)
{
    // The set makes each lookup cheap, while walking `ids` itself keeps their order and any
    // repeats.
    QSet<QString> present;
    for (const QJsonObject& appointment : appointments)
        present.insert(agendaRecordId(appointment));
    QStringList missing;
    for (const QString& id : ids) {
        if (!present.contains(id))
            missing.append(id);
    }
    return missing;
}

} // namespace oravela
