// The clinic's WhatsApp numbers with their QR pairing and official validation, the attendance teams with the
// first-responder rule, and the dispatch routes. The demo's switches (`whatsapp_demo_settings.json`) make
// the Evolution gateway absent or a read or save fail, so each refusal can be seen on screen.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// The four collection names are the only link between the handlers here and the records in the
// store; reads and writes of one kind of record must go through the same constant.
const QString instancesCollection = QStringLiteral("whatsapp_instances");
const QString teamsCollection = QStringLiteral("whatsapp_teams");
const QString routesCollection = QStringLiteral("whatsapp_dispatch_routes");
const QString settingsCollection = QStringLiteral("whatsapp_demo_settings");
// One id opens two single records: the demo settings and the stored dispatch routes, each in its
// own collection.
const QString demoSettingsId = QStringLiteral("1");
// The presence of this key on a number, whatever its count, means that a QR pairing is under way.
// connectInstance sets it, connectionStatus counts on it, and completion or disconnection removes
// it.
const QString pairingReadsKey = QStringLiteral("demo_pairing_reads");
// The list serves both directions: shownInstance strips these keys from answers and
// instanceChanges ignores them when they arrive empty. A new provider's token has to be added
// here, or it would be sent to the client.
const QStringList instanceSecrets { QStringLiteral("meta_access_token"), QStringLiteral("suri_access_token") };

QJsonObject whatsAppDemoSettings(const DemoStore& store)
{
    // Without a settings record the result is an empty object, so every switch reads as off. That
    // includes evolution_configured, which makes the gateway count as absent.
    return store.find(settingsCollection, demoSettingsId).value_or(QJsonObject());
}

bool whatsAppSwitch(const DemoStore& store, const char* key)
{
    // Only a JSON true turns a switch on; a missing key, the text "true" or the number 1 all give
    // false.
    return whatsAppDemoSettings(store).value(QLatin1String(key)).toBool();
}

FakeAnswer whatsAppRefused(const QString& message)
{
    return FakeAnswer::json(QJsonObject { { "message", message } }, 500);
}

bool isOfficialProvider(const QJsonObject& instance)
{
    const QString provider = instance.value(u"provider").toString();
    // Any other provider, a missing one included, takes the QR pairing path in connectInstance.
    return provider == u"meta" || provider == u"suri";
}

// What the client reads of a number: its units by name, whether a token is stored (never the token) and the
// webhook addresses of the official providers.
QJsonObject shownInstance(const DemoStore& store, QJsonObject instance)
{
    // The record arrives by value, so the keys added and removed below change the answer and not
    // the stored number. A unit id with no matching record is kept, with the id itself as its
    // name.
    QJsonArray units;
    for (const QJsonValue& unitId : instance.value(u"unit_ids").toArray()) {
        const QString id = DemoStore::idText(unitId);
        const auto unit = store.find(QStringLiteral("units"), id);
        units.append(QJsonObject { { "id", id }, { "name", unit ? unit->value(u"name") : QJsonValue(id) } });
    }
    instance.insert("units", units);
    const QString id = DemoStore::idText(instance.value(u"id"));
    const QString provider = instance.value(u"provider").toString();
    if (provider == u"meta") {
        // The has_token flags are worked out from the tokens, so they must be set before the loop
        // below removes them.
        instance.insert("meta_has_token", !instance.value(u"meta_access_token").toString().isEmpty());
        instance.insert(
            "meta_webhook_url", QString(QStringLiteral("https://webhooks.oravela.dev/whatsapp/meta/") + id));
    } else if (provider == u"suri") {
        instance.insert("suri_has_token", !instance.value(u"suri_access_token").toString().isEmpty());
        instance.insert(
            "suri_webhook_url", QString(QStringLiteral("https://webhooks.oravela.dev/whatsapp/suri/") + id));
    }
    // Both tokens are removed whatever the provider, so a token left over from another provider
    // does not reach the client either.
    for (const QString& key : instanceSecrets)
        instance.remove(key);
    instance.remove(pairingReadsKey);
    return instance;
}

// The writable keys of a save; an empty token keeps the one stored.
QJsonObject instanceChanges(const QJsonObject& body)
{
    // Status and delivery_failing are dropped so that a save cannot mark a number as connected;
    // they change through connecting, the status reads and disconnecting. The has_token flags and
    // the units list are computed by shownInstance and have no place in the stored record.
    QJsonObject changes = body;
    for (const QString& key : { QStringLiteral("id"), QStringLiteral("status"), QStringLiteral("units"),
             QStringLiteral("delivery_failing"), QStringLiteral("business_labels_available"),
             QStringLiteral("meta_has_token"), QStringLiteral("suri_has_token") })
        changes.remove(key);
    for (const QString& key : instanceSecrets) {
        // A missing key, null, spaces or a value that is not text all count as empty here, so a
        // save can replace a token but not clear it.
        if (changes.value(key).toString().trimmed().isEmpty())
            changes.remove(key);
    }
    return changes;
}

