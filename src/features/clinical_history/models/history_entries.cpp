/*
 * Brings records, documents, prescriptions and answered forms into one list of history entries.
 * Each source object is reshaped to shared fields such as title, record_type and recorded_at, then
 * gets a key made of its kind and id, and a reading of its origin and instant. Later steps use
 * that reading instead of the JSON, which matters when thousands of entries are filtered again.
 * The merged list is grouped by source, not by time; putting it in time order is left to the
 * caller.
 */
#include "features/clinical_history/models/history_entries.h"

#include "core/async/runs_on_threads.h"
#include "core/json/json_read.h"
#include "features/clinical_history/models/record_instant.h"

#include <QJsonArray>

#include <algorithm>
#include <iterator>
#include <vector>

namespace oravela {

namespace {

const QStringList historyOriginKeys { QStringLiteral("medico"), QStringLiteral("triagem"), QStringLiteral("outros") };

// The value's text when it is an origin key; empty otherwise. Read once: the text is copied out of the JSON.
// The key given back is the constant's, which thousands of entries share without counting.
QString historyOriginKeyOf(const QJsonValue& value)
{
    // A value that is not a string reads as empty text, which is no key, so it takes the same path
    // as an unknown origin.
    const qsizetype at = historyOriginKeys.indexOf(value.toString());
    return at < 0 ? QString() : historyOriginKeys.at(at);
}

QString historyKeyOf(const QString& kind, const QJsonValue& id)
{
    // A record with id 12 gets "record:12", and one without a usable id gets "record:". The kinds
    // hold no colon, which lets historyEntryKind cut the key at the first one.
    return kind + u':' + jsonIdAsString(id).value_or(QString());
}

} // namespace

const QList<HistoryOrigin>& historyOrigins()
{
    static const QList<HistoryOrigin> origins {
        { QStringLiteral("medico"), QStringLiteral("Médico") },
        { QStringLiteral("triagem"), QStringLiteral("Triagem") },
        { QStringLiteral("outros"), QStringLiteral("Outros") },
    };
    return origins;
}

QString historyOriginLabel(const QString& key)
{
    for (const HistoryOrigin& origin : historyOrigins()) {
        if (origin.key == key)
            return origin.label;
    }
    // "tudo" stands for all origins together and is not one of them, so it is named here rather
    // than in the list. An unknown key is shown as it is.
    return key == u"tudo" ? QStringLiteral("Tudo") : key;
}

QString medicalRecordOrigin(const QJsonObject& entry)
{
    // Each value is looked up once: every redraw asks this of every entry.
    const QJsonObject metadata = entry.value(u"metadata").toObject();
    // A stored origin wins only when it is one of the three keys; any other text falls through to
    // the next test instead of hiding the entry from the sub-tabs.
    if (QString origin = historyOriginKeyOf(metadata.value(u"origin")); !origin.isEmpty())
        return origin;
    if (QString origin = historyOriginKeyOf(entry.value(u"history_origin")); !origin.isEmpty())
        return origin;
    // Triage text of blanks alone does not count.
    if (!metadata.value(u"triage").toString().trimmed().isEmpty())
        return QStringLiteral("triagem");
    if (readBool(entry, u"is_document") || readBool(entry, u"is_prescription"))
        return QStringLiteral("medico");
    static const QStringList clinicalTypes { QStringLiteral("evolution"), QStringLiteral("note"),
        QStringLiteral("anamnesis") };
    if (clinicalTypes.contains(entry.value(u"record_type").toString()))
        return QStringLiteral("medico");
    return QStringLiteral("outros");
}

QString recordTypeLabel(const std::optional<QString>& type)
{
    if (!type)
        return QStringLiteral("—");
    static const QHash<QString, QString> labels {
        { QStringLiteral("evolution"), QStringLiteral("Evolução") },
        { QStringLiteral("note"), QStringLiteral("Nota") },
        { QStringLiteral("anamnesis"), QStringLiteral("Anamnese") },
        { QStringLiteral("agendamento"), QStringLiteral("Procedimento") },
        { QStringLiteral("documento"), QStringLiteral("Documento gerado") },
        { QStringLiteral("formulario"), QStringLiteral("Formulário") },
    };
    // A type without a label is shown by its raw name rather than left blank.
    return labels.value(*type, *type);
}

QJsonObject prescriptionHistoryEntry(const QJsonObject& prescription)
{
    // The insertions go into a copy that detaches from the source. Where a source field is
    // missing, inserting its undefined value removes the key from the entry, so an old "body" does
    // not survive.
    QJsonObject entry = prescription;
    const QString title = readText(prescription, u"title");
    entry.insert("title", title.trimmed().isEmpty() ? QStringLiteral("Receita") : title);
    entry.insert("body", prescription.value(u"instructions"));
    entry.insert("body_delta", prescription.value(u"instructions_delta"));
    entry.insert("record_type", QStringLiteral("documento"));
    entry.insert("recorded_at", prescription.value(u"created_at"));
    entry.insert("is_prescription", true);
    return entry;
}

std::optional<QJsonObject> formularioHistoryEntry(const QJsonObject& response)
{
    const QJsonValue completed = response.value(u"completed_at");
    const QJsonValue answers = response.value(u"answers");
    // A form needs a completion time and a non-empty answer array; one that was opened or
    // completed without answers gives no entry.
    if (completed.isNull() || completed.isUndefined() || !answers.isArray() || answers.toArray().isEmpty())
        return std::nullopt;
    const QString id = jsonIdAsString(response.value(u"id")).value_or(QString());
    const QString name = readText(response, u"form_name").trimmed();
    // The entry's own id is prefixed, so response 7 becomes "formulario-7", while formulario_id
    // keeps the id as it came. The origin in the metadata is the first thing medicalRecordOrigin
    // looks at, so these entries go under "outros".
    return QJsonObject {
        { "id", QString(QStringLiteral("formulario-") + id) },
        { "formulario_id", response.value(u"id") },
        { "title",
            name.isEmpty() ? QStringLiteral("Formulário de pré-consulta preenchido pelo paciente")
                           : QStringLiteral("Formulário %1 preenchido pelo paciente").arg(name) },
        { "form_title", name.isEmpty() ? QString(QStringLiteral("Formulário de pré-consulta")) : name },
        { "record_type", QStringLiteral("formulario") },
        { "recorded_at", completed },
        { "metadata", QJsonObject { { "origin", QStringLiteral("outros") } } },
        { "answers", answers },
        { "editable", false },
        { "is_form_response", true },
    };
}

HistoryEntryReading readHistoryRecord(const QJsonObject& record)
{
    return { medicalRecordOrigin(record), recordInstantMsecs(record.value(u"recorded_at")) };
}

QString historyEntryOrigin(const HistoryEntry& entry)
{
    // Entries without a reading have their JSON examined on each call, which is slower but gives
    // the same origin.
    return entry.reading ? entry.reading->origin : medicalRecordOrigin(entry.record);
}

std::optional<qint64> historyEntryInstant(const HistoryEntry& entry)
{
    return entry.reading ? entry.reading->instant : recordInstantMsecs(entry.record.value(u"recorded_at"));
}

namespace {

constexpr qsizetype mergeSmallestRun = 500;
constexpr qsizetype mergeMostThreads = 8;
// Short runs taken in turn: a thread the machine is slow to start holds back only the run it took.
constexpr qsizetype mergeRunsPerThread = 3;

HistoryEntry readHistoryEntry(const QString& kind, const QJsonValue& id, const QJsonObject& record)
{
    return { historyKeyOf(kind, id), record, readHistoryRecord(record) };
}

} // namespace

QList<HistoryEntry> mergeClinicalHistory(
    const JsonList& records, const JsonList& documents, const JsonList& prescriptions, const JsonList& formularios)
{
    // Thousands of records, each a key spelled, an origin and an instant read, are read once on a few threads.
    const auto readRun = [&records](qsizetype from, qsizetype to) {
        // Each run fills a list of its own and only reads the shared records, so the threads need
        // no lock.
        QList<HistoryEntry> run;
        run.reserve(to - from);
        for (qsizetype at = from; at < to; ++at)
            run.append(readHistoryEntry(QStringLiteral("record"), records.at(at).value(u"id"), records.at(at)));
        return run;
    };
    std::vector<QList<HistoryEntry>> runs
        = readInTurns(records.size(), readRun, mergeSmallestRun, mergeMostThreads, mergeRunsPerThread);
    QList<HistoryEntry> merged;
    // This is an upper bound, since forms without answers are dropped below.
    merged.reserve(records.size() + documents.size() + prescriptions.size() + formularios.size());
    for (QList<HistoryEntry>& run : runs)
        std::ranges::move(run, std::back_inserter(merged));
    // Taken by value because fields are added to it; the loaded document keeps its own.
    for (QJsonObject document : documents) {
        document.insert("record_type", QStringLiteral("documento"));
        document.insert("recorded_at", document.value(u"created_at"));
        // This mark has to be set before the entry is read: without a stored origin or triage
        // text, it is what places a document under "medico".
        document.insert("is_document", true);
        merged.append(readHistoryEntry(QStringLiteral("document"), document.value(u"id"), document));
    }
    for (const QJsonObject& prescription : prescriptions)
        merged.append(readHistoryEntry(
            QStringLiteral("prescription"), prescription.value(u"id"), prescriptionHistoryEntry(prescription)));
    for (const QJsonObject& response : formularios) {
        // The key uses the response's own id, not the prefixed one, so response 7 is "form:7".
        if (auto entry = formularioHistoryEntry(response))
            merged.append(readHistoryEntry(QStringLiteral("form"), response.value(u"id"), *entry));
    }
    return merged;
}

qsizetype clinicalHistorySize(
    const JsonList& records, const JsonList& documents, const JsonList& prescriptions, const JsonList& formularios)
{
    // Uses the same function as the merge, so the two agree on which forms count. With 10 records,
    // 2 documents, 1 prescription and 3 forms of which one is answered, the result is 14.
    const auto answered = std::ranges::count_if(
        formularios, [](const QJsonObject& response) { return formularioHistoryEntry(response).has_value(); });
    return records.size() + documents.size() + prescriptions.size() + answered;
}

QString historyEntryKind(const HistoryEntry& entry) { return entry.key.section(u':', 0, 0); }

} // namespace oravela
