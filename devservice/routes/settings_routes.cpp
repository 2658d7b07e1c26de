/*
 * Plays the settings side of a clinic service over an in-memory style demo store: HTTP handlers
 * read a recorded request, change records in named collections and answer JSON. The entry point at
 * the end loads the area's data and then runs one registration function per group, each adding its
 * handlers to the same context. The handlers keep no state of their own; what one saves, another
 * reads back through the shared DemoStore, such as a test delivery that the deliveries list then
 * shows. Small helpers carry the rules that several handlers share, among them wrapping an answer
 * under one key, naming a room's unit and keeping a single default template.
 */
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>
#include <QSet>
#include <QUuid>

#include <functional>
#include <optional>

namespace oravela::dev {

namespace {

// The record a route is about, taken from the "{id}" placeholder of its path. It is text, so ids
// found as JSON values are first turned into text with DemoStore::idText before they are compared
// with it.
QString idParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Puts one value under one key, the shape most single-record answers here have: wrapped("room", r)
// answers {"room": r}.
FakeAnswer wrapped(const QString& key, const QJsonValue& value)
{
    return FakeAnswer::json(QJsonObject { { key, value } });
}

// A random secret shown once by the client; the demo keeps only what a real service would (a prefix).
QString randomToken(const QString& prefix) { return prefix + QUuid::createUuid().toString(QUuid::Id128).left(24); }

// "active" given as 1/0 keeps only the records whose "active" matches.
QJsonArray filteredByActive(const QJsonArray& records, const RecordedRequest& request)
{
    const QString active = request.queryValue(QStringLiteral("active"));
    // Without the parameter the list is left whole, so inactive records are included unless the
    // client asks for less.
    if (active.isEmpty())
        return records;
    QJsonArray kept;
    for (const QJsonValue& record : records) {
        // Only "1" asks for the active ones; "0", like any other text, keeps the inactive. A
        // record that has no "active", or has one that is not a boolean, counts as inactive.
        if (record.toObject().value(u"active").toBool() == (active == u"1"))
            kept.append(record);
    }
    return kept;
}

// A room's unit name follows its unit.
QJsonObject withUnitName(DemoStore& store, QJsonObject room)
{
    // A partial change that says nothing of the unit must leave the stored name alone, so the room
    // goes through untouched and gets no "unit_name" key.
    if (!room.contains(u"unit_id"))
        return room;
    const auto unit = store.find(QStringLiteral("units"), DemoStore::idText(room.value(u"unit_id")));
    // A unit that is not found clears the name with an explicit null. Leaving the key out would
    // keep the previous unit's name beside the new "unit_id".
    room.insert("unit_name", unit ? unit->value(u"name") : QJsonValue(QJsonValue::Null));
    return room;
}

// ---- Procedures, categories and pricing --------------------------------------------------------------

// The flows of a procedure's concierge: the procedure's own ("override") where it has one, else the clinic's
// defaults, each with its automations by moment.
const QList<std::pair<QString, QStringList>>& conciergeFlowMoments()
{
    // The order of this list is the order in which conciergeFlows answers the flows. The follow-up
    // flow "acompanhamento" is the one with two moments, "pos" and "remarket"; the others have a
    // single moment named as the flow itself.
    static const QList<std::pair<QString, QStringList>> flows { { "confirmacao", { "confirmacao" } },
        { "pre", { "pre" } }, { "acompanhamento", { "pos", "remarket" } }, { "formulario", { "formulario" } } };
    return flows;
}

// Gives one entry per known flow, whether or not anything was saved for it. The settings are found
// by composed ids: for procedure 12 and the flow "pre" the record "12-pre" is tried first, then
// "default-pre". The routes that save and delete a procedure's flow compose the id in the same
// way, so the three must change together.
QJsonArray conciergeFlows(const DemoStore& store, const QString& procedureId)
{
    QJsonArray flows;
    for (const auto& [key, moments] : conciergeFlowMoments()) {
        QJsonObject flow { { "flow", key } };
        if (const auto own = store.find("procedure_concierge", procedureId + u'-' + key)) {
            // The presence of "override" tells the client that the procedure has settings of its
            // own; a flow that falls back to the clinic's carries no such key.
            flow.insert("override",
                QJsonObject { { "procedure_id", procedureId }, { "updated_at", own->value(u"updated_at") } });
            flow.insert("automations", own->value(u"automations"));
        } else {
            // With neither an own record nor a clinic default, the flow still answers
            // "automations", as an empty object.
            const auto clinic = store.find("procedure_concierge", "default-" + key);
            flow.insert("automations", clinic ? clinic->value(u"automations") : QJsonValue(QJsonObject()));
        }
        flows.append(flow);
    }
    return flows;
}

// A saved configuration ("automations", "pos_automations", …) as the automations of each moment.
QJsonObject conciergeAutomationsOf(const QString& flow, const QJsonObject& config)
{
    // The prefix of a key picks the moment, and a key without a known prefix belongs to the flow's
    // own moment. For "acompanhamento", {"pos_automations": a, "remarket_automations": b} becomes
    // {"pos": a, "remarket": b}; for "pre", {"automations": a} becomes {"pre": a}.
    QJsonObject byMoment;
    for (auto it = config.begin(); it != config.end(); ++it) {
        QString moment = flow;
        if (it.key() == u"pos_automations")
            moment = QStringLiteral("pos");
        else if (it.key() == u"remarket_automations")
            moment = QStringLiteral("remarket");
        byMoment.insert(moment, it.value());
    }
    return byMoment;
}

// The answer of a procedure's creation and change. The count of repriced appointments starts at 0,
// and the change route overwrites it when a new price reached some.
QJsonObject procedureAnswer(const QJsonObject& procedure)
{
    return QJsonObject { { "procedure", procedure }, { "repriced_pending", 0 } };
}

// Subcategories live inside their parent's "children", as the tree is answered.
const QString categories = QStringLiteral("procedure_categories");

// The parent holding the subcategory `id`, if any.
std::optional<QJsonObject> parentOfSubcategory(const DemoStore& store, const QString& id)
{
    // Looks one level down only, as the tree has just parents and their children. The result is a
    // copy of the parent, so a caller that changes the children must write them back with
    // store.update.
    for (const QJsonValue& parent : store.all(categories)) {
        for (const QJsonValue& child : parent.toObject().value(u"children").toArray()) {
            if (DemoStore::idText(child.toObject().value(u"id")) == id)
                return parent.toObject();
        }
    }
    return std::nullopt;
}

// The parent's children with the subcategory `id` changed by `change` (dropped when it gives none).
QJsonArray childrenChanged(
    const QJsonObject& parent, const QString& id, const std::function<std::optional<QJsonObject>(QJsonObject)>& change)
{
    // Builds a new array and leaves the store alone; the caller saves it as the parent's
    // "children". The other children keep their place, and a changed one stays where it was, so an
    // edit does not reorder the list.
    QJsonArray children;
    for (const QJsonValue& child : parent.value(u"children").toArray()) {
        if (DemoStore::idText(child.toObject().value(u"id")) != id) {
            children.append(child);
            continue;
        }
        // An empty result adds nothing, which is how the deletion route drops a subcategory with
        // the same loop that the change route uses to edit one.
        if (const std::optional<QJsonObject> changed = change(child.toObject()))
            children.append(*changed);
    }
    return children;
}

// Creation and change of categories on both levels of the tree. Their deletion is registered with
// the procedures, since it may remove those too.
void registerProcedureCategoryRoutes(DevContext& context)
{
    // The handlers run long after this function has returned. Capturing this reference by
    // reference is still valid, because it is bound to the context's store and not to the local
    // name.
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/settings/procedure-categories");
    context.overAuthed("POST", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject body = r.json().toObject();
        const QString parentId = DemoStore::idText(body.value(u"parent_id"));
        // No parent means a main category. It is given an explicit null parent and an empty
        // "children" list, so later reads and additions find the array in place; a "children" sent
        // by the client is replaced.
        if (parentId.isEmpty()) {
            body.insert("parent_id", QJsonValue::Null);
            body.insert("children", QJsonArray());
            return wrapped("category", store.create(categories, body));
        }
        // The parent is looked up before anything is created, so a refused request leaves no
        // record behind. Only main categories are records of this collection, so a subcategory's
        // id is refused as a parent too.
        const std::optional<QJsonObject> parent = store.find(categories, parentId);
        if (!parent)
            return DevContext::unprocessable(QStringLiteral("Categoria principal não encontrada."));
        // Made as a record for its id, then kept under its parent.
        const QJsonObject child = store.create(categories, body);
        // The record must leave the top level again, or the subcategory would be listed twice:
        // once as a main category and once under its parent. The copy in `child` keeps the id it
        // was given.
        store.remove(categories, DemoStore::idText(child.value(u"id")));
        QJsonArray children = parent->value(u"children").toArray();
        children.append(child);
        // Lists are saved whole, so the array sent holds the earlier children as well as the new
        // one.
        store.update(categories, parentId, QJsonObject { { "children", children } });
        return wrapped("category", child);
    });
    context.overAuthed("PUT", base + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString id = idParam(r);
        QJsonObject changes = r.json().toObject();
        // The path decides which record is changed. An "id" in the body is dropped, as it could
        // otherwise give the category or the nested child another identity.
        changes.remove(QStringLiteral("id"));
        // A main category is a record and is changed directly. When there is none with this id, it
        // may be a subcategory, which is reached through the parent that holds it.
        if (const auto record = store.update(categories, id, changes))
            return wrapped("category", *record);
        const std::optional<QJsonObject> parent = parentOfSubcategory(store, id);
        if (!parent)
            return DevContext::notFound();
        // Filled inside the lambda, which runs during childrenChanged, because that function
        // returns the whole array and the answer needs just the changed child.
        QJsonObject updated;
        const QJsonArray children = childrenChanged(*parent, id, [&changes, &updated](QJsonObject child) {
            // Merges key by key, so fields the client did not send keep their values in the nested
            // child.
            for (auto it = changes.constBegin(); it != changes.constEnd(); ++it)
                child.insert(it.key(), it.value());
            updated = child;
            return std::optional<QJsonObject>(child);
        });
        store.update(categories, DemoStore::idText(parent->value(u"id")), QJsonObject { { "children", children } });
        return wrapped("category", updated);
    });
}