QString nextInstanceId(const DemoStore& store)
{
    // Compares the numeric part, because as text "w3" would sort above "w12". With w1, w3 and w12
    // stored the next id is w13, so the gaps stay unused; an id such as "wabc" counts as 0, and an
    // empty collection gives w1.
    int highest = 0;
    for (const QJsonValue& record : store.all(instancesCollection)) {
        const QString id = DemoStore::idText(record.toObject().value(u"id"));
        if (id.startsWith(u'w'))
            highest = std::max(highest, id.mid(1).toInt());
    }
    return QStringLiteral("w") + QString::number(highest + 1);
}

FakeAnswer instancesContext(const DemoStore& store, const QJsonObject& user)
{
    if (whatsAppSwitch(store, "fail_instances_read"))
        return whatsAppRefused(QStringLiteral("Serviço do WhatsApp indisponível."));
    QJsonArray instances;
    for (const QJsonValue& record : store.all(instancesCollection))
        instances.append(shownInstance(store, record.toObject()));
    const bool allUnits = user.value(u"unit_scope").toString() == u"all";
    // The unit key is sent in both cases: null for a user whose scope is "all" or who has no unit
    // object, otherwise the user's own unit. It does not filter the list of numbers.
    const QJsonValue unit
        = allUnits || !user.value(u"unit").isObject() ? QJsonValue(QJsonValue::Null) : user.value(u"unit");
    return FakeAnswer::json(QJsonObject { { "unit", unit }, { "instances", instances } });
}

