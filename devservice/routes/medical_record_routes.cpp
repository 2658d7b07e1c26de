/*
 * Answers the demo service's requests about a patient's medical record: records, follow-ups, open
 * quotes, final-stretch rows, saved filters and the procedure catalogue.
 * registerMedicalRecordRoutes is the entry point and hands the same context to one registrar per
 * group. The handlers hold no state of their own: they read and write the shared DemoStore at each
 * request, so a change shows at the next read. They capture that store by reference, so it must
 * outlive the registered routes. Routes that name one item first check that it belongs to the
 * patient in the path, and answer not found otherwise.
 */
#include "dev_context.h"
#include "routes/routes.h"
#include "sheets/wristband_pdf.h"
#include "treatment_plan_records.h"

namespace oravela::dev {

namespace {

// Both sides are compared as text, because the path and query give the id as a string while the
// record's value goes through idText.
bool belongsToPatient(const QJsonObject& record, const QString& patientId)
{
    return DemoStore::idText(record.value("patient_id")) == patientId;
}

// Copies the patient's rows in store order. An empty keep means no further filter; it is tested
// before the call because calling an empty std::function throws.
QJsonArray ofPatientWhere(const DemoStore& store, const QString& collection, const QString& patientId,
    const std::function<bool(const QJsonObject&)>& keep = {})
{
    QJsonArray found;
    for (const QJsonValue& item : store.all(collection)) {
        const QJsonObject record = item.toObject();
        if (belongsToPatient(record, patientId) && (!keep || keep(record)))
            found.append(record);
    }
    return found;
}

// The clinic's rows up to the end of its week (the dashboard asks without a patient), with the patient's name.
QJsonArray clinicFinalStretch(const DemoStore& store)
{
    // Today comes from the store's clock, not the system's, so the week follows the demo's own
    // date.
    const QDate today = store.clock().today();
    // Qt counts Monday as 1 and Sunday as 7: on Wednesday the 15th this adds 7 - 3 = 4 days and
    // gives Sunday the 19th, and on a Sunday it adds 0.
    const QString sunday = today.addDays(7 - today.dayOfWeek()).toString(Qt::ISODate);
    QJsonArray rows;
    for (const QJsonValue& item : store.all("plan_final_stretch")) {
        QJsonObject row = item.toObject();
        // The first ten characters of an ISO timestamp are its date, and ISO dates sort as text in
        // calendar order. There is no lower bound, so past rows stay, as does a row without a
        // start, whose empty text sorts first.
        if (row.value("starts_at").toString().left(10) > sunday)
            continue;
        // A row whose patient is not found is still returned, just without patient_name.
        if (const auto patient = store.find("patients", DemoStore::idText(row.value("patient_id"))))
            row.insert("patient_name", patient->value("full_name"));
        rows.append(row);
    }
    return rows;
}

void registerFollowUpRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // Resolved follow-ups leave the list; undoing brings them back.
    context.onAuthed("GET", "/v1/patients/{id}/follow-ups", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString patientId = r.params.value("id");
        return FakeAnswer::json(QJsonObject {
            { "follow_ups", ofPatientWhere(store, "patient_follow_ups", patientId, [](const QJsonObject& item) {
                 // A missing or non-boolean "resolved" reads as false, so such an item stays in
                 // the list.
                 return !item.value("resolved").toBool();
             }) } });
    });
    context.onAuthed(
        "PATCH", "/v1/patients/{id}/follow-ups/{item}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto item = store.find("patient_follow_ups", r.params.value("item"));
            // An item of another patient gets the same answer as one that does not exist.
            if (!item || !belongsToPatient(*item, r.params.value("id")))
                return DevContext::notFound();
            const QJsonValue resolved = r.json().toObject().value("resolved");
            // Only a real JSON boolean passes. A missing key, null, 1 or "true" is refused before
            // anything is written, since toBool would silently turn them into false.
            if (!resolved.isBool())
                return DevContext::unprocessable("Informe se a pendência foi resolvida.");
            store.update("patient_follow_ups", r.params.value("item"), { { "resolved", resolved } });
            return FakeAnswer::empty(204);
        });
}