// Procedures with what hangs on them: pricing, supplies, the concierge's flows and the deletion of
// categories. Supplies and flows live in collections of their own, keyed by the procedure's id,
// and are not fields of the procedure.
void registerProcedureRoutes(DevContext& context)
{
    registerProcedureCategoryRoutes(context);
    // "demo_fail_reads" in the pricing record makes reading it fail: the screens that save the configuration
    // whole must then refuse to save over what they could not read.
    context.onAuthed(
        "GET", QStringLiteral("/v1/settings/pricing"), [&context](const RecordedRequest&, const QJsonObject&) {
            // The configuration is the first record of the collection; with no record at all the
            // answer is an empty "config", not an error.
            const QJsonArray records = context.store().all(QStringLiteral("pricing"));
            QJsonObject config = records.isEmpty() ? QJsonObject() : records.first().toObject();
            if (config.value(u"demo_fail_reads").toBool())
                return FakeAnswer::json(QJsonObject { { "message", "Configuração de preços indisponível." } }, 503);
            // The switch belongs to the demo and not to the configuration. Left in the answer, it
            // would come back with the next save of a client that sends the configuration whole.
            config.remove(QStringLiteral("demo_fail_reads"));
            return wrapped(QStringLiteral("config"), config);
        });
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/settings/procedures");

    context.onAuthed("POST", base, [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject record = r.json().toObject();
        // The label is set from the name on creation, replacing one the client sent, so lists that
        // show either text agree.
        record.insert("label", record.value(u"name"));
        return FakeAnswer::json(procedureAnswer(store.create("procedures", record)));
    });
    // A new price reaches the procedure's open appointments that had none ("open_unpriced_appointments").
    context.onAuthed("PUT", base + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject changes = r.json().toObject();
        const auto record = store.update("procedures", idParam(r), changes);
        if (!record)
            return DevContext::notFound();
        QJsonObject answer = procedureAnswer(*record);
        // Both values must be numbers: a price sent as null, or a procedure with no count waiting,
        // reprices nothing. With a count of 3, a change to 15000 cents answers "repriced_pending":
        // 3; the count is then cleared, so the next price change answers 0. The "procedure" in the
        // first answer was copied before the clearing and still shows the 3.
        if (changes.value(u"total_price_cents").isDouble() && record->value(u"open_unpriced_appointments").isDouble()) {
            answer.insert("repriced_pending", record->value(u"open_unpriced_appointments"));
            store.update("procedures", idParam(r), QJsonObject { { "open_unpriced_appointments", QJsonValue::Null } });
        }
        return FakeAnswer::json(answer);
    });
    context.onAuthed("POST", base + "/{id}/duplicate", [&store](const RecordedRequest& r, const QJsonObject&) {
        auto original = store.find("procedures", idParam(r));
        if (!original)
            return DevContext::notFound();
        // The copy must lose the original's id before it is created, so that it becomes a record
        // of its own. Its label is then taken from the new name, so both carry the "(cópia)" mark.
        original->remove("id");
        original->insert("name", QString(original->value(u"name").toString() + " (cópia)"));
        original->insert("label", original->value(u"name"));
        return wrapped("procedure", store.create("procedures", *original));
    });
    context.onAuthed("POST", base + "/bulk-delete", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Counts what was really removed, not what was asked. With ids [5, 5, 9] and only
        // procedure 5 in the store, the answer is 1, and the missing ones cause no error.
        int deleted = 0;
        for (const QJsonValue& id : r.json().toObject().value(u"ids").toArray())
            deleted += store.remove("procedures", DemoStore::idText(id)) ? 1 : 0;
        return FakeAnswer::json(QJsonObject { { "deleted", deleted } });
    });

    // Answers what a procedure uses up, computed anew on each read: the saved lists are completed,
    // the templates get their current names and each supply line learns which template it comes
    // from. Nothing computed here is saved.
    context.onAuthed("GET", base + "/{id}/supplies", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject composition = store.find("procedure_compositions", idParam(r)).value_or(QJsonObject {});
        // A procedure with no saved composition is answered with empty lists instead of a 404, and
        // so is a saved one that lacks some of them; the client can count on all four keys.
        for (const char* list : { "supplies", "stock_template_ids", "templates", "template_excluded_item_ids" }) {
            if (!composition.contains(QLatin1String(list)))
                composition.insert(QLatin1String(list), QJsonArray());
        }
        // This id is the procedure's, used as the key of the composition, and is not part of the
        // answer's lists.
        composition.remove("id");
        // The templates in use are named from the stock's usage templates.
        QJsonArray templates;
        // An id whose template is no longer in the stock is passed over here, though it stays in
        // "stock_template_ids". The result replaces any "templates" that was saved, so a renamed
        // template shows its present name.
        for (const QJsonValue& id : composition.value(u"stock_template_ids").toArray()) {
            if (const auto usage = store.find("stock_templates", DemoStore::idText(id)))
                templates.append(QJsonObject {
                    { "id", usage->value(u"id") }, { "name", usage->value(u"name") }, { "source", "activity" } });
        }
        composition.insert("templates", templates);
        // A line a template in use holds is that template's.
        QJsonArray supplies;
        for (const QJsonValue& value : composition.value(u"supplies").toArray()) {
            QJsonObject line = value.toObject();
            for (const QJsonValue& named : std::as_const(templates)) {
                // The lookup is used without a check because `templates` received only ids that
                // were found a moment ago. Loosening that earlier condition would make this
                // dereference an empty optional.
                const auto usage = store.find("stock_templates", DemoStore::idText(named.toObject().value(u"id")));
                for (const QJsonValue& item : usage->value(u"items").toArray()) {
                    // The first match wins, and a line saved with its own "template_id" is left
                    // alone. If templates A and B both hold stock item 7, a line for item 7 is
                    // marked with A when A comes first in "stock_template_ids". Ids are compared
                    // as text, so a number and a text of the same digits match.
                    if (!line.contains(u"template_id")
                        && DemoStore::idText(item.toObject().value(u"stock_item_id"))
                            == DemoStore::idText(line.value(u"stock_item_id"))) {
                        line.insert("template_id", usage->value(u"id"));
                        line.insert("template_name", usage->value(u"name"));
                    }
                }
            }
            supplies.append(line);
        }
        composition.insert("supplies", supplies);
        return FakeAnswer::json(composition);
    });
    context.onAuthed("PUT", base + "/{id}/supplies", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject composition = r.json().toObject();
        // The first save of a procedure finds no record to change and creates one. The procedure's
        // id is written into it then, so that the read above and later saves find it by that id.
        if (!store.update("procedure_compositions", idParam(r), composition)) {
            composition.insert("id", idParam(r));
            store.create("procedure_compositions", composition);
        }
        // Returns the lines as the client sent them, without the template names that the read
        // adds.
        return wrapped("supplies", composition.value(u"supplies"));
    });

    context.onAuthed("GET", base + "/{id}/concierge", [&store](const RecordedRequest& r, const QJsonObject&) {
        return wrapped("flows", conciergeFlows(store, idParam(r)));
    });
    // The confirmation reminder as it applies to the procedure: its own setting, else the clinic's.
    context.onAuthed("GET", QStringLiteral("/v1/procedures/{id}/concierge-config"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto own = store.find("procedure_concierge", idParam(r) + QStringLiteral("-confirmacao"));
            // With no record of its own the moment is an empty object, and the defaults below fill
            // the answer: enabled, 24 hours before, source "default". A procedure that saved only
            // {"enabled": false} answers disabled, still 24 hours, source "procedure".
            const QJsonObject moment
                = own ? own->value(u"automations").toObject().value(u"confirmacao").toObject() : QJsonObject();
            const QJsonObject resolved { { "enabled", moment.value(u"enabled").toBool(true) },
                { "hours_before", moment.value(u"hours_before").toInt(24) },
                { "source", own ? QStringLiteral("procedure") : QStringLiteral("default") } };
            return wrapped("flows", QJsonArray { QJsonObject { { "flow", "confirmacao" }, { "resolved", resolved } } });
        });
    context.onAuthed("PUT", base + "/{id}/concierge", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        const QString flow = body.value(u"flow").toString();
        // Both are needed: the flow is part of the record's id, and a "config" that is not an
        // object could not be split into moments.
        if (flow.isEmpty() || !body.value(u"config").isObject())
            return DevContext::unprocessable("Informe o fluxo e a configuração.");
        const QString id = idParam(r) + u'-' + flow;
        // The automations are stored by moment, the form in which conciergeFlows and the
        // confirmation reminder read them, rather than under the key names the client sent.
        const QJsonObject own { { "flow", flow },
            { "automations", conciergeAutomationsOf(flow, body.value(u"config").toObject()) },
            { "updated_at", store.clock().nowText() } };
        // Changes the record when the procedure already has this flow, else creates it with the
        // composed id. Either way the answer is the stored record.
        const auto saved = store.update("procedure_concierge", id, own);
        QJsonObject record = saved.value_or(QJsonObject());
        if (!saved) {
            QJsonObject created = own;
            created.insert("id", id);
            record = store.create("procedure_concierge", created);
        }
        return wrapped("flow", record);
    });
    context.onAuthed("DELETE", base + "/{id}/concierge/{key}", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Removing the own record is what returns the flow to the clinic's defaults, as the next
        // read no longer finds it. Deleting a flow that has none also answers 204, so repeating
        // the request does no harm.
        store.remove("procedure_concierge", idParam(r) + u'-' + r.params.value("key"));
        return FakeAnswer::empty(204);
    });

    // Deleting a category may take its procedures with it.
    context.onAuthed(
        "DELETE", "/v1/settings/procedure-categories/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = idParam(r);
            // A subcategory is not a record of the collection, so it is handled by saving its
            // parent without it. This branch returns before the cascade, which applies to main
            // categories only.
            if (const std::optional<QJsonObject> parent = parentOfSubcategory(store, id)) {
                const QJsonArray children
                    = childrenChanged(*parent, id, [](const QJsonObject&) { return std::optional<QJsonObject>(); });
                store.update(
                    categories, DemoStore::idText(parent->value(u"id")), QJsonObject { { "children", children } });
                return FakeAnswer::empty(204);
            }
            if (!store.remove("procedure_categories", id))
                return DevContext::notFound();
            // Runs after the category itself is gone, so an unknown id has already answered 404
            // and no procedure is touched for it. Without "cascade=1" the procedures stay in the
            // store.
            if (r.queryValue("cascade") == u"1") {
                for (const QJsonValue& item : store.all("procedures")) {
                    if (DemoStore::idText(item.toObject().value(u"category_id")) == id)
                        store.remove("procedures", DemoStore::idText(item.toObject().value(u"id")));
                }
            }
            return FakeAnswer::empty(204);
        });
}