FakeAnswer createInstance(DemoStore& store, const RecordedRequest& request)
{
    if (whatsAppSwitch(store, "fail_instance_create"))
        return DevContext::unprocessable(QStringLiteral("O número não pôde ser cadastrado agora."));
    // The body is filtered first and the server's values are inserted afterwards, so the id and
    // the initial state below win over anything the client sent.
    QJsonObject record = instanceChanges(request.json().toObject());
    if (record.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o apelido do número."));
    // Has to come before business_labels_available is worked out, since that depends on the
    // provider: a body without one becomes "evolution" and gets true, while "meta" gets false.
    if (!record.contains(u"provider"))
        record.insert("provider", QStringLiteral("evolution"));
    record.insert("id", nextInstanceId(store));
    record.insert("status", QStringLiteral("disconnected"));
    record.insert("delivery_failing", false);
    record.insert("business_labels_available", record.value(u"provider").toString() == u"evolution");
    // Label syncing starts off even if the body asks for it. instanceChanges lets this key
    // through, so a later update can turn it on.
    record.insert("sync_business_labels", false);
    const QJsonObject created = store.create(instancesCollection, record);
    return FakeAnswer::json(QJsonObject { { "instance", shownInstance(store, created) } }, 201);
}

FakeAnswer updateInstance(DemoStore& store, const QString& id, const RecordedRequest& request)
{
    // The same filter as on creation applies, so an update cannot change the id or the status. An
    // id that is not stored yields no record and is answered as not found.
    const auto updated = store.update(instancesCollection, id, instanceChanges(request.json().toObject()));
    if (!updated)
        return DevContext::notFound();
    return FakeAnswer::json(QJsonObject { { "instance", shownInstance(store, *updated) } });
}

QString qrCodeAt(const DemoStore& store, int turn)
{
    const QJsonArray codes = store.all(QStringLiteral("whatsapp_qr_codes"));
    // Also protects the modulo below from a zero size. The caller then still answers, with an
    // empty qr_code.
    if (codes.isEmpty())
        return {};
    // The turn wraps around the stored codes: with three of them, turns 0, 1, 2, 3 and 4 show
    // codes 0, 1, 2, 0 and 1, so a pairing can be renewed without limit.
    const QJsonObject code = codes.at(turn % codes.size()).toObject();
    return QStringLiteral("data:image/png;base64,") + code.value(u"png_base64").toString();
}

// An official number is checked against its credentials; a QR-paired one starts (or renews) a pairing that
// the status reads complete after a few polls.
FakeAnswer connectInstance(DemoStore& store, const QString& id, const RecordedRequest& request)
{
    const auto instance = store.find(instancesCollection, id);
    if (!instance)
        return DevContext::notFound();
    if (isOfficialProvider(*instance)) {
        const bool meta = instance->value(u"provider").toString() == u"meta";
        // Nothing is called outside: credentials pass when both fields of the provider are filled.
        // A Meta number with a phone number ID but no token is refused, and its stored status
        // stays as it was.
        const bool ready = meta ? !instance->value(u"meta_phone_number_id").toString().isEmpty()
                && !instance->value(u"meta_access_token").toString().isEmpty()
                                : !instance->value(u"suri_api_url").toString().isEmpty()
                && !instance->value(u"suri_access_token").toString().isEmpty();
        // The refusal is an ordinary answer with connected false and a message, unlike the absent
        // gateway below, which goes through unprocessable.
        if (!ready)
            return FakeAnswer::json(QJsonObject { { "connected", false },
                { "message",
                    meta ? QStringLiteral("A Meta recusou as credenciais: confira o ID do número e o token.")
                         : QStringLiteral("A Suri recusou as credenciais: confira o endereço e o token.") } });
        store.update(instancesCollection, id, { { "status", "connected" }, { "delivery_failing", false } });
        return FakeAnswer::json(QJsonObject { { "connected", true } });
    }
    // Comes before the check for an existing connection, so with the gateway absent even a paired
    // number is refused. Official numbers have already returned and do not depend on this switch.
    if (!whatsAppSwitch(store, "evolution_configured"))
        return DevContext::unprocessable(QStringLiteral("Evolution API não configurada no servidor."));
    // Returns before anything is written, so neither a repeated call nor a refresh can restart the
    // pairing of a number that is already connected.
    if (instance->value(u"status").toString() == u"connected")
        return FakeAnswer::json(QJsonObject { { "connected", true } });
    const bool refresh = request.json().toObject().value(u"refresh").toBool();
    // A plain call starts at the first code, and each refresh moves one further: a stored turn of
    // 0 becomes 1, then 2. A number never paired before has no stored turn, reads as 0 and also
    // moves to 1 on refresh.
    const int turn = refresh ? instance->value(u"demo_qr_turn").toInt() + 1 : 0;
    // Setting the count to 0 is what opens the pairing for connectionStatus. A refresh in the
    // middle of one starts the count over.
    store.update(instancesCollection, id, { { pairingReadsKey, 0 }, { "demo_qr_turn", turn } });
    return FakeAnswer::json(QJsonObject { { "connected", false }, { "qr_code", qrCodeAt(store, turn) } });
}

FakeAnswer connectionStatus(DemoStore& store, const QString& id)
{
    auto instance = store.find(instancesCollection, id);
    if (!instance)
        return DevContext::notFound();
    // This read also writes: each poll during a pairing advances it. With the default of 3, the
    // first and second reads store counts 1 and 2 and answer connected false, and the third marks
    // the number connected. Without the key the stored status is reported unchanged.
    if (instance->contains(pairingReadsKey)) {
        const int reads = instance->value(pairingReadsKey).toInt() + 1;
        const int needed = whatsAppDemoSettings(store).value(u"pairing_status_reads").toInt(3);
        QJsonObject changes { { pairingReadsKey, reads } };
        if (reads >= needed)
            changes = { { "status", "connected" }, { "delivery_failing", false } };
        // The variable is reassigned so that the answer below shows the record as it is after this
        // poll, not as it was found.
        instance = store.update(instancesCollection, id, changes);
        // Removing the key closes the pairing; if it stayed, every later read would mark the
        // number connected again.
        if (reads >= needed)
            instance = store.removeKeys(instancesCollection, id, { pairingReadsKey });
    }
    const bool connected = instance->value(u"status").toString() == u"connected";
    return FakeAnswer::json(
        QJsonObject { { "connected", connected }, { "instance", shownInstance(store, *instance) } });
}

FakeAnswer disconnectInstance(DemoStore& store, const QString& id)
{
    // Checked first because the result of the update below is dereferenced without a test of its
    // own.
    if (!store.find(instancesCollection, id))
        return DevContext::notFound();
    // Ends a pairing still under way. With the count left in place, the next status reads would go
    // on counting and connect the number that was just disconnected.
    store.removeKeys(instancesCollection, id, { pairingReadsKey });
    const auto updated
        = store.update(instancesCollection, id, { { "status", "disconnected" }, { "delivery_failing", false } });
    return FakeAnswer::json(QJsonObject { { "instance", shownInstance(store, *updated) } });
}

void registerInstanceRoutes(DevContext& context)
{
    // The handlers capture the store by reference, so it has to live as long as the routes
    // registered here. The name inside the braces of a path must match the one looked up in
    // request.params.
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/whatsapp/instances",
        [&store](const RecordedRequest&, const QJsonObject& user) { return instancesContext(store, user); });
    context.onAuthed("POST", "/v1/whatsapp/instances",
        [&store](const RecordedRequest& request, const QJsonObject&) { return createInstance(store, request); });
    context.onAuthed(
        "PUT", "/v1/whatsapp/instances/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
            return updateInstance(store, request.params.value(QStringLiteral("id")), request);
        });
    context.onAuthed(
        "DELETE", "/v1/whatsapp/instances/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
            return store.remove(instancesCollection, request.params.value(QStringLiteral("id")))
                ? FakeAnswer::empty()
                : DevContext::notFound();
        });
    context.onAuthed(
        "POST", "/v1/whatsapp/instances/{id}/connect", [&store](const RecordedRequest& request, const QJsonObject&) {
            return connectInstance(store, request.params.value(QStringLiteral("id")), request);
        });
    context.onAuthed("GET", "/v1/whatsapp/instances/{id}/connection-status",
        [&store](const RecordedRequest& request, const QJsonObject&) {
            return connectionStatus(store, request.params.value(QStringLiteral("id")));
        });
    context.onAuthed("DELETE", "/v1/whatsapp/instances/{id}/connection",
        [&store](const RecordedRequest& request, const QJsonObject&) {
            return disconnectInstance(store, request.params.value(QStringLiteral("id")));
        });
    // Reads the same switch that connectInstance tests, so the configuration the client sees
    // agrees with whether a QR pairing is accepted.
    context.onAuthed("GET", "/v1/whatsapp/evolution/config", [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "configured", whatsAppSwitch(store, "evolution_configured") } });
    });
}