// A plan's commercial stage in the words the quote readers know.
QString openQuoteStage(const QString& stage)
{
    if (stage == u"open")
        return QStringLiteral("preparado");
    if (stage == u"negotiation")
        return QStringLiteral("negociado");
    // Any other stage, the empty one included, passes through unchanged.
    return stage;
}

// Decides what counts as awaiting approval: flagged as a quote, neither deleted nor approved, and
// not in one of the three closing statuses. A plan with no status still qualifies.
bool isOpenQuote(const QJsonObject& plan)
{
    // A missing key, null and "" all give an empty string here, so the three count alike as not
    // set.
    const auto absent = [&plan](QStringView key) { return plan.value(key).toString().isEmpty(); };
    const QString status = plan.value(u"status").toString();
    return plan.value(u"is_quote").toBool() && absent(u"deleted_at") && absent(u"approved_at") && status != u"cancelled"
        && status != u"expired" && status != u"completed";
}

// The patient's plans still waiting for approval, read from the plans themselves so an approval, a new quote or one
// sent to the trash shows at the next read.
QJsonObject openQuotesOf(const DemoStore& store, const QString& patientId)
{
    QJsonArray quotes;
    qint64 total = 0;
    for (const QJsonValue& value : ofPatientWhere(store, treatmentPlansKey, patientId)) {
        const QJsonObject plan = value.toObject();
        if (!isOpenQuote(plan))
            continue;
        // A stored numeric total wins, even 0; a missing or null one is computed from the plan.
        // Amounts stay in whole cents, so a stored 15000 and a computed 8050 add up to exactly
        // 23050.
        const qint64 cents
            = plan.value(u"total_cents").isDouble() ? plan.value(u"total_cents").toInteger() : demoPlanTotalCents(plan);
        total += cents;
        quotes.append(QJsonObject { { "id", DemoStore::idText(plan.value(u"id")) }, { "title", plan.value(u"title") },
            { "commercial_stage", openQuoteStage(plan.value(u"commercial_stage").toString()) },
            { "value_cents", cents }, { "sold_by", plan.value(u"sold_by") } });
    }
    // "total" is the number of quotes and "total_value_cents" their sum; a patient with none gets
    // 0, 0 and an empty list.
    return QJsonObject { { "total", quotes.size() }, { "total_value_cents", total }, { "quotes", quotes } };
}

void registerRecordSideRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/treatment-plans/open-quotes", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(openQuotesOf(store, r.queryValue("patient_id")));
    });
    // Rows up to the day asked ("to"), compared as days.
    context.onAuthed(
        "GET", "/v1/treatment-plans/final-stretch", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString to = r.queryValue("to");
            const QString patientId = r.queryValue("patient_id");
            // Without a patient the clinic view answers, bounded by the end of the week rather
            // than by "to".
            if (patientId.isEmpty())
                return FakeAnswer::json(QJsonObject { { "rows", clinicFinalStretch(store) } });
            return FakeAnswer::json(QJsonObject {
                { "rows", ofPatientWhere(store, "plan_final_stretch", patientId, [&to](const QJsonObject& row) {
                     // The day asked is included, whatever the hour of the row, because the time
                     // is cut off before comparing. An empty "to" sets no limit.
                     return to.isEmpty() || row.value("starts_at").toString().left(10) <= to;
                 }) } });
        });
}

