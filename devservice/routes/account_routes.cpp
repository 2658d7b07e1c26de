#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString unitsCollection = QStringLiteral("units");
const QString membersCollection = QStringLiteral("members");
const QString profilesCollection = QStringLiteral("access_profiles");
const QString organizationCollection = QStringLiteral("organization");
const QString layoutsCollection = QStringLiteral("dashboard_layouts");
const QString quickAccessCollection = QStringLiteral("dashboard_quick_access");

FakeAnswer wrapped(const QString& key, const QJsonValue& value)
{
    return FakeAnswer::json(QJsonObject { { key, value } });
}

QString userIdOf(const QJsonObject& user) { return QString::number(user.value(u"id").toInteger()); }

QJsonObject unit(int id, const QString& name, const QString& phone, bool isDefault)
{
    return QJsonObject { { "id", id }, { "tenant_id", 1 }, { "name", name }, { "document", QJsonValue::Null },
        { "phone", phone }, { "cnes", QJsonValue::Null }, { "is_default", isDefault }, { "is_active", true },
        { "shares_stock", false }, { "shares_patients", true } };
}

QJsonObject member(int id, const QString& name, const QString& email, const QString& role, bool isDoctor,
    const QString& specialty, const QString& agendaColor)
{
    return QJsonObject { { "id", id }, { "user_id", id }, { "name", name }, { "display_name", name },
        { "email", email }, { "role", role }, { "is_doctor", isDoctor }, { "specialty", specialty },
        { "has_agenda", isDoctor }, { "agenda_color", agendaColor }, { "member_status", "active" },
        { "all_units", role != "staff" }, { "unit_ids", QJsonArray { 10, 11 } }, { "permissions", QJsonArray() },
        { "access_profile_id", role == "staff" ? QJsonValue("2") : QJsonValue::Null },
        { "avatar_url", QJsonValue::Null }, { "is_online", id == 1 } };
}

QJsonObject accessProfile(const QString& id, const QString& name, const QStringList& permissions)
{
    return QJsonObject { { "id", id }, { "name", name }, { "permissions", QJsonArray::fromStringList(permissions) },
        { "permissions_meta", QJsonObject() }, { "all_units", false }, { "dashboard_layout", QJsonValue::Null },
        { "assignable_by_me", true } };
}

QJsonObject organization()
{
    return QJsonObject {
        { "id", 1 },
        { "name", "Clínica Demonstração" },
        { "email", "contato@clinica-demo.dev" },
        { "phone", "(11) 3000-0000" },
        { "document", "12.345.678/0001-95" },
        { "address",
            QJsonObject { { "cep", "01310-100" }, { "street", "Avenida Paulista" }, { "number", "1000" },
                { "city", "São Paulo" }, { "state", "SP" } } },
        { "logo_url", QJsonValue::Null },
        { "icon_url", QJsonValue::Null },
        { "wordmark_url", QJsonValue::Null },
        { "settings",
            QJsonObject {
                { "branding", QJsonObject { { "welcome_message", "Bem-vindo à Clínica Demonstração" } } },
                { "brand_color", "#0F766E" },
                { "timezone", "America/Sao_Paulo" },
                { "patients",
                    QJsonObject { { "insurance_options", QJsonArray { "Particular", "Unimed", "Bradesco Saúde" } },
                        { "how_found_options", QJsonArray { "Indicação", "Instagram", "Google" } },
                        { "tag_options", QJsonArray { "VIP", "Retorno" } } } },
                { "prescriptions", QJsonObject { { "controlled_copies", 2 } } },
                { "notifications", QJsonObject { { "appointment_reminder", true }, { "birthday", true } } },
                { "powered_by_badge", true },
            } },
    };
}

const QStringList defaultCardOrder { "agenda_today", "revenue_month", "patients_new", "no_show_rate", "tasks_open" };

QJsonObject defaultLayout()
{
    return QJsonObject { { "order", QJsonArray::fromStringList(defaultCardOrder) }, { "hidden", QJsonArray() },
        { "source", "default" } };
}