// ---- Teams ---------------------------------------------------------------------------------------------

QJsonObject shownTeam(const DemoStore& store, QJsonObject team)
{
    // Member ids are replaced by id and name pairs in the same order. An id without a member
    // record stays in the list with an empty name.
    QJsonArray members;
    for (const QJsonValue& userId : team.value(u"user_ids").toArray()) {
        const auto member = store.find(QStringLiteral("team_chat_members"), DemoStore::idText(userId));
        members.append(QJsonObject { { "id", userId }, { "name", member ? member->value(u"name") : QJsonValue("") } });
    }
    team.insert("members", members);
    team.remove(QStringLiteral("user_ids"));
    // Turns a missing or non-boolean mark into an explicit false, so the client finds a boolean in
    // every team.
    team.insert("is_default", team.value(u"is_default").toBool());
    return team;
}

FakeAnswer teamsAnswer(const DemoStore& store, const QJsonObject& user)
{
    QJsonArray teams;
    QJsonValue mine = QJsonValue::Null;
    for (const QJsonValue& record : store.all(teamsCollection)) {
        const QJsonObject team = record.toObject();
        teams.append(shownTeam(store, team));
        // The first team that lists the user wins, and my_team_id stays null if none does. JSON
        // values compare by type as well, so a user id stored as the number 7 does not match the
        // text "7".
        if (mine.isNull() && team.value(u"user_ids").toArray().contains(user.value(u"id")))
            mine = team.value(u"id");
    }
    return FakeAnswer::json(QJsonObject { { "teams", teams }, { "my_team_id", mine },
        { "auto_assign", whatsAppDemoSettings(store).value(u"auto_assign").toBool() } });
}