// ---- Rooms and agenda professionals ---------------------------------------------------------------------

void registerRoomRoutes(DevContext& context)
{
    // Rooms pass through withUnitName on both creation and change, so the unit name stored with a
    // room is the one its unit had at that save.
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/settings/rooms", [&store](const RecordedRequest& r, const QJsonObject&) {
        return wrapped("room", store.create("rooms", withUnitName(store, r.json().toObject())));
    });
    context.onAuthed("PUT", "/v1/settings/rooms/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto room = store.update("rooms", idParam(r), withUnitName(store, r.json().toObject()));
        return room ? wrapped("room", *room) : DevContext::notFound();
    });
    context.onAuthed(
        "GET", "/v1/settings/agenda-professionals", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonArray professionals = filteredByActive(store.all("agenda_professionals"), r);
            // The plain list is the usual answer; the history and the names with hours are added
            // only on request. The active filter applies to the professionals alone, so the
            // history is complete even with "active=1".
            if (r.queryValue("with_history") != u"1")
                return wrapped("professionals", professionals);
            // The names that keep working hours, as the service compares them: trimmed and lower case.
            QSet<QString> names;
            // The set drops repetitions once the names are normalised: " Ana " and "ana" give one
            // entry, "ana". Its order is unspecified, so a client should treat "with_hours" as a
            // set to look names up in.
            for (const QJsonValue& item : store.all("professional_work_intervals"))
                names.insert(item.toObject().value(u"professional_name").toString().trimmed().toLower());
            QJsonArray withHours;
            for (const QString& name : std::as_const(names))
                withHours.append(name);
            return FakeAnswer::json(QJsonObject { { "professionals", professionals },
                { "history", store.all("agenda_professional_history") }, { "with_hours", withHours } });
        });
    // A professional with history is kept as inactive, as the real service does.
    context.onAuthed(
        "DELETE", "/v1/settings/agenda-professionals/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = idParam(r);
            // Checked first because the name is read from the record just below, and an empty
            // result could not be dereferenced.
            if (!store.find("agenda_professionals", id))
                return DevContext::notFound();
            const QString name = store.find("agenda_professionals", id)->value(u"name").toString();
            // History is found by the professional's name, compared exactly, as that is what ties
            // an appointment to them here. One appointment is enough: the loop marks the
            // professional inactive and returns before the removal. The client must read
            // "deactivated" to know which of the two happened, as both answer with success.
            for (const QJsonValue& entry : store.all("appointments")) {
                if (entry.toObject().value(u"professional_name").toString() == name) {
                    store.update("agenda_professionals", id, QJsonObject { { "active", false } });
                    return FakeAnswer::json(QJsonObject { { "deactivated", true },
                        { "message", "O profissional tem histórico na agenda e foi mantido como inativo." } });
                }
            }
            store.remove("agenda_professionals", id);
            return FakeAnswer::json(QJsonObject { { "deactivated", false } });
        });
}