// Each user's default filters of the record's history and procedures tabs.
void registerRecordFilterRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // Finds the user's single preferences row, or nothing when none was saved yet. The handlers
    // below capture this lambda by copy, since the local one is gone by the time a request
    // arrives.
    const auto filtersOf = [&store](const QJsonObject& user) -> std::optional<QJsonObject> {
        for (const QJsonValue& item : store.all("record_filter_preferences")) {
            if (DemoStore::idText(item.toObject().value("user_id")) == DemoStore::idText(user.value("id")))
                return item.toObject();
        }
        return std::nullopt;
    };
    context.onAuthed(
        "GET", "/v1/record-filter-preferences", [filtersOf](const RecordedRequest&, const QJsonObject& user) {
            const auto saved = filtersOf(user);
            return FakeAnswer::json(QJsonObject { { "filters", saved ? saved->value("filters") : QJsonObject {} } });
        });
    context.onAuthed(
        "PUT", "/v1/record-filter-preferences", [&store, filtersOf](const RecordedRequest& r, const QJsonObject& user) {
            QJsonObject body = r.json().toObject();
            // take removes "screen" from the body, so what is left is just the filters to store
            // under that screen's name.
            const QString screen = body.take("screen").toString();
            if (screen != u"historico" && screen != u"procedimentos")
                return DevContext::unprocessable("Tela de filtros desconhecida.");
            const auto saved = filtersOf(user);
            // Starts from what is saved so the other tab's filters survive. With "historico"
            // already stored, a save for "procedimentos" leaves both keys; saving the same screen
            // again replaces its filters whole.
            QJsonObject filters = saved ? saved->value("filters").toObject() : QJsonObject {};
            filters.insert(screen, body);
            // Updating the existing row keeps one row per user, which filtersOf relies on because
            // it returns the first match.
            if (saved)
                store.update(
                    "record_filter_preferences", DemoStore::idText(saved->value("id")), { { "filters", filters } });
            else
                store.create("record_filter_preferences", { { "user_id", user.value("id") }, { "filters", filters } });
            return FakeAnswer::json(QJsonObject { { "filters", filters } });
        });
}

// The categories with their subcategories (children of their own or categories naming them as parent)
// and the catalogue's procedures under the names executions record.
QJsonObject procedureCatalog(const DemoStore& store)
{
    const QJsonArray all = store.all("procedure_categories");
    QJsonArray categories;
    for (const QJsonValue& item : all) {
        QJsonObject category = item.toObject();
        // Only categories with a missing or null parent are listed at the top; the others appear
        // as children through the inner loop.
        if (!category.value("parent_id").isNull() && !category.value("parent_id").isUndefined())
            continue;
        // Children stored inside the category come first, then the categories that name it as
        // parent are appended.
        QJsonArray children = category.value("children").toArray();
        for (const QJsonValue& other : all) {
            if (DemoStore::idText(other.toObject().value("parent_id")) == DemoStore::idText(category.value("id")))
                children.append(QJsonObject { { "id", DemoStore::idText(other.toObject().value("id")) },
                    { "name", other.toObject().value("name") } });
        }
        categories.append(QJsonObject { { "id", DemoStore::idText(category.value("id")) },
            { "name", category.value("name") }, { "children", children } });
    }
    QJsonArray procedures;
    for (const QJsonValue& item : store.all("procedures")) {
        const QJsonObject procedure = item.toObject();
        procedures.append(QJsonObject { { "label", procedure.value("name") },
            { "category_id", procedure.value("category_id") }, { "category_ids", procedure.value("category_ids") } });
    }
    return { { "categories", categories }, { "procedures", procedures } };
}

// Shared guard of the single-record routes: it yields nothing both for an unknown record and for
// one of another patient, so callers need one check only.
std::optional<QJsonObject> patientRecordOf(const DemoStore& store, const RecordedRequest& r)
{
    const auto record = store.find("medical_records", r.params.value("item"));
    return record && belongsToPatient(*record, r.params.value("id")) ? record : std::nullopt;
}