// Only one team receives new conversations: marking one unmarks the others.
FakeAnswer saveTeam(DemoStore& store, const std::optional<QString>& id, const QJsonObject& body)
{
    if (whatsAppSwitch(store, "fail_team_saves"))
        return whatsAppRefused(QStringLiteral("Não deu para salvar a equipe agora."));
    if (body.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome da equipe."));
    // The name is required on updates too, while members and the default mark are written only if
    // sent. An update with just a name therefore keeps both as stored.
    QJsonObject changes { { "name", body.value(u"name").toString().trimmed() } };
    if (body.contains(u"user_ids"))
        changes.insert("user_ids", body.value(u"user_ids"));
    if (body.contains(u"is_default"))
        changes.insert("is_default", body.value(u"is_default").toBool());
    std::optional<QJsonObject> saved;
    if (id) {
        saved = store.update(teamsCollection, *id, changes);
    } else {
        // A new team gets an explicit false when the mark was not sent.
        changes.insert("is_default", changes.value(u"is_default").toBool());
        saved = store.create(teamsCollection, changes);
    }
    if (!saved)
        return DevContext::notFound();
    // Runs after the save, so an unknown id returns above without touching the other teams. If A
    // holds the mark and B is saved with it, A is set to false. Saving A with false moves the mark
    // nowhere, so there may be no default team at all.
    if (saved->value(u"is_default").toBool()) {
        for (const QJsonValue& other : store.all(teamsCollection)) {
            const QString otherId = DemoStore::idText(other.toObject().value(u"id"));
            // Both ids go through idText so that they are compared in one form; the team just
            // saved must be skipped or it would lose its own mark.
            if (otherId != DemoStore::idText(saved->value(u"id")))
                store.update(teamsCollection, otherId, { { "is_default", false } });
        }
    }
    return FakeAnswer::json(QJsonObject { { "team", shownTeam(store, *saved) } }, id ? 200 : 201);
}

void registerTeamRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/whatsapp/teams",
        [&store](const RecordedRequest&, const QJsonObject& user) { return teamsAnswer(store, user); });
    context.onAuthed("POST", "/v1/whatsapp/teams", [&store](const RecordedRequest& request, const QJsonObject&) {
        return saveTeam(store, std::nullopt, request.json().toObject());
    });
    context.onAuthed("PUT", "/v1/whatsapp/teams/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
        return saveTeam(store, request.params.value(QStringLiteral("id")), request.json().toObject());
    });
    context.onAuthed(
        "PUT", "/v1/whatsapp/teams-settings", [&store](const RecordedRequest& request, const QJsonObject&) {
            if (whatsAppSwitch(store, "fail_team_saves"))
                return whatsAppRefused(QStringLiteral("Não deu para salvar a regra agora."));
            // A missing or non-boolean value counts as false and switches the rule off.
            // teamsAnswer reads the value back from the same settings record.
            const bool autoAssign = request.json().toObject().value(u"auto_assign").toBool();
            store.update(settingsCollection, demoSettingsId, { { "auto_assign", autoAssign } });
            return FakeAnswer::json(QJsonObject { { "auto_assign", autoAssign } });
        });
}

// ---- Dispatch routes -----------------------------------------------------------------------------------

QJsonObject storedRoutes(const DemoStore& store)
{
    // A missing record or a missing routes key both give an empty object, which means that no
    // purpose has a number of its own.
    return store.find(routesCollection, demoSettingsId).value_or(QJsonObject()).value(u"routes").toObject();
}

FakeAnswer dispatchRoutesAnswer(const DemoStore& store)
{
    QJsonArray purposes;
    for (const QJsonValue& purpose : store.all(QStringLiteral("whatsapp_dispatch_purposes")))
        purposes.append(QJsonObject {
            { "key", purpose.toObject().value(u"key") }, { "label", purpose.toObject().value(u"label") } });
    return FakeAnswer::json(QJsonObject { { "purposes", purposes }, { "routes", storedRoutes(store) } });
}

// The routes sent are merged into the stored ones; a route sent without a number follows the default again.
FakeAnswer updateDispatchRoutes(DemoStore& store, const RecordedRequest& request)
{
    if (whatsAppSwitch(store, "fail_dispatch_save"))
        return whatsAppRefused(QStringLiteral("Não deu para salvar o disparo agora."));
    const QJsonValue sent = request.json().toObject().value(u"routes");
    // Only a missing or malformed routes value is refused; an empty object passes and leaves the
    // stored routes as they are.
    if (!sent.isObject())
        return DevContext::unprocessable(QStringLiteral("Envie as rotas."));
    QJsonObject routes = storedRoutes(store);
    const QJsonObject changes = sent.toObject();
    // With {a: "w1", b: "w2"} stored and {a: "", c: "w3"} sent, the result is {b: "w2", c: "w3"}.
    // Null and values that are not text remove a route just as an empty text does, and keys not
    // sent are kept.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it.value().isString() && !it.value().toString().isEmpty())
            routes.insert(it.key(), it.value());
        else
            routes.remove(it.key());
    }
    store.update(routesCollection, demoSettingsId, { { "routes", routes } });
    return FakeAnswer::json(QJsonObject { { "routes", routes } });
}

void registerDispatchRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/whatsapp/dispatch-routes",
        [&store](const RecordedRequest&, const QJsonObject&) { return dispatchRoutesAnswer(store); });
    context.onAuthed("PUT", "/v1/whatsapp/dispatch-routes",
        [&store](const RecordedRequest& request, const QJsonObject&) { return updateDispatchRoutes(store, request); });
}

} // namespace

void registerWhatsAppRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("whatsapp"));
    registerInstanceRoutes(context);
    registerTeamRoutes(context);
    registerDispatchRoutes(context);
}

} // namespace oravela::dev