// ---- Print templates -----------------------------------------------------------------------------------

// One default template per kind: a template made the default takes the mark from the others of its kind.
void keepOnePrintDefault(DemoStore& store, const QJsonObject& chosen)
{
    // A template saved without the mark changes nothing, so a kind may well have no default at
    // all. Only a JSON true counts; a 1 or a text does not.
    if (chosen.value(u"is_default") != QJsonValue(true))
        return;
    const QString id = DemoStore::idText(chosen.value(u"id"));
    for (const QJsonValue& value : store.all("print_templates")) {
        const QJsonObject other = value.toObject();
        const QString otherId = DemoStore::idText(other.value(u"id"));
        // The chosen template is left out by id, or it would lose the mark it was just given.
        // Templates of another "template_type" keep theirs: a new default prescription does not
        // touch the default of the certificates.
        if (otherId != id && other.value(u"template_type") == chosen.value(u"template_type")
            && other.value(u"is_default").toBool())
            store.update("print_templates", otherId, { { "is_default", false } });
    }
}

// Creation and change save first and settle the default afterwards, because keepOnePrintDefault
// needs the saved record's id and kind.
void registerPrintRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/settings/print-templates", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        // A name of spaces alone is refused like a missing one, before anything is stored.
        if (body.value(u"name").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o nome do modelo."));
        const QJsonObject created = store.create("print_templates", body);
        keepOnePrintDefault(store, created);
        return FakeAnswer::json(QJsonObject { { "template", created } }, 201);
    });
    context.onAuthed(
        "PUT", "/v1/settings/print-templates/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto updated = store.update("print_templates", idParam(r), r.json().toObject());
            if (!updated)
                return DevContext::notFound();
            // Works on the stored record and not on the body, since a change that sends only
            // {"is_default": true} does not say which kind the template is.
            keepOnePrintDefault(store, *updated);
            return FakeAnswer::json(QJsonObject { { "template", *updated } });
        });
    context.onAuthed(
        "GET", "/v1/settings/print-templates/{id}/preview", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto printTemplate = store.find("print_templates", idParam(r));
            return printTemplate ? pdfAnswer(printTemplate->value(u"name").toString()) : DevContext::notFound();
        });
}