// A record's PDF, the whole history's PDF, archiving, its origin and its versions (sending is with the
// patient's other sendings).
void registerRecordActionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/patients/{id}/medical-records/history-pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
            // The PDF starts with this heading and then has one line per record title, in store
            // order. A patient without records still gets a PDF with the heading alone.
            QStringList lines { QStringLiteral("Historico do prontuario") };
            for (const QJsonValue& item : ofPatientWhere(store, "medical_records", r.params.value("id")))
                lines.append(item.toObject().value("title").toString());
            return FakeAnswer::text(wristbandPdf(lines), 200, "application/pdf");
        });
    context.onAuthed(
        "GET", "/v1/patients/{id}/medical-records/{item}/pdf", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto record = patientRecordOf(store, r);
            return record
                ? FakeAnswer::text(wristbandPdf({ record->value("title").toString() }), 200, "application/pdf")
                : DevContext::notFound();
        });
    context.onAuthed("POST", "/v1/patients/{id}/medical-records/{item}/archive",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!patientRecordOf(store, r))
                return DevContext::notFound();
            // The default is true, so an empty body archives the record; sending "archived": false
            // brings it back.
            const bool archived = r.json().toObject().value("archived").toBool(true);
            // Dereferencing the result of update relies on the record existing, which the check
            // above has just established.
            return FakeAnswer::json(QJsonObject {
                { "record", *store.update("medical_records", r.params.value("item"), { { "archived", archived } }) } });
        });
    context.onAuthed("POST", "/v1/patients/{id}/medical-records/{item}/origin",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto record = patientRecordOf(store, r);
            if (!record)
                return DevContext::notFound();
            // The whole metadata object is written back, so the stored one is read first to keep
            // its other keys.
            QJsonObject metadata = record->value("metadata").toObject();
            // A body without "origin" yields an undefined value, and inserting that into a
            // QJsonObject removes the key, which clears the origin.
            metadata.insert("origin", r.json().toObject().value("origin"));
            return FakeAnswer::json(QJsonObject {
                { "record", *store.update("medical_records", r.params.value("item"), { { "metadata", metadata } }) } });
        });
    // What an execution consumed (supplies with lot, expiry and kit components) and its plan; a corrected
    // record keeps the supplies it was saved with.
    context.onAuthed("GET", "/v1/patients/{id}/medical-records/{item}/execution-details",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto record = patientRecordOf(store, r);
            if (!record)
                return DevContext::notFound();
            // These defaults are the answer when no details row matches: no supplies and a null
            // plan.
            QJsonObject details { { "supplies", QJsonArray() }, { "plan", QJsonValue::Null } };
            for (const QJsonValue& item : store.all("record_execution_details")) {
                if (DemoStore::idText(item.toObject().value("record_id")) == r.params.value("item"))
                    details = item.toObject();
            }
            // Must come after the loop, which replaces details whole; the record's own supplies
            // then win, even when they are an empty list.
            if (record->contains("supplies"))
                details.insert("supplies", record->value("supplies"));
            // The row's own keys only serve the lookup and are left out of the answer.
            details.remove("id");
            details.remove("record_id");
            return FakeAnswer::json(details);
        });
    context.onAuthed("GET", "/v1/patients/{id}/medical-records/{item}/versions",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto record = patientRecordOf(store, r);
            // A record without versions answers an empty list, not an error.
            return record ? FakeAnswer::json(QJsonObject { { "versions", record->value("versions").toArray() } })
                          : DevContext::notFound();
        });
}

} // namespace

void registerMedicalRecordRoutes(DevContext& context)
{
    // The init capture binds a reference to the store, so the catalogue is rebuilt from current
    // data at each request.
    context.onAuthed("GET", "/v1/medical-records/procedure-catalog",
        [&store = context.store()](
            const RecordedRequest&, const QJsonObject&) { return FakeAnswer::json(procedureCatalog(store)); });
    registerRecordActionRoutes(context);
    registerFollowUpRoutes(context);
    registerRecordSideRoutes(context);
    registerExamRoutes(context);
    registerRecordFilterRoutes(context);
}

} // namespace oravela::dev
