// An appointment's execution: the composition the execute dialog loads (procedure, materials with their
// lots and kit components, history, templates, the stored draft), the draft itself, and the execution,
// which completes the appointment, deducts the stock from the chosen lots, books the income and leaves its
// record in the patient's history.

#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"
#include "routes/stock_item_values.h"

#include <QJsonArray>
#include <QUuid>

namespace oravela::dev {

namespace {

// A draft takes the appointment's id as its own, so find, update and remove all go straight by
// that id and saving again replaces the earlier draft.
const QString executionDrafts = QStringLiteral("execution_drafts");
// Kept apart from "medical_records", to which an execution also writes: the dialog's history, its
// doses and the summary of today are all read from here.
const QString executionRecords = QStringLiteral("appointment_executions");

QJsonArray executionLotsOf(const DemoStore& store, const QString& itemId)
{
    QJsonArray lots;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_lots"))) {
        const QJsonObject lot = value.toObject();
        // Lots that are not active are never offered, and executionDeduct, which picks its default
        // lot from this list, cannot fall back on one either.
        if (DemoStore::idText(lot.value(u"item_id")) != itemId || lot.value(u"status").toString() != u"active")
            continue;
        const QJsonObject location = lot.value(u"location").toObject();
        // The id goes out as text because the dialog's lot_id is later read back with toString(),
        // which gives an empty string for a number. Fields the lot or its location lacks read as
        // Undefined and QJsonObject leaves those keys out.
        lots.append(QJsonObject { { "id", DemoStore::idText(lot.value(u"id")) },
            { "batch_number", lot.value(u"batch_number") }, { "expiry_date", lot.value(u"expiry_date") },
            { "brand", lot.value(u"brand") }, { "is_default", lot.value(u"is_deduction_default").toBool() },
            { "location_id", lot.value(u"location_id") }, { "location_name", location.value(u"name") },
            { "location_color", location.value(u"color") } });
    }
    return lots;
}

QJsonObject executionItemFields(const DemoStore& store, const QString& itemId)
{
    // An item no longer in stock becomes an empty object, so the supply is still built, with an
    // empty list of lots.
    const QJsonObject item = store.find(QStringLiteral("stock_items"), itemId).value_or(QJsonObject {});
    QJsonObject fields { { "item_name", item.value(u"name") }, { "unit", item.value(u"unit") },
        { "category", item.value(u"category") }, { "brand", item.value(u"brand") },
        { "lots", executionLotsOf(store, itemId) } };
    // Reusable items get no current_stock key at all, in line with executionDeduct, which never
    // lowers their stock. A reader has to tell a missing key from a stock of zero.
    if (item.value(u"usage_type").toString() != u"reusable")
        fields.insert("current_stock", stockRecordAmount(item.value(u"current_quantity")));
    return fields;
}

QJsonArray executionKitComponents(const DemoStore& store, const QString& kitId)
{
    QJsonArray components;
    for (const QJsonValue& value : store.all(QStringLiteral("stock_kit_components"))) {
        const QJsonObject link = value.toObject();
        // An item that is not a kit matches no link and gets an empty array, so executionSupplyOf
        // can call this for every supply without asking its kind.
        if (DemoStore::idText(link.value(u"kit_id")) != kitId)
            continue;
        const QString itemId = DemoStore::idText(link.value(u"component_item_id"));
        QJsonObject component = executionItemFields(store, itemId);
        component.insert("stock_item_id", itemId);
        component.insert("quantity", stockRecordAmount(link.value(u"quantity")));
        components.append(component);
    }
    return components;
}

QJsonObject executionSupplyOf(const DemoStore& store, const QJsonObject& planned)
{
    const QString itemId = DemoStore::idText(planned.value(u"stock_item_id"));
    QJsonObject supply = executionItemFields(store, itemId);
    // Name and unit written in the plan win over those of the stock item. That order also lets a
    // supply keep its name after its item has left the stock.
    for (const char* key : { "item_name", "unit" })
        if (planned.contains(QLatin1String(key)))
            supply.insert(QLatin1String(key), planned.value(QLatin1String(key)));
    supply.insert("stock_item_id", itemId);
    supply.insert("quantity", stockRecordAmount(planned.value(u"quantity")));
    supply.insert("kit_components", executionKitComponents(store, itemId));
    return supply;
}

// How an appointment's own supply stands against the activity's registration.
QString executionSupplyChange(const QJsonValue& registered, double quantity)
{
    // Takes Undefined, not null or zero, as the sign that the item is not registered, so the raw
    // lookup result has to be passed in.
    if (registered.isUndefined())
        return QStringLiteral("added");
    // qFuzzyCompare works relative to its arguments and is of no use around zero, hence the added
    // 1. Equality is tested before removal, so a material registered with 0 and still at 0 is
    // "none". Registered 2 against 3 is "changed", 2 against 0 is "removed".
    if (qFuzzyCompare(1.0 + registered.toDouble(), 1.0 + quantity))
        return QStringLiteral("none");
    return quantity == 0 ? QStringLiteral("removed") : QStringLiteral("changed");
}

// The registered materials, or the appointment's own list once it was edited (supplies saved on the
// appointment), each with the registered quantity beside it.
QJsonArray executionSupplies(const DemoStore& store, const QString& procedureId, const QJsonObject& appointment)
{
    const QJsonObject composition
        = store.find(QStringLiteral("procedure_compositions"), procedureId).value_or(QJsonObject {});
    // Maps a stock item id to its registered quantity, for the comparison with the edited list
    // below. If the composition lists an item twice, the later quantity stays.
    QJsonObject defaults;
    QJsonArray supplies;
    for (const QJsonValue& value : composition.value(u"supplies").toArray()) {
        QJsonObject supply = executionSupplyOf(store, value.toObject());
        supply.insert("default_quantity", supply.value(u"quantity"));
        supply.insert("change", QStringLiteral("none"));
        defaults.insert(supply.value(u"stock_item_id").toString(), supply.value(u"quantity"));
        supplies.append(supply);
    }
    // An empty array still counts as edited and returns no supplies; only an absent or non-array
    // value falls back to the registered list.
    if (!appointment.value(u"supplies").isArray())
        return supplies;
    // Follows the appointment's own list alone: a material taken out shows as "removed" when it is
    // kept there with quantity 0, while one missing from the list does not appear.
    QJsonArray edited;
    for (const QJsonValue& value : appointment.value(u"supplies").toArray()) {
        QJsonObject supply = executionSupplyOf(store, value.toObject());
        const QJsonValue registered = defaults.value(supply.value(u"stock_item_id").toString());
        // Inserting Undefined would drop the key, so an added material gets an explicit null as
        // its default quantity.
        supply.insert("default_quantity", registered.isUndefined() ? QJsonValue() : registered);
        supply.insert("change", executionSupplyChange(registered, supply.value(u"quantity").toDouble()));
        edited.append(supply);
    }
    return edited;
}

// Prepending reverses the store's order, so the record stored last comes first. The excluded id is
// the appointment being opened, whose own execution must not show up as its past.
QJsonArray executionHistoryOf(const DemoStore& store, const QString& patientId, const QString& excluded)
{
    QJsonArray history;
    for (const QJsonValue& value : store.all(executionRecords)) {
        const QJsonObject record = value.toObject();
        if (DemoStore::idText(record.value(u"patient_id")) == patientId
            && DemoStore::idText(record.value(u"appointment_id")) != excluded)
            history.prepend(record);
    }
    return history;
}

QJsonArray executionDosageOf(const QJsonArray& history, const QString& procedureName)
{
    QJsonArray dosage;
    for (const QJsonValue& value : history) {
        const QJsonObject record = value.toObject();
        // Matches on the exact name, and execution records save the appointment's service as
        // procedure_name, so a dose is listed only where that text equals the procedure's name.
        // The contains() test works because records made without a dose lack the key.
        if (record.value(u"procedure_name").toString() == procedureName && record.contains(u"dosage_amount"))
            dosage.append(QJsonObject { { "date", record.value(u"date") },
                { "dosage_amount", record.value(u"dosage_amount") }, { "dosage_unit", record.value(u"dosage_unit") } });
    }
    return dosage;
}

void executionAddToday(const DemoStore& store, const QJsonArray& history, QJsonObject& composition)
{
    // Today is the store clock's day. The history passed in already leaves out the current
    // appointment, so what is reported here comes from the patient's other visits.
    const QString today = store.clock().todayText();
    QJsonArray names;
    QString at;
    for (const QJsonValue& value : history) {
        const QJsonObject record = value.toObject();
        if (record.value(u"date").toString().left(10) != today)
            continue;
        // The first triage met is kept, and as the history is reversed that is the one stored last
        // today. Records with an empty triage are passed over.
        if (!record.value(u"triage").toString().isEmpty() && !composition.contains(u"day_triage"))
            composition.insert("day_triage", QJsonObject { { "text", record.value(u"triage") } });
        for (const QJsonValue& supply : record.value(u"supplies").toArray())
            names.append(supply.toObject().value(u"item_name"));
        at = record.value(u"time").toString();
    }
    // Names are not made unique, so items_count counts supply rows: the same gloves used in two
    // visits give 2. With no names the key is left out.
    if (!names.isEmpty())
        composition.insert("already_consumed_today",
            QJsonObject { { "item_names", names }, { "at", at }, { "items_count", names.size() } });
}

// The note templates of a kind: the demo's own and the documents saved in that kind's system folder.
QJsonArray executionTemplates(const DemoStore& store, QStringView kind)
{
    QJsonArray templates;
    for (const QJsonValue& value : store.all(QStringLiteral("execution_note_templates")))
        if (value.toObject().value(u"kind").toString() == kind)
            templates.append(value);
    // Any kind other than "triage" is treated as evolution here. The icon, not the folder's name,
    // identifies a system folder, so renaming the folder does not matter.
    const QString icon = kind == u"triage" ? QStringLiteral("system-triagem") : QStringLiteral("system-evolucoes");
    QStringList folders;
    for (const QJsonValue& folder : store.all(QStringLiteral("document_folders")))
        if (folder.toObject().value(u"icon").toString() == icon)
            folders.append(DemoStore::idText(folder.toObject().value(u"id")));
    // Documents are cut down to id, title and body, while the demo's own templates above are
    // passed on whole.
    for (const QJsonValue& value : store.all(QStringLiteral("documents"))) {
        const QJsonObject document = value.toObject();
        if (folders.contains(DemoStore::idText(document.value(u"folder_id"))))
            templates.append(QJsonObject { { "id", DemoStore::idText(document.value(u"id")) },
                { "title", document.value(u"title") }, { "body", document.value(u"body") } });
    }
    return templates;
}

// The draft's photos with the addresses they were stored under.
QJsonArray executionPhotosOf(const DemoStore& store, const QString& appointmentId)
{
    QJsonArray photos;
    const auto draft = store.find(executionDrafts, appointmentId);
    if (!draft)
        return photos;
    // The draft's payload names its photos by file_id only, and the address is looked up on each
    // read. A photo whose stored file cannot be found stays in the list without gaining a url.
    for (const QJsonValue& value : draft->value(u"payload").toObject().value(u"photos").toArray()) {
        QJsonObject photo = value.toObject();
        if (const auto stored = store.find(QStringLiteral("stored_files"), photo.value(u"file_id").toString()))
            photo.insert("url", stored->value(u"url"));
        photos.append(photo);
    }
    return photos;
}

QJsonObject executionComposition(const DemoStore& store, const QJsonObject& appointment)
{
    const QString id = DemoStore::idText(appointment.value(u"id"));
    const QString procedureId = DemoStore::idText(appointment.value(u"procedure_id"));
    const QJsonObject procedure = store.find(QStringLiteral("procedures"), procedureId).value_or(QJsonObject {});
    // Read once and used three times: for the doses, for the procedure history and for the summary
    // of today.
    const QJsonArray history = executionHistoryOf(store, DemoStore::idText(appointment.value(u"patient_id")), id);
    QJsonObject composition { { "appointment_id", id },
        { "procedure",
            QJsonObject { { "id", procedure.value(u"id") }, { "name", procedure.value(u"name") },
                { "track_dosage", procedure.value(u"track_dosage").toBool() },
                { "dosage_increment", procedure.value(u"dosage_increment") },
                { "dosage_stock_item_id", procedure.value(u"dosage_stock_item_id") },
                { "application_notes", procedure.value(u"application_notes") },
                { "post_booking_action", procedure.value(u"post_booking_action") } } },
        { "supplies", executionSupplies(store, procedureId, appointment) },
        { "composition_edited_in_plan", appointment.value(u"composition_edited_in_plan").toBool() },
        { "dosage_history", executionDosageOf(history, procedure.value(u"name").toString()) },
        { "procedure_history", history }, { "execution_photos", executionPhotosOf(store, id) },
        { "plan_linked", appointment.contains(u"treatment_plan_id") } };
    composition.insert("triage_templates", executionTemplates(store, u"triage"));
    composition.insert("evolution_templates", executionTemplates(store, u"evolution"));
    // plan_linked above tells only that the appointment carries a plan id, while this needs the
    // plan itself, so plan_linked can be true with no "plan" in the answer.
    if (const auto plan
        = store.find(QStringLiteral("treatment_plans"), DemoStore::idText(appointment.value(u"treatment_plan_id"))))
        composition.insert("plan", QJsonObject { { "id", plan->value(u"id") }, { "title", plan->value(u"title") } });
    // Left out when nothing was saved, so the presence of the key tells the dialog that there is a
    // draft to restore.
    if (const auto draft = store.find(executionDrafts, id))
        composition.insert("execution_draft", *draft);
    executionAddToday(store, history, composition);
    return composition;
}

QString executionPatientName(const DemoStore& store, const QJsonObject& appointment)
{
    const auto patient = store.find(QStringLiteral("patients"), DemoStore::idText(appointment.value(u"patient_id")));
    // The patient's record comes first; the name written on the appointment serves when no such
    // record is found.
    return patient ? patient->value(u"full_name").toString() : appointment.value(u"patient_name").toString();
}

bool executionAllowed(const QJsonObject& user)
{
    const QJsonValue permissions = user.value(u"permissions");
    // A permission list, when there is one, decides alone: even an owner whose list lacks
    // "agenda.execute" is refused. The role counts only without a list, and a user with no role at
    // all is then allowed.
    if (permissions.isArray())
        return permissions.toArray().contains(QStringLiteral("agenda.execute"));
    const QString role = user.value(u"role").toString();
    return role.isEmpty() || role == u"owner" || role == u"admin";
}

// Takes `quantity` of an item from the chosen lot (else its default one) and records the movement.
void executionDeduct(
    DemoStore& store, const QString& itemId, double quantity, const QString& lotId, const QString& note)
{
    const auto item = store.find(QStringLiteral("stock_items"), itemId);
    // Returning here leaves no trace, so unknown items, reusable ones and quantities of zero or
    // less produce no movement either.
    if (!item || quantity <= 0 || item->value(u"usage_type").toString() == u"reusable")
        return;
    // The item's total and the lot's quantity are lowered separately by the same amount; a change
    // to one of these writes needs the same change in the other to keep them in step.
    store.update(QStringLiteral("stock_items"), itemId,
        { { "current_quantity", stockRecordAmount(item->value(u"current_quantity")) - quantity } });
    // With no lot chosen, the active lots are searched for the default one; the loop does not stop
    // early, so the last of several defaults is taken. If there is none, the item's total still
    // goes down and the movement is written with an empty batch number.
    QString lot = lotId;
    if (lot.isEmpty())
        for (const QJsonValue& value : executionLotsOf(store, itemId))
            if (value.toObject().value(u"is_default").toBool())
                lot = value.toObject().value(u"id").toString();
    QString batch;
    if (const auto stored = store.find(QStringLiteral("stock_lots"), lot)) {
        store.update(QStringLiteral("stock_lots"), lot,
            { { "quantity", stockRecordAmount(stored->value(u"quantity")) - quantity } });
        batch = stored->value(u"batch_number").toString();
    }
    store.create(QStringLiteral("stock_movements"),
        QJsonObject { { "item_id", itemId }, { "item_name", item->value(u"name") }, { "type", "consumption" },
            { "quantity", quantity }, { "lot_id", lot }, { "batch_number", batch }, { "notes", note },
            { "created_at", store.clock().nowText() } });
}

void executionDeductSupplies(DemoStore& store, const QJsonArray& supplies, const QString& note)
{
    for (const QJsonValue& value : supplies) {
        const QJsonObject supply = value.toObject();
        const QString itemId = DemoStore::idText(supply.value(u"stock_item_id"));
        const double quantity = stockRecordAmount(supply.value(u"quantity"));
        // For a kit, this lowers the stock of the kit itself by the number of kits used. Its
        // components are already inside, so the loop below charges only what goes beyond them.
        executionDeduct(store, itemId, quantity, supply.value(u"lot_id").toString(), note);
        for (const QJsonValue& component : supply.value(u"kit_components").toArray()) {
            // What a component used beyond what the kits hold comes from its loose stock; less goes back.
            const QJsonObject used = component.toObject();
            const QString componentId = DemoStore::idText(used.value(u"stock_item_id"));
            // Stays 0 for a component that does not belong to the kit, so its whole quantity is
            // charged as extra.
            double perKit = 0;
            for (const QJsonValue& link : store.all(QStringLiteral("stock_kit_components")))
                if (DemoStore::idText(link.toObject().value(u"kit_id")) == itemId
                    && DemoStore::idText(link.toObject().value(u"component_item_id")) == componentId)
                    perKit = stockRecordAmount(link.toObject().value(u"quantity"));
            // The component's quantity is the total used, not the amount per kit. For 2 kits
            // holding 3 gauzes each, 8 used gives 8 - 3 * 2 = 2 to deduct, while 6 or fewer gives
            // no deduction.
            const double extra = stockRecordAmount(used.value(u"quantity")) - perKit * quantity;
            if (extra > 0)
                executionDeduct(store, componentId, extra, used.value(u"lot_id").toString(), note);
        }
    }
}

// The record an execution leaves in the patient's history: what was done, by whom, its notes, dose and photos.
QJsonObject executionHistoryRecord(
    const DemoStore& store, const QJsonObject& appointment, const QJsonObject& body, const QJsonObject& user)
{
    const QString service = appointment.value(u"service").toString();
    // Read once so that recorded_at and created_at are exactly equal.
    const QString now = store.clock().nowText();
    QJsonObject metadata { { "origin", "medico" }, { "procedure_name", service },
        { "appointment_id", appointment.value(u"id") } };
    // Only keys that were sent are copied, so the metadata shows no dose for a visit without one.
    for (const char* key : { "dosage_amount", "dosage_unit" }) {
        if (body.contains(QLatin1String(key)))
            metadata.insert(QLatin1String(key), body.value(QLatin1String(key)));
    }
    if (body.contains(u"triage_notes"))
        metadata.insert("triage", body.value(u"triage_notes"));
    if (body.contains(u"evolution_notes"))
        metadata.insert("evolution", body.value(u"evolution_notes"));
    // Photos come here under stored_file_id, the key the upload route answers with, and only their
    // ids are kept. The list is written even when it is empty.
    QJsonArray photos;
    for (const QJsonValue& photo : body.value(u"photos").toArray())
        photos.append(photo.toObject().value(u"stored_file_id"));
    metadata.insert("photo_file_ids", photos);
    // The performer may be someone other than the user who sends the execution, so it goes into
    // the metadata while the author stays the signed-in user.
    if (body.contains(u"performed_by_user_id")) {
        const QJsonValue performer = body.value(u"performed_by_user_id");
        metadata.insert("performed_by_user_id", performer);
        metadata.insert("performed_by_user_name", teamMemberName(store, performer, QString()));
    }
    const QJsonObject author { { "id", user.value(u"id") },
        { "name", teamMemberName(store, user.value(u"id"), user.value(u"name").toString()) } };
    return QJsonObject { { "patient_id", appointment.value(u"patient_id") }, { "user_id", user.value(u"id") },
        { "record_type", "agendamento" }, { "title", service }, { "body", body.value(u"notes").toString() },
        { "recorded_at", now }, { "created_at", now }, { "author", author }, { "editor", author },
        { "created_by", user.value(u"id") }, { "updated_by", user.value(u"id") }, { "metadata", metadata },
        { "supplies", body.value(u"supplies").toArray() }, { "edits", 0 }, { "automatic", false },
        { "attachments", QJsonArray() }, { "editable", true }, { "archived", false }, { "is_legacy", false } };
}

// The control guide as the preview asks for it: the visit, what was written on it and each material with its lot,
// from what the dialog shows before anything is saved.
QStringList executionGuideLines(const DemoStore& store, const QJsonObject& appointment, const QJsonObject& body)
{
    QStringList lines { QStringLiteral("Guia de controle — ") + appointment.value(u"service").toString() };
    lines.append(QStringLiteral("Paciente: ") + executionPatientName(store, appointment));
    // Text that is no ISO date leaves the line out. The time is moved to the clinic's offset
    // before printing, so a start stored in UTC shows the clinic's hour whatever the machine's
    // time zone.
    const QDateTime start = QDateTime::fromString(appointment.value(u"starts_at").toString(), Qt::ISODate);
    if (start.isValid())
        lines.append(QStringLiteral("Data: ")
            + start.toOffsetFromUtc(DemoClock::clinicOffsetSeconds).toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    lines.append(QStringLiteral("Profissional: ") + appointment.value(u"professional_name").toString());
    if (body.contains(u"performed_by_user_id"))
        lines.append(
            QStringLiteral("Executado por: ") + teamMemberName(store, body.value(u"performed_by_user_id"), {}));
    if (body.contains(u"dosage_amount"))
        lines.append(QStringLiteral("Dose: ") + QString::number(body.value(u"dosage_amount").toDouble()) + u' '
            + body.value(u"dosage_unit").toString());
    const QList<std::pair<const char*, QString>> texts { { "triage_notes", QStringLiteral("Triagem: ") },
        { "evolution_notes", QStringLiteral("Evolução: ") }, { "notes", QStringLiteral("Observações: ") } };
    // Needs a string: a missing or null note adds no line, while an empty string still prints its
    // label. The order of the table is the order on the page.
    for (const auto& [key, label] : texts) {
        if (body.value(QLatin1String(key)).isString())
            lines.append(label + body.value(QLatin1String(key)).toString());
    }
    const QJsonArray supplies = body.value(u"supplies").toArray();
    // The heading is printed only when materials follow it.
    if (!supplies.isEmpty())
        lines.append(QStringLiteral("Materiais:"));
    for (const QJsonValue& value : supplies) {
        const QJsonObject supply = value.toObject();
        // Two units of gauze from lot A1 read "• Gaze — 2 un — lote A1 val " plus the expiry day.
        // The name and unit come from the request body, the batch and expiry from the store.
        QString line = QStringLiteral("• ") + supply.value(u"item_name").toString() + QStringLiteral(" — ")
            + QString::number(stockRecordAmount(supply.value(u"quantity"))) + u' ' + supply.value(u"unit").toString();
        // An absent or unknown lot ends the line after the unit. An expiry that cannot be parsed
        // prints as nothing after "val", since an invalid QDate turns into an empty string.
        if (const auto lot = store.find(QStringLiteral("stock_lots"), supply.value(u"lot_id").toString()))
            line += QStringLiteral(" — lote ") + lot->value(u"batch_number").toString() + QStringLiteral(" val ")
                + QDate::fromString(lot->value(u"expiry_date").toString().left(10), Qt::ISODate)
                      .toString(QStringLiteral("dd/MM/yyyy"));
        lines.append(line);
    }
    QStringList added;
    for (const QJsonValue& service : body.value(u"additional_services").toArray())
        added.append(service.toString());
    if (!added.isEmpty())
        lines.append(QStringLiteral("Serviços adicionais: ") + added.join(QStringLiteral(", ")));
    return lines;
}

FakeAnswer executeAppointment(DemoStore& store, const RecordedRequest& r, const QJsonObject& user)
{
    const QString id = r.params.value(QStringLiteral("id"));
    // The three checks come before the first write, so a refused call leaves stock, finances and
    // history as they were. An unknown appointment is answered before the permission is looked at.
    const auto appointment = store.find(QStringLiteral("appointments"), id);
    if (!appointment)
        return DevContext::notFound();
    if (!executionAllowed(user))
        return FakeAnswer::json(QJsonObject { { "message", "Sem permissão para executar agendamentos." } }, 403);
    // Either mark is enough to refuse. Without this a repeated call would deduct the materials and
    // book the income a second time.
    if (appointment->value(u"has_execution").toBool() || appointment->value(u"status").toString() == u"completed")
        return DevContext::unprocessable(QStringLiteral("Este agendamento já foi executado."));
    const QJsonObject body = r.json().toObject();
    const QString service = appointment->value(u"service").toString();
    // The service name becomes the note of each stock movement, which ties the consumption to what
    // was done.
    executionDeductSupplies(store, body.value(u"supplies").toArray(), service);
    // The presence of the plan id alone makes this a plan session: it books no income here and is
    // answered as plan_deducted.
    const bool planSession = appointment->contains(u"treatment_plan_id");
    const QJsonObject procedure
        = store.find(QStringLiteral("procedures"), DemoStore::idText(appointment->value(u"procedure_id")))
              .value_or(QJsonObject {});
    // A price that is missing or zero books nothing, as toInteger() gives 0 by default. Otherwise
    // the full price is entered as pending with nothing paid, due today by the store's clock.
    if (!planSession && procedure.value(u"total_price_cents").toInteger() > 0)
        store.create(QStringLiteral("financial_entries"),
            QJsonObject {
                { "description", QString(service + QStringLiteral(" — ") + executionPatientName(store, *appointment)) },
                { "category_id", "fc2" }, { "status", "pending" },
                { "amount_cents", procedure.value(u"total_price_cents") }, { "paid_amount_cents", 0 },
                { "discount_cents", 0 }, { "due_date", store.clock().todayText() },
                { "patient_id", appointment->value(u"patient_id") }, { "appointment_id", appointment->value(u"id") },
                { "professional_name", appointment->value(u"professional_name") },
                { "created_at", store.clock().nowText() } });
    // Values the body lacks are Undefined and QJsonObject drops their keys. executionDosageOf
    // counts on that: writing null instead would list visits without a dose in the dosage history.
    store.create(executionRecords,
        QJsonObject { { "appointment_id", appointment->value(u"id") },
            { "patient_id", appointment->value(u"patient_id") }, { "date", store.clock().todayText() },
            { "procedure_name", service }, { "triage", body.value(u"triage_notes") },
            { "evolution", body.value(u"evolution_notes") }, { "notes", body.value(u"notes") },
            { "supplies", body.value(u"supplies") }, { "dosage_amount", body.value(u"dosage_amount") },
            { "dosage_unit", body.value(u"dosage_unit") },
            { "performed_by_user_id", body.value(u"performed_by_user_id") } });
    store.create(QStringLiteral("medical_records"), executionHistoryRecord(store, *appointment, body, user));
    // Sets both marks that the check above tests, so a second execution of the same appointment is
    // refused.
    store.update(QStringLiteral("appointments"), id, { { "status", "completed" }, { "has_execution", true } });
    // The draft goes last, once its content has been written to the records, and the composition
    // then no longer offers it.
    store.remove(executionDrafts, id);
    return FakeAnswer::json(QJsonObject { { "executed", true }, { "plan_deducted", planSession } });
}

} // namespace

void registerExecutionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/appointments/{id}/execution-composition"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto appointment = store.find(QStringLiteral("appointments"), r.params.value(QStringLiteral("id")));
            return appointment ? FakeAnswer::json(executionComposition(store, *appointment)) : DevContext::notFound();
        });
    context.onAuthed("PUT", QStringLiteral("/v1/appointments/{id}/execution-draft"),
        [&store](const RecordedRequest& r, const QJsonObject& user) {
            const QString id = r.params.value(QStringLiteral("id"));
            // The id comes from the path, not from the body, and updated_at from the store's
            // clock, so a client can set neither.
            const QJsonObject draft { { "id", id }, { "payload", r.json().toObject().value(u"payload") },
                { "updated_at", store.clock().nowText() }, { "updated_by_name", user.value(u"name") } };
            // The update's result tells whether a draft was there; if not, the same object is
            // created. As it carries all four fields, the first save and a later one store the
            // same shape.
            if (!store.update(executionDrafts, id, draft))
                store.create(executionDrafts, draft);
            store.update(QStringLiteral("appointments"), id, QJsonObject { { "has_execution_draft", true } });
            return FakeAnswer::json(QJsonObject { { "draft", draft } });
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/appointments/{id}/execution-draft"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value(QStringLiteral("id"));
            store.remove(executionDrafts, id);
            // The answer depends on the appointment, not on the draft: discarding when nothing was
            // saved still gives 204, and 404 means the appointment is unknown.
            const auto record
                = store.update(QStringLiteral("appointments"), id, QJsonObject { { "has_execution_draft", false } });
            return record ? FakeAnswer::empty(204) : DevContext::notFound();
        });
    // A photo of the visit, kept with the stored files and served from the demo storage.
    context.onAuthed("POST", QStringLiteral("/v1/appointments/{id}/execution-photos"),
        [&store, &context](const RecordedRequest& r, const QJsonObject&) {
            // Comes before the upload is read, so no file is stored for an unknown appointment.
            if (!store.find(QStringLiteral("appointments"), r.params.value(QStringLiteral("id"))))
                return DevContext::notFound();
            for (const tests::RecordedPart& part : r.parts) {
                // A part without a file name is a plain form field and is skipped. The first real
                // photo answers the call, so each request stores one photo at most.
                if (part.name != u"photo" || part.fileName.isEmpty())
                    continue;
                // The key is 32 hex digits without braces or dashes and goes straight into the
                // address. It is a different UUID from the file's id, so neither can be derived
                // from the other.
                const QString key = QUuid::createUuid().toString(QUuid::Id128);
                // The bytes are kept as base64 text because the record is JSON. The address is
                // built from the server's origin at upload time and stored complete; storage_key
                // repeats the key at its end, and the two must stay equal.
                const QJsonObject file = store.create(QStringLiteral("stored_files"),
                    QJsonObject { { "id", QUuid::createUuid().toString(QUuid::WithoutBraces) },
                        { "original_name", part.fileName }, { "mime_type", "image/jpeg" }, { "status", "ready" },
                        { "storage_key", key }, { "bytes", QString::fromLatin1(part.body.toBase64()) },
                        { "url",
                            QString(context.server().origin().toString() + QStringLiteral("/dev-storage/") + key) } });
                return FakeAnswer::json(
                    QJsonObject { { "stored_file_id", file.value(u"id") }, { "url", file.value(u"url") } }, 201);
            }
            return DevContext::unprocessable(QStringLiteral("Envie a foto no campo photo."));
        });
    context.onAuthed("POST", QStringLiteral("/v1/appointments/{id}/execution-guide/preview"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto appointment = store.find(QStringLiteral("appointments"), r.params.value(QStringLiteral("id")));
            if (!appointment)
                return DevContext::notFound();
            // The PDF bytes go out through text(), so the content type has to be given explicitly.
            // Nothing is written to the store, which lets the dialog preview as often as it likes.
            return FakeAnswer::text(
                demoTextPdf(executionGuideLines(store, *appointment, r.json().toObject())), 200, "application/pdf");
        });
    context.onAuthed("GET", QStringLiteral("/v1/appointments/{id}/execution-guide"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The record's past procedures live among the patient's appointments.
            const QString id = r.params.value(QStringLiteral("id"));
            // The agenda's appointment is preferred, and the second collection is asked only when
            // it has none with that id. Both kinds are read for their service alone.
            auto appointment = store.find(QStringLiteral("appointments"), id);
            if (!appointment)
                appointment = store.find(QStringLiteral("patient_appointments"), id);
            if (!appointment)
                return DevContext::notFound();
            return pdfAnswer(QString::fromUtf8("Guia de execução — ") + appointment->value(u"service").toString());
        });
    context.onAuthed("POST", QStringLiteral("/v1/appointments/{id}/execute"),
        [&store](const RecordedRequest& r, const QJsonObject& user) { return executeAppointment(store, r, user); });
}

} // namespace oravela::dev