// ---- Integrations ----------------------------------------------------------------------------------------

// The exams waiting for a patient. An uploaded file whose name holds the demo CPF goes to its patient at
// once, one whose name says "falha" is refused, any other waits in the inbox.
void registerDeviceImportRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/device-imports", [&store](const RecordedRequest&, const QJsonObject&) {
        QJsonArray waiting;
        for (const QJsonValue& item : store.all("device_imports")) {
            // Only unmatched imports wait here. Linked and discarded ones stay in the store with
            // another status, which is what takes them off this list.
            if (item.toObject().value(u"status").toString() == u"unmatched")
                waiting.append(item);
        }
        return wrapped("imports", waiting);
    });
    context.onAuthed("POST", "/v1/device-imports/upload", [&store](const RecordedRequest& r, const QJsonObject&) {
        for (const tests::RecordedPart& part : r.parts) {
            // Other form fields, and a file field left empty, are passed over. The first real file
            // decides the answer, as each path after this returns; further files of the same
            // upload are not looked at.
            if (part.name != u"file" || part.fileName.isEmpty())
                continue;
            // Tested before the CPF, so a file name that holds both is refused and leaves no
            // record.
            if (part.fileName.contains(u"falha"))
                return DevContext::unprocessable(QStringLiteral("Não deu para ler este arquivo."));
            // Decides both the status and the hint: a recognised file is stored as "attached" with
            // the patient's CPF as hint, any other as "unmatched" with an empty hint, and so it
            // appears in the waiting list.
            const bool known = part.fileName.contains(u"12345678909");
            return wrapped("import",
                store.create("device_imports",
                    QJsonObject { { "status", known ? "attached" : "unmatched" }, { "source", "upload" },
                        { "description", part.fileName }, { "created_at", store.clock().nowText() },
                        { "patient_hint", known ? QJsonObject { { "cpf", "123.456.789-09" } } : QJsonObject {} } }));
        }
        // Reached when the loop found no usable file. The error is also given under "file", the
        // name of the form field it concerns.
        return DevContext::unprocessable(
            "Envie um arquivo.", QJsonObject { { "file", QJsonArray { "Envie um arquivo." } } });
    });
    context.onAuthed("POST", "/v1/device-imports/{id}/link", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Keeps the chosen patient with the import and takes it off the waiting list in the same
        // change.
        const auto linked = store.update("device_imports", idParam(r),
            QJsonObject { { "status", "attached" }, { "patient_id", r.json().toObject().value(u"patient_id") } });
        return linked ? FakeAnswer::empty(204) : DevContext::notFound();
    });
    context.onAuthed("POST", "/v1/device-imports/{id}/discard", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto discarded = store.update("device_imports", idParam(r), QJsonObject { { "status", "discarded" } });
        return discarded ? FakeAnswer::empty(204) : DevContext::notFound();
    });
}