QJsonObject dashboardOverview(const DemoStore& store)
{
    return QJsonObject {
        { "appointments_today", 12 },
        { "appointments_confirmed_today", 8 },
        { "patients_total", 248 },
        { "patients_new_month", 17 },
        { "revenue_month_cents", 4856000 },
        { "receivables_open_cents", 1230000 },
        { "no_show_rate", 0.06 },
        { "tasks_open", 5 },
        { "team_online", 1 },
        { "units", store.all(unitsCollection).size() },
    };
}

void seed(DemoStore& store)
{
    store.replaceAll(unitsCollection,
        QJsonArray {
            unit(10, "Unidade Centro", "(11) 3000-0000", true), unit(11, "Unidade Jardins", "(11) 3000-0001", false) });
    store.replaceAll(membersCollection,
        QJsonArray { member(1, "Ana Souza", "demo@oravela.dev", "owner", true, "Odontologia", "#0F766E"),
            member(2, "Bruno Lima", "bruno@clinica-demo.dev", "admin", false, "", "#6366F1"),
            member(3, "Carla Mendes", "carla@clinica-demo.dev", "staff", true, "Ortodontia", "#EC4899"),
            member(4, "Diego Rocha", "diego@clinica-demo.dev", "staff", true, "Harmonização orofacial", "#F59E0B"),
            member(5, "Elisa Martins", "elisa@clinica-demo.dev", "staff", false, "", "#64748B") });
    store.replaceAll(profilesCollection,
        QJsonArray {
            accessProfile("1", "Gestão", { "patients.read", "patients.write", "financial.read", "financial.write" }),
            accessProfile("2", "Profissional de saúde", { "patients.read", "patients.write", "records.write" }),
            accessProfile("3", "Recepção", { "patients.read", "patients.write", "agenda.write" }) });
    store.replaceAll(organizationCollection, QJsonArray { organization() });
}

QJsonObject currentOrganization(const DemoStore& store)
{
    return store.find(organizationCollection, "1").value_or(QJsonObject());
}

// Callers send one settings section at a time (for example "brand_color" alone): keep the others.
QJsonObject organizationChanges(const DemoStore& store, QJsonObject changes)
{
    if (changes.value(u"settings").isObject()) {
        QJsonObject settings = currentOrganization(store).value(u"settings").toObject();
        const QJsonObject sent = changes.value(u"settings").toObject();
        for (auto it = sent.begin(); it != sent.end(); ++it)
            settings.insert(it.key(), it.value());
        changes.insert("settings", settings);
    }
    return changes;
}

void registerProfileRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/profile", [](const RecordedRequest&, const QJsonObject& user) { return wrapped("user", user); });
    context.onAuthed("PUT", "/v1/profile", [&store](const RecordedRequest& request, const QJsonObject& user) {
        return wrapped("user", store.update("users", userIdOf(user), request.json().toObject()).value_or(user));
    });
}

void registerDashboardRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/dashboard/overview",
        [&store](const RecordedRequest&, const QJsonObject&) { return FakeAnswer::json(dashboardOverview(store)); });
    context.onAuthed("GET", "/v1/dashboard/alerts", [](const RecordedRequest&, const QJsonObject&) {
        return wrapped("alerts",
            QJsonArray { QJsonObject { { "key", "unconfirmed_tomorrow" }, { "level", "warning" },
                { "title", "4 consultas de amanhã sem confirmação" }, { "action_path", "/agenda" } } });
    });
    context.onAuthed("GET", "/v1/dashboard/alert-preferences",
        [](const RecordedRequest&, const QJsonObject&) { return wrapped("disabled", QJsonArray()); });
    context.onAuthed("GET", "/v1/dashboard/layout", [&store](const RecordedRequest&, const QJsonObject& user) {
        return FakeAnswer::json(store.find(layoutsCollection, userIdOf(user)).value_or(defaultLayout()));
    });
    context.onAuthed("PUT", "/v1/dashboard/layout", [&store](const RecordedRequest& request, const QJsonObject& user) {
        QJsonObject layout = request.json().toObject();
        layout.insert("id", userIdOf(user));
        layout.insert("source", "user");
        store.remove(layoutsCollection, userIdOf(user));
        return FakeAnswer::json(store.create(layoutsCollection, layout));
    });
    context.onAuthed("DELETE", "/v1/dashboard/layout", [&store](const RecordedRequest&, const QJsonObject& user) {
        store.remove(layoutsCollection, userIdOf(user));
        return FakeAnswer::json(defaultLayout());
    });
    context.onAuthed("GET", "/v1/dashboard/quick-access", [&store](const RecordedRequest&, const QJsonObject& user) {
        const auto saved = store.find(quickAccessCollection, userIdOf(user));
        return wrapped(
            "items", saved ? saved->value(u"items") : QJsonValue(QJsonArray { "new_appointment", "new_patient" }));
    });
    context.onAuthed(
        "PUT", "/v1/dashboard/quick-access", [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonValue items = request.json().toObject().value(u"items");
            store.remove(quickAccessCollection, userIdOf(user));
            store.create(quickAccessCollection, QJsonObject { { "id", userIdOf(user) }, { "items", items } });
            return wrapped("items", items);
        });
    context.onAuthed("GET", "/v1/experience/campaigns",
        [](const RecordedRequest&, const QJsonObject&) { return wrapped("campaigns", QJsonArray()); });
    context.onAuthed("GET", "/v1/experience/ads",
        [](const RecordedRequest&, const QJsonObject&) { return wrapped("ad", QJsonValue::Null); });
}

void registerAccessRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/access/members", [&store](const RecordedRequest&, const QJsonObject&) {
        return wrapped("members", store.all(membersCollection));
    });
    context.onAuthed("PUT", "/v1/access/members/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
        const auto updated = store.update(membersCollection, request.params.value("id"), request.json().toObject());
        return updated ? wrapped("member", *updated) : DevContext::notFound();
    });
    context.onAuthed("GET", "/v1/access/profiles", [&store](const RecordedRequest&, const QJsonObject&) {
        return wrapped("profiles", store.all(profilesCollection));
    });
}

void registerUnitRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/units", [&store](const RecordedRequest&, const QJsonObject&) {
        const QJsonArray topics { QJsonObject { { "key", "professionals" }, { "label", "Horários dos profissionais" } },
            QJsonObject { { "key", "procedures" }, { "label", "Procedimentos e preços" } } };
        return FakeAnswer::json(
            QJsonObject { { "units", store.all(unitsCollection) }, { "duplication_topics", topics } });
    });
    context.onAuthed("PUT", "/v1/units/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
        const auto updated = store.update(unitsCollection, request.params.value("id"), request.json().toObject());
        return updated ? wrapped("unit", *updated) : DevContext::notFound();
    });
    context.onAuthed("POST", "/v1/units/switch", [&store](const RecordedRequest& request, const QJsonObject& user) {
        const QString unitId = request.json().toObject().value(u"unit_id").toVariant().toString();
        if (unitId == u"all")
            return wrapped("user", store.update("users", userIdOf(user), { { "unit_scope", "all" } }).value_or(user));
        const auto target = store.find(unitsCollection, unitId);
        if (!target)
            return DevContext::notFound();
        const QJsonObject changes { { "current_unit_id", target->value(u"id") },
            { "unit", QJsonObject { { "id", target->value(u"id") }, { "name", target->value(u"name") } } },
            { "unit_scope", "single" } };
        return wrapped("user", store.update("users", userIdOf(user), changes).value_or(user));
    });
    context.onAuthed("GET", "/v1/settings/organization", [&store](const RecordedRequest&, const QJsonObject&) {
        return wrapped("organization", currentOrganization(store));
    });
    context.onAuthed("PUT", "/v1/settings/organization", [&store](const RecordedRequest& request, const QJsonObject&) {
        return wrapped("organization",
            store.update(organizationCollection, "1", organizationChanges(store, request.json().toObject()))
                .value_or(QJsonObject()));
    });
}

} // namespace

void registerAccountRoutes(DevContext& context)
{
    seed(context.store());
    registerProfileRoutes(context);
    registerDashboardRoutes(context);
    registerAccessRoutes(context);
    registerUnitRoutes(context);
}

} // namespace oravela::dev
