// The clinic's units: creating, changing and deleting them. A unit that already holds appointments,
// patients, financial entries or stock is never deleted; the units the users reach follow every change.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString unitCollection = QStringLiteral("units");
// Where a unit's history lives: a record of any of these with the unit's "unit_id" keeps it, and so does the
// unit's own "history" (counts of records the demo does not hold, such as patients registered there).
const QStringList unitHistoryCollections { QStringLiteral("appointments"), QStringLiteral("patients"),
    QStringLiteral("financial_entries"), QStringLiteral("stock_movements"), QStringLiteral("stock_items") };

QString unitIdParam(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// The clinic is always taken from the session's user, as text, so that it can be compared with a
// unit's "tenant_id" whichever JSON type either has.
QString unitTenantOf(const QJsonObject& user) { return DemoStore::idText(user.value(u"current_tenant_id")); }

bool unitHasHistory(const DemoStore& store, const QJsonObject& unit)
{
    // The unit's own counts are looked at first, which can spare the walk through the collections.
    // {"patients": 12} settles it at once, while {"patients": 0} or no "history" at all goes on to
    // the records.
    const QJsonObject counts = unit.value(u"history").toObject();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it.value().toInt() > 0)
            return true;
    }
    const QString unitId = DemoStore::idText(unit.value(u"id"));
    // Each collection is walked in full until one record names the unit; a single match is enough
    // to keep it.
    for (const QString& collection : unitHistoryCollections) {
        for (const QJsonValue& record : store.all(collection)) {
            if (DemoStore::idText(record.toObject().value(u"unit_id")) == unitId)
                return true;
        }
    }
    return false;
}

// The users of the clinic reach its active units, by id and name, as the session's user map lists them.
void syncUsersUnits(DemoStore& store, const QString& tenantId)
{
    // The list is rebuilt from nothing each time, so creating, renaming, inactivating and deleting
    // all use this one call. It must run after the unit itself was written or removed, or it would
    // store the former state.
    QJsonArray reachable;
    for (const QJsonValue& value : store.all(unitCollection)) {
        const QJsonObject unit = value.toObject();
        // Only an explicit false leaves a unit out; one without "is_active" counts as active.
        if (DemoStore::idText(unit.value(u"tenant_id")) == tenantId && unit.value(u"is_active") != QJsonValue(false))
            reachable.append(QJsonObject { { "id", unit.value(u"id") }, { "name", unit.value(u"name") } });
    }
    // The same list goes to the clinic's "tenant_units" record and to each of its users, so the
    // two agree.
    store.update(QStringLiteral("tenant_units"), tenantId, { { "units", reachable } });
    for (const QJsonValue& value : store.all(QStringLiteral("users"))) {
        const QJsonObject user = value.toObject();
        if (unitTenantOf(user) == tenantId)
            store.update(QStringLiteral("users"), DemoStore::idText(user.value(u"id")), { { "units", reachable } });
    }
}

// Only one default unit per clinic.
void makeOnlyDefault(DemoStore& store, const QString& unitId, const QString& tenantId)
{
    // Called once the chosen unit is already stored as default. If unit 1 was the default and 2
    // now is, 1 is set to false and 2 is skipped by its id. Units of other clinics keep their own
    // default.
    for (const QJsonValue& value : store.all(unitCollection)) {
        const QJsonObject unit = value.toObject();
        const QString id = DemoStore::idText(unit.value(u"id"));
        if (id != unitId && DemoStore::idText(unit.value(u"tenant_id")) == tenantId
            && unit.value(u"is_default").toBool())
            store.update(unitCollection, id, { { "is_default", false } });
    }
}