// Keys, webhooks and device connectors, with the exams that devices send. Secrets are made for the
// answer that shows them; keys and connectors are revoked by a mark, not removed.
void registerIntegrationRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/settings/api-keys", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString plainKey = randomToken("orv_live_");
        // The record keeps 13 characters: the 9 of "orv_live_" and the first 4 random ones, enough
        // to tell keys apart in a list. The whole key is only in this answer and cannot be read
        // back later.
        const QJsonObject key = store.create("api_keys",
            QJsonObject { { "name", r.json().toObject().value(u"name") }, { "key_prefix", plainKey.left(13) },
                { "last_used_at", QJsonValue::Null } });
        return FakeAnswer::json(QJsonObject { { "api_key", key }, { "plain_key", plainKey } });
    });
    // A revoked key stays listed, marked by when it stopped working.
    context.onAuthed("DELETE", "/v1/settings/api-keys/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Revoking is a change and not a removal. A second request for the same key succeeds too
        // and writes a new time.
        const auto revoked
            = store.update("api_keys", idParam(r), QJsonObject { { "revoked_at", store.clock().nowText() } });
        return revoked ? FakeAnswer::empty(204) : DevContext::notFound();
    });

    context.onAuthed("POST", "/v1/settings/webhooks", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject webhook = r.json().toObject();
        // Active unless the client sent otherwise.
        if (!webhook.value(u"is_active").isBool())
            webhook.insert("is_active", true);
        // The secret travels beside the webhook and not inside it, so it is not part of the stored
        // record or of later lists.
        return FakeAnswer::json(
            QJsonObject { { "webhook", store.create("webhooks", webhook) }, { "secret", randomToken("whsec_") } });
    });
    context.onAuthed("POST", "/v1/settings/webhooks/{id}/roll", [&store](const RecordedRequest& r, const QJsonObject&) {
        // Gives a new secret for an existing webhook. Nothing is written, since the store holds no
        // secret to replace.
        return store.find("webhooks", idParam(r)) ? wrapped("secret", randomToken("whsec_")) : DevContext::notFound();
    });
    // A test call is answered by the demo receiver at once, and shows up first among the deliveries.
    context.onAuthed("POST", "/v1/settings/webhooks/{id}/test", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (!store.find("webhooks", idParam(r)))
            return DevContext::notFound();
        // The id from the path is text and is stored here as a number, so whoever reads deliveries
        // must compare the two in one form.
        store.create("webhook_deliveries",
            QJsonObject { { "webhook_id", idParam(r).toInt() }, { "event", "webhook.test" }, { "status", "success" },
                { "attempts", 1 }, { "response_status", 200 }, { "created_at", store.clock().nowText() } });
        return FakeAnswer::json(QJsonObject { { "ok", true } });
    });
    context.onAuthed(
        "GET", "/v1/settings/webhooks/{id}/deliveries", [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!store.find("webhooks", idParam(r)))
                return DevContext::notFound();
            QJsonArray deliveries;
            for (const QJsonValue& item : store.all("webhook_deliveries")) {
                // Turns the stored number into text to compare it with the path's id: 7 becomes
                // "7". Reading the value directly with toString() would give an empty text for a
                // number, and no delivery would match.
                if (item.toObject().value(u"webhook_id").toVariant().toString() == idParam(r))
                    deliveries.prepend(item);
            }
            return wrapped("deliveries", deliveries);
        });

    context.onAuthed("POST", "/v1/settings/device-connectors", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject connector = store.create("device_connectors",
            QJsonObject { { "name", r.json().toObject().value(u"name") }, { "status", "pending" } });
        // The activation code is eight hexadecimal digits from the same generator, called with no
        // prefix. It goes out with this answer and is not stored; the next route gives another one
        // on request.
        return FakeAnswer::json(
            QJsonObject { { "connector", connector }, { "activation_code", randomToken("").left(8) } });
    });
    context.onAuthed("POST", "/v1/settings/device-connectors/{id}/activation-code",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            return store.find("device_connectors", idParam(r)) ? wrapped("activation_code", randomToken("").left(8))
                                                               : DevContext::notFound();
        });

    // A switched-off connector stays listed, marked by when it stopped.
    context.onAuthed(
        "DELETE", "/v1/settings/device-connectors/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            // Both fields change together, so a connector that was online does not go on showing
            // as connected after it was switched off.
            const auto revoked = store.update("device_connectors", idParam(r),
                QJsonObject { { "revoked_at", store.clock().nowText() }, { "online", false } });
            return revoked ? FakeAnswer::empty(204) : DevContext::notFound();
        });
    registerDeviceImportRoutes(context);

    context.onAuthed("POST", "/v1/settings/integrations/requests", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "message", "Solicitação registrada. Nossa equipe entrará em contato." } });
    });
}

