// The patients settings hub's own endpoints: saving the registration fields (standard ones by key; the
// clinic's questions replaced as a list, a new question getting a key made from its label), the duplicate
// groups found by rule over the demo's patients, and the merge preview and merge.

#include "dev_context.h"
#include "routes/routes.h"
#include "text_fold.h"

#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace oravela::dev {

namespace {

using JsonRecords = QList<QJsonObject>;

const QString settingsStandardKey = QStringLiteral("patient_field_settings");
const QString settingsCustomKey = QStringLiteral("patient_custom_fields");

// Gives both lists in the shape the save answers with. The records go out without their store ids;
// a client names a field by its "key".
QJsonObject currentFieldSettings(const DemoStore& store)
{
    return QJsonObject { { "fields", store.allWithoutIds(settingsStandardKey) },
        { "custom_fields", store.allWithoutIds(settingsCustomKey) } };
}

// Makes a key by folding the label to lower case and turning each run of other characters into one
// underscore: "Blood type" gives "blood_type", and "blood_type_2" if that is taken. The cut to 40
// characters comes before the suffix, so a numbered key can be a little longer than 40.
QString newCustomFieldKey(const QSet<QString>& taken, const QString& label)
{
    QString base = foldedText(label).toLower();
    base.replace(QRegularExpression(QStringLiteral("[^a-z0-9]+")), QStringLiteral("_"));
    base = base.mid(0, 40);
    if (base.isEmpty() || base == u"_")
        base = QStringLiteral("campo");
    QString key = base;
    // Counting starts at 2 because the plain base stands for the first one. The caller must add
    // the result to the taken set, or two new questions with the same label would share a key.
    for (int suffix = 2; taken.contains(key); ++suffix)
        key = base + QStringLiteral("_%1").arg(suffix);
    return key;
}

// Treats the two lists differently: standard fields are changed one by one and unknown keys are
// skipped, while the clinic's questions are rebuilt in full from the request, so a stored question
// missing from the sent list is dropped.
FakeAnswer saveFieldSettings(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    for (const QJsonValue& value : body.value(u"fields").toArray()) {
        const QJsonObject sent = value.toObject();
        const QString key = sent.value(u"key").toString();
        const auto stored = store.find(settingsStandardKey, key);
        if (!stored)
            continue;
        QJsonObject changes;
        // A locked field stays as the system wants it.
        if (stored->value(u"locked").toBool())
            continue;
        // Only these three flags are copied, and only if sent; a changed label or lock in the
        // request has no effect on a standard field.
        for (const QString& flag :
            { QStringLiteral("visible"), QStringLiteral("required"), QStringLiteral("public_mode") }) {
            if (sent.contains(flag))
                changes.insert(flag, sent.value(flag));
        }
        store.update(settingsStandardKey, key, changes);
    }
    // Starts with the keys of all stored questions, including those this save is about to drop, so
    // a new question does not take over the key of a removed one.
    QSet<QString> taken;
    for (const QJsonValue& stored : store.all(settingsCustomKey))
        taken.insert(stored.toObject().value(u"key").toString());
    QJsonArray custom;
    for (const QJsonValue& value : body.value(u"custom_fields").toArray()) {
        QJsonObject field = value.toObject();
        // Returning here, before replaceAll, leaves the stored questions as they were.
        if (field.value(u"label").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Todo campo personalizado precisa de um nome."));
        QString key = field.value(u"key").toString();
        // A sent key is kept only if a stored question has it, so renaming a question does not
        // change its key. An empty or unknown key is replaced by one made from the label.
        if (key.isEmpty() || !store.find(settingsCustomKey, key)) {
            key = newCustomFieldKey(taken, field.value(u"label").toString());
            taken.insert(key);
        }
        field.insert(QStringLiteral("key"), key);
        // The key doubles as the record's id, which is what lets the find above recognise the
        // question on the next save.
        field.insert(QStringLiteral("id"), key);
        custom.append(field);
    }
    store.replaceAll(settingsCustomKey, custom);
    return FakeAnswer::json(currentFieldSettings(store));
}

// Counts the records of a collection that point to the patient; each match adds 1, since a true
// comparison converts to 1. It reads the whole collection on every call.
qint64 historyCount(const DemoStore& store, const QString& collection, const QString& patientId)
{
    qint64 count = 0;
    for (const QJsonValue& record : store.all(collection))
        count += DemoStore::idText(record.toObject().value(u"patient_id")) == patientId;
    return count;
}

// Cuts a patient down to what the duplicates list and the merge preview show, plus two history
// counts. The sorting in findDuplicates reads these counts, so their names must stay the same in
// both places.
QJsonObject duplicateEntry(const DemoStore& store, const QJsonObject& patient)
{
    const QString id = DemoStore::idText(patient.value(u"id"));
    QJsonObject entry;
    // A field the patient record lacks is left out of the entry, since inserting an undefined JSON
    // value adds no key.
    for (const char* key : { "id", "full_name", "document", "birth_date", "phone", "email", "photo_url" })
        entry.insert(QLatin1String(key), patient.value(QLatin1String(key)));
    entry.insert(QStringLiteral("medical_records"), historyCount(store, QStringLiteral("medical_records"), id));
    entry.insert(QStringLiteral("appointments"), historyCount(store, QStringLiteral("appointments"), id));
    return entry;
}

// Keeps the digits alone, so "123.456.789-09" and "12345678909" compare as equal. A value that is
// not a JSON string gives an empty text, which the caller takes as nothing to match on.
QString duplicatesDigits(const QJsonValue& value)
{
    QString digits = value.toString();
    digits.remove(QRegularExpression(QStringLiteral("\\D")));
    return digits;
}

// Records grouped when their CPF digits, their folded names, or their phone digits together with the first
// name match; each group leads with the record holding most history, since that one is kept.
QJsonObject findDuplicates(const DemoStore& store)
{
    // One patient can stand under up to three keys. The prefixes keep the rules apart, and the
    // map's sorted order makes "cpf:" groups come before "name:" and "phone:" ones, so the first
    // rule that groups a patient wins.
    QMap<QString, JsonRecords> byKey;
    for (const QJsonValue& value : store.all(QStringLiteral("patients"))) {
        const QJsonObject patient = value.toObject();
        const QString name = foldedText(patient.value(u"full_name").toString().trimmed()).toLower();
        if (const QString cpf = duplicatesDigits(patient.value(u"document")); !cpf.isEmpty())
            byKey[QStringLiteral("cpf:") + cpf].append(patient);
        if (!name.isEmpty())
            byKey[QStringLiteral("name:") + name].append(patient);
        // The first name is part of the key so that relatives sharing a phone are not grouped:
        // "Ana Lima" and "Ana L. Lima" on one number meet, "Ana Lima" and "Rui Lima" do not.
        if (const QString phone = duplicatesDigits(patient.value(u"phone")); !phone.isEmpty() && !name.isEmpty())
            byKey[QStringLiteral("phone:") + phone + u'|' + name.section(u' ', 0, 0)].append(patient);
    }
    QJsonArray groups;
    QSet<QString> grouped;
    for (auto it = byKey.begin(); it != byKey.end(); ++it) {
        if (it.value().size() < 2)
            continue;
        // Patients already placed in an earlier group are left out, so nobody appears twice. If A
        // and B share a CPF while B and C share a phone and first name, A and B form a group and
        // C, left alone under the phone key, forms none.
        JsonRecords members;
        for (const QJsonObject& patient : it.value()) {
            if (!grouped.contains(DemoStore::idText(patient.value(u"id"))))
                members.append(duplicateEntry(store, patient));
        }
        if (members.size() < 2)
            continue;
        // Records with equal history keep the order the store gave them, because the sort is
        // stable.
        std::stable_sort(members.begin(), members.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a.value(u"medical_records").toInteger() + a.value(u"appointments").toInteger()
                > b.value(u"medical_records").toInteger() + b.value(u"appointments").toInteger();
        });
        QJsonArray patients;
        for (const QJsonObject& member : members) {
            // Marked only once the group is known to have two members; a patient left alone here
            // stays free for a later key.
            grouped.insert(DemoStore::idText(member.value(u"id")));
            patients.append(member);
        }
        // The reason is the key's prefix: "name:ana lima" gives "name".
        groups.append(QJsonObject { { "reason", it.key().section(u':', 0, 0) }, { "patients", patients } });
    }
    return QJsonObject { { "total", groups.size() }, { "groups", groups } };
}

// Built from the two ids alone, so the merge can work it out again without anything being stored
// at preview time. The order counts: "merge-7-12" keeps 7 and takes in 12, and does not match the
// reverse.
QString mergeToken(const QString& targetId, const QString& sourceId)
{
    return QStringLiteral("merge-%1-%2").arg(targetId, sourceId);
}

// Shows what a merge would move and hands out the token the merge asks for; the store is not
// changed. The path's patient is the one kept, the body's is the one taken in.
FakeAnswer previewMerge(const DemoStore& store, const RecordedRequest& request)
{
    const QString targetId = request.params.value(QStringLiteral("id"));
    const QString sourceId = DemoStore::idText(request.json().toObject().value(u"source_patient_id"));
    const auto target = store.find(QStringLiteral("patients"), targetId);
    const auto source = store.find(QStringLiteral("patients"), sourceId);
    if (!target || !source)
        return DevContext::notFound();
    if (targetId == sourceId)
        return DevContext::unprocessable(QStringLiteral("Escolha dois cadastros diferentes."));
    QJsonArray transfers;
    // These are the same two collections that mergePatients moves and duplicateEntry counts. A new
    // kind of history has to be added in all three places, or the preview and the merge would
    // disagree.
    const QList<std::pair<QString, QString>> kinds { { QStringLiteral("medical_records"),
                                                         QStringLiteral("Prontuários") },
        { QStringLiteral("appointments"), QStringLiteral("Agendamentos") } };
    for (const auto& [collection, label] : kinds) {
        // Kinds with no records are left out, so a source without history gives an empty list.
        if (const qint64 count = historyCount(store, collection, sourceId); count > 0)
            transfers.append(QJsonObject { { "label", label }, { "count", count } });
    }
    return FakeAnswer::json(
        QJsonObject { { "target", duplicateEntry(store, *target) }, { "source", duplicateEntry(store, *source) },
            { "transfers", transfers }, { "preview_token", mergeToken(targetId, sourceId) } });
}

// The source's history moves to the target; the source waits among the deleted patients, where restoring it
// undoes the merge.
FakeAnswer mergePatients(DemoStore& store, const RecordedRequest& request)
{
    const QString targetId = request.params.value(QStringLiteral("id"));
    const QJsonObject body = request.json().toObject();
    const QString sourceId = DemoStore::idText(body.value(u"source_patient_id"));
    const auto target = store.find(QStringLiteral("patients"), targetId);
    // Not const, because this copy is stamped below and stored again after the patient itself has
    // been removed.
    auto source = store.find(QStringLiteral("patients"), sourceId);
    if (!target || !source)
        return DevContext::notFound();
    // The token is worked out again from this request's ids, so one from another pair or from the
    // reverse direction is refused. A missing confirmation reads as false and is refused too.
    if (body.value(u"preview_token").toString() != mergeToken(targetId, sourceId)
        || !body.value(u"confirmed_same_person").toBool())
        return DevContext::unprocessable(QStringLiteral("Confira a junção de novo antes de confirmar."));
    for (const QString& collection : { QStringLiteral("medical_records"), QStringLiteral("appointments") }) {
        for (const QJsonValue& record : store.all(collection)) {
            // The new patient_id is taken from the target's record, not from the path, so it keeps
            // the JSON type the ids are stored with.
            if (DemoStore::idText(record.toObject().value(u"patient_id")) == sourceId)
                store.update(collection, DemoStore::idText(record.toObject().value(u"id")),
                    QJsonObject { { "patient_id", target->value(u"id") } });
        }
    }
    store.remove(QStringLiteral("patients"), sourceId);
    // Holds the kept patient's name, not an id. The date below comes from the store's clock, the
    // same one the rest of the demo reads.
    source->insert(QStringLiteral("merged_into"), target->value(u"full_name"));
    source->insert(QStringLiteral("deleted_at"), store.clock().nowText());
    source->insert(QStringLiteral("reason"), QStringLiteral("Juntado com outro cadastro."));
    source->insert(QStringLiteral("days_left"), 60);
    store.create(QStringLiteral("deleted_patients"), *source);
    return FakeAnswer::json(QJsonObject { { "message", "Cadastros juntados." } });
}

const QString outreachKey = QStringLiteral("patient_outreach_settings");

// Turns the stored list into one object with the flow's id as key, so a reader picks a flow by
// name. An empty store gives an empty object.
QJsonObject outreachFlows(const DemoStore& store)
{
    QJsonObject flows;
    for (const QJsonValue& value : store.all(outreachKey)) {
        QJsonObject flow = value.toObject();
        flows.insert(DemoStore::idText(flow.take(QStringLiteral("id"))), flow);
    }
    return flows;
}

// Only the flow's switch and its messages are kept; a flow saved for the first time is created.
FakeAnswer saveOutreachFlow(DemoStore& store, const RecordedRequest& request)
{
    const QString flow = request.params.value(QStringLiteral("flow"));
    const QJsonObject body = request.json().toObject();
    // The types are checked strictly: an "enabled" sent as 1 or "true" is refused instead of being
    // read as off.
    if (!body.value(u"enabled").isBool() || !body.value(u"config").isObject())
        return DevContext::unprocessable(QStringLiteral("Ajustes de envio inválidos."));
    const QJsonObject changes { { "enabled", body.value(u"enabled") }, { "config", body.value(u"config") } };
    std::optional<QJsonObject> saved = store.update(outreachKey, flow, changes);
    // The update gives nothing back when the flow has no record yet; the created one takes the
    // path's flow as its id, so the next save finds it.
    if (!saved) {
        QJsonObject created = changes;
        created.insert("id", flow);
        saved = store.create(outreachKey, created);
    }
    saved->remove(QStringLiteral("id"));
    return FakeAnswer::json(QJsonObject { { "flow", *saved } });
}

} // namespace

// The handlers run long after this returns. They hold the context's store itself, not the local
// name, so the store must live as long as the routes do.
void registerPatientSettingsRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("PUT", QStringLiteral("/v1/patient-field-settings"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return saveFieldSettings(store, r); });
    context.onAuthed("GET", QStringLiteral("/v1/patient-duplicates"),
        [&store](const RecordedRequest&, const QJsonObject&) { return FakeAnswer::json(findDuplicates(store)); });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/merge-preview"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return previewMerge(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/merge"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return mergePatients(store, r); });
    context.onAuthed(
        "GET", QStringLiteral("/v1/patient-outreach-settings"), [&store](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "flows", outreachFlows(store) } });
        });
    context.onAuthed("PUT", QStringLiteral("/v1/patient-outreach-settings/{flow}"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return saveOutreachFlow(store, r); });
    // The public registration routes come in with this call, so whoever registers the settings hub
    // gets them as well.
    registerPublicRegistrationRoutes(context);
}

} // namespace oravela::dev