FakeAnswer createUnit(DemoStore& store, const QJsonObject& body, const QJsonObject& user)
{
    // The name is trimmed first, so one made only of spaces is refused as empty.
    const QString name = body.value(u"name").toString().trimmed();
    if (name.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome da unidade."));
    // A new unit starts active and is not the default, whatever the body says; becoming the
    // default goes through updateUnit, which also clears the former one.
    QJsonObject unit { { "name", name }, { "document", body.value(u"document") }, { "phone", body.value(u"phone") },
        { "cnes", body.value(u"cnes") }, { "is_active", true }, { "is_default", false }, { "shares_patients", true },
        { "shares_stock", false }, { "tenant_id", user.value(u"current_tenant_id") } };
    // The unit is created before the users' lists are rebuilt, so its new id is in them.
    const QJsonObject created = store.create(unitCollection, unit);
    syncUsersUnits(store, unitTenantOf(user));
    return FakeAnswer::json(QJsonObject { { "unit", created } }, 201);
}

FakeAnswer updateUnit(DemoStore& store, const QString& id, const QJsonObject& changes, const QJsonObject& user)
{
    const std::optional<QJsonObject> unit = store.find(unitCollection, id);
    if (!unit)
        return DevContext::notFound();
    // A body without "name" leaves the name alone, but one that sends it blank is refused.
    if (changes.contains(u"name") && changes.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome da unidade."));
    // This is the default state after the change: the sent value if it is a boolean, otherwise the
    // stored one. For a default unit, {"is_active": false} alone gives true here and is refused;
    // for an ordinary unit the same body gives false and goes through.
    const bool staysDefault = changes.value(u"is_default").toBool(unit->value(u"is_default").toBool());
    if (staysDefault && changes.value(u"is_active") == QJsonValue(false))
        return DevContext::unprocessable(QStringLiteral("Defina outra unidade como padrão antes de inativar esta."));
    const std::optional<QJsonObject> updated = store.update(unitCollection, id, changes);
    // The other units are cleared only when this request asks for the default, and only after the
    // update was stored.
    if (changes.value(u"is_default") == QJsonValue(true))
        makeOnlyDefault(store, id, unitTenantOf(user));
    syncUsersUnits(store, unitTenantOf(user));
    return FakeAnswer::json(QJsonObject { { "unit", *updated } });
}

FakeAnswer deleteUnit(DemoStore& store, const QString& id, const QJsonObject& body, const QJsonObject& user)
{
    const std::optional<QJsonObject> unit = store.find(unitCollection, id);
    if (!unit)
        return DevContext::notFound();
    // The typed name has to match, but outer spaces and case do not matter: " clínica sul "
    // confirms "Clínica Sul".
    const QString typed = body.value(u"confirm_name").toString().trimmed().toLower();
    if (typed != unit->value(u"name").toString().trimmed().toLower())
        return DevContext::unprocessable(QStringLiteral("O nome digitado não é o da clínica."));
    // This comes before the history check, so a default unit gets this message even when it also
    // has history, and the collections are not searched for it.
    if (unit->value(u"is_default").toBool())
        return DevContext::unprocessable(QStringLiteral("A unidade padrão não pode ser excluída."));
    if (unitHasHistory(store, *unit)) {
        return DevContext::unprocessable(QStringLiteral(
            "Esta clínica já tem agendamento, paciente, lançamento ou movimentação e não pode ser excluída. Use "
            "Inativar no Editar."));
    }
    store.remove(unitCollection, id);
    // With the unit gone from the store, the rebuilt lists no longer offer it to the users. The
    // answer can still name it because `unit` is a copy taken before the removal.
    syncUsersUnits(store, unitTenantOf(user));
    return FakeAnswer::json(
        QJsonObject { { "message", QStringLiteral("Clínica %1 excluída.").arg(unit->value(u"name").toString()) } });
}

} // namespace

void registerAccountUnitRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/units"), [&store](const RecordedRequest& request, const QJsonObject& user) {
            return createUnit(store, request.json().toObject(), user);
        });
    context.onAuthed(
        "PUT", QStringLiteral("/v1/units/{id}"), [&store](const RecordedRequest& request, const QJsonObject& user) {
            return updateUnit(store, unitIdParam(request), request.json().toObject(), user);
        });
    context.onAuthed(
        "DELETE", QStringLiteral("/v1/units/{id}"), [&store](const RecordedRequest& request, const QJsonObject& user) {
            return deleteUnit(store, unitIdParam(request), request.json().toObject(), user);
        });
}

} // namespace oravela::dev