// ---- AI settings -----------------------------------------------------------------------------------------

QJsonObject aiUsageReport(const RecordedRequest& request)
{
    // Two fixed entries, for two different patients, placed inside the period asked: the first
    // takes the day in "from" and the second the day in "to", each with a fixed hour added. The
    // report therefore has something to show whatever period the client picks.
    QJsonArray entries {
        QJsonObject { { "id", 1 }, { "patient_id", 2001 }, { "patient_name", "Beatriz Almeida" },
            { "feature_label", "Resumo da consulta" }, { "detail", "Resumo gerado da gravação" },
            { "user_name", "Dra. Ana Souza" }, { "risk_label", QString::fromUtf8("Médio") },
            { "at", QString(request.queryValue("from") + "T14:10:00Z") } },
        QJsonObject { { "id", 2 }, { "patient_id", 2002 }, { "patient_name", "Carlos Pereira" },
            { "feature_label", QString::fromUtf8("Gravação") }, { "detail", "" }, { "user_name", "Dr. Bruno Lima" },
            { "risk_label", "Baixo" }, { "at", QString(request.queryValue("to") + "T09:30:00Z") } },
    };
    // The filter runs before the summary is built, so its entry, patient and AI call figures
    // follow the entries kept.
    const QString patientId = request.queryValue("patient_id");
    if (!patientId.isEmpty()) {
        QJsonArray kept;
        for (const QJsonValue& entry : entries) {
            if (DemoStore::idText(entry.toObject().value(u"patient_id")) == patientId)
                kept.append(entry);
        }
        entries = kept;
    }
    // The number of entries also serves as the number of patients, as no two entries share one.
    // The AI calls are 2 x entries + 3: 7 for the whole list, 5 for one patient, 3 for a patient
    // without entries. The recordings, the summaries and "by_feature" are fixed and do not follow
    // the filter.
    return QJsonObject {
        { "summary",
            QJsonObject { { "entries", entries.size() }, { "patients", entries.size() }, { "recordings", 1 },
                { "summaries", 1 }, { "ai_calls", 2 * entries.size() + 3 } } },
        { "entries", entries },
        { "truncated", false },
        { "by_feature",
            QJsonArray { QJsonObject { { "feature_label", "Resumo da consulta" },
                             { "risk_label", QString::fromUtf8("Médio") }, { "count", 1 } },
                QJsonObject {
                    { "feature_label", QString::fromUtf8("Gravação") }, { "risk_label", "Baixo" }, { "count", 1 } },
                QJsonObject { { "feature_label", "Sugestão de resposta no financeiro" }, { "count", 3 } } } },
    };
}

// The prescription assistant's settings and files, then the usage report. The settings are a
// single record with the id "1" that the saves change but do not create, so it has to come from
// the demo data.
void registerAiRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/settings/prescription-assistant", [&store](const RecordedRequest&, const QJsonObject&) {
            QJsonObject settings = store.find("prescription_assistant", "1").value_or(QJsonObject {});
            // The id is only the demo's way to find the single record; it is removed from the
            // answers of both the read and the save.
            settings.remove("id");
            return FakeAnswer::json(
                QJsonObject { { "settings", settings }, { "files", store.all("prescription_assistant_files") } });
        });
    context.onAuthed(
        "PUT", "/v1/settings/prescription-assistant", [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonObject settings
                = store.update("prescription_assistant", "1", r.json().toObject()).value_or(QJsonObject {});
            settings.remove("id");
            return wrapped("settings", settings);
        });
    context.onAuthed("POST", "/v1/settings/prescription-assistant/files",
        [&store](const RecordedRequest& r, const QJsonObject& user) {
            // As with the device imports, the first part named "file" that has a file name settles
            // the request, and falling out of the loop means no file was sent.
            for (const tests::RecordedPart& part : r.parts) {
                if (part.name == u"file" && !part.fileName.isEmpty()) {
                    // A demo file whose name says "ilegivel" cannot be read.
                    if (part.fileName.contains(u"ilegivel"))
                        return DevContext::unprocessable(QStringLiteral("Não deu para ler o texto deste arquivo."));
                    // No text is extracted: "chars" is given the file's size in bytes, the same
                    // figure as "size". The author is the signed-in user's name, kept as it was at
                    // the time of the upload.
                    return wrapped("file",
                        store.create("prescription_assistant_files",
                            QJsonObject { { "name", part.fileName }, { "size", part.body.size() },
                                { "chars", part.body.size() }, { "author", user.value("name") },
                                { "created_at", store.clock().nowText() } }));
                }
            }
            return DevContext::unprocessable(
                "Envie um arquivo.", QJsonObject { { "file", QJsonArray { "Envie um arquivo." } } });
        });

    context.onAuthed("GET", "/v1/settings/ai-usage-report",
        [](const RecordedRequest& r, const QJsonObject&) { return FakeAnswer::json(aiUsageReport(r)); });
    context.onAuthed("GET", "/v1/settings/ai-usage-report/pdf", [](const RecordedRequest& r, const QJsonObject&) {
        return pdfAnswer("Uso de IA " + r.queryValue("from") + " a " + r.queryValue("to"));
    });
}

// ---- Sidebar preferences and quick slots (per user) ------------------------------------------------------

// Saves `changes` as the user's record of `collection` and answers `keys` from the user's record, or from
// the "default" record for a user who saved none (a missing key answers an empty list).
FakeAnswer perUser(DemoStore& store, const QString& collection, const QStringList& keys, const QJsonObject& user,
    const std::optional<QJsonObject>& changes)
{
    // The user's own id is the id of their record, so each user has at most one in a collection,
    // and "default" stands beside them as an ordinary record.
    const QString id = DemoStore::idText(user.value(u"id"));
    // With no `changes` this is a plain read and nothing is written. Otherwise the first save of a
    // user creates their record and the following ones change it.
    if (changes && !store.update(collection, id, *changes)) {
        QJsonObject record = *changes;
        record.insert("id", id);
        store.create(collection, record);
    }
    // Read after the save, so a save answers what is now stored. The user's record replaces the
    // default one whole; the two are not merged. A user whose record lacks "hidden" gets an empty
    // list for it, not the default's.
    const QJsonObject record
        = store.find(collection, id).value_or(store.find(collection, "default").value_or(QJsonObject {}));
    QJsonObject answer;
    // Only the asked keys are answered, which keeps the record's id and other fields out.
    for (const QString& key : keys)
        answer.insert(key, record.contains(key) ? record.value(key) : QJsonArray());
    return FakeAnswer::json(answer);
}

void registerSidebarRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // The lambdas copy this list because they outlive the function; captured by reference it would
    // be gone when the first request arrives.
    const QStringList sidebarKeys { "items", "hidden" };
    context.onAuthed(
        "GET", "/v1/sidebar-preferences", [&store, sidebarKeys](const RecordedRequest&, const QJsonObject& user) {
            return perUser(store, "sidebar_preferences", sidebarKeys, user, std::nullopt);
        });
    context.onAuthed(
        "PUT", "/v1/sidebar-preferences", [&store, sidebarKeys](const RecordedRequest& r, const QJsonObject& user) {
            // Both lists are saved at each request. One that is missing or is not an array becomes
            // an empty list, so a client that changes the order alone must still send "hidden", or
            // it is cleared.
            const QJsonObject body = r.json().toObject();
            return perUser(store, "sidebar_preferences", sidebarKeys, user,
                QJsonObject {
                    { "items", body.value(u"items").toArray() }, { "hidden", body.value(u"hidden").toArray() } });
        });
    context.onAuthed("GET", "/v1/quick-slots", [&store](const RecordedRequest&, const QJsonObject& user) {
        return perUser(store, "quick_slots", { "slots" }, user, std::nullopt);
    });
    context.onAuthed("PUT", "/v1/quick-slots", [&store](const RecordedRequest& r, const QJsonObject& user) {
        // Goes through toArray() so that the saved "slots" is a list whatever the body held; a
        // body without it empties the user's slots.
        return perUser(store, "quick_slots", { "slots" }, user,
            QJsonObject { { "slots", r.json().toObject().value(u"slots").toArray() } });
    });
}

} // namespace

// Called once per context by registerAllRoutes. The handlers added here keep references to the
// context or its store, so both must live as long as requests can arrive.
void registerSettingsRoutes(DevContext& context)
{
    // Comes first because the handlers below expect the area's records, such as the "default"
    // ones, and because the area's generic routes are to be in place before the specific ones are
    // registered.
    context.loadArea(QStringLiteral("settings"));
    registerProcedureRoutes(context);
    registerRoomRoutes(context);
    registerPrintRoutes(context);
    registerIntegrationRoutes(context);
    registerAiRoutes(context);
    registerSidebarRoutes(context);
}

} // namespace oravela::dev
