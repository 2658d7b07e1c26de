#include "routes/routes.h"

#include "dev_context.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// The demo login. These credentials exist only in the development service and the README.
const QString demoEmail = QStringLiteral("demo@oravela.dev");
const QString demoPassword = QStringLiteral("demo1234");

QJsonObject demoTenant()
{
    return QJsonObject{
        {QStringLiteral("id"), 1},
        {QStringLiteral("name"), QStringLiteral("Clínica Demonstração")},
        {QStringLiteral("timezone_offset_minutes"), -180},
        {QStringLiteral("onboarding_completed_at"), QStringLiteral("2026-01-05T12:00:00Z")},
        {QStringLiteral("brand_color"), QStringLiteral("#0F766E")},
    };
}

QJsonArray demoUnits()
{
    return QJsonArray{
        QJsonObject{{QStringLiteral("id"), 10}, {QStringLiteral("name"), QStringLiteral("Unidade Centro")}},
        QJsonObject{{QStringLiteral("id"), 11}, {QStringLiteral("name"), QStringLiteral("Unidade Jardins")}},
    };
}

QJsonObject demoUser()
{
    const QJsonArray units = demoUnits();
    return QJsonObject{
        {QStringLiteral("id"), 1},
        {QStringLiteral("name"), QStringLiteral("Ana Souza")},
        {QStringLiteral("email"), demoEmail},
        {QStringLiteral("role"), QStringLiteral("owner")},
        {QStringLiteral("current_tenant_id"), 1},
        {QStringLiteral("current_unit_id"), 10},
        {QStringLiteral("unit_scope"), QStringLiteral("single")},
        {QStringLiteral("units"), units},
        {QStringLiteral("unit"), units.first()},
        {QStringLiteral("tenant"), demoTenant()},
        {QStringLiteral("modules"), QJsonObject{}},
        {QStringLiteral("dashboard_cards"), QJsonObject{}},
        {QStringLiteral("legal"),
         QJsonObject{{QStringLiteral("pending_mandatory_count"), 0}, {QStringLiteral("marketing_opted_in"), false}}},
        {QStringLiteral("impersonation"), QJsonObject{{QStringLiteral("active"), false}}},
        {QStringLiteral("email_verified_at"), QStringLiteral("2026-01-05T12:00:00Z")},
    };
}

} // namespace

void registerAuthRoutes(DevContext& context)
{
    context.store().create(QStringLiteral("users"), demoUser());
    context.store().create(QStringLiteral("tenants"), demoTenant());

    context.server().on("POST", QStringLiteral("/v1/auth/login"), [&context](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        if (body.value(u"email").toString().trimmed().compare(demoEmail, Qt::CaseInsensitive) != 0
            || body.value(u"password").toString() != demoPassword) {
            return DevContext::unprocessable(QStringLiteral("E-mail ou senha inválidos."));
        }
        const auto user = context.store().find(QStringLiteral("users"), QStringLiteral("1"));
        return FakeAnswer::json(QJsonObject{{QStringLiteral("token"), context.openSession(QStringLiteral("1"))},
                                            {QStringLiteral("user"), *user}});
    });
    context.onAuthed("GET", QStringLiteral("/v1/auth/me"), [](const RecordedRequest&, const QJsonObject& user) {
        return FakeAnswer::json(QJsonObject{{QStringLiteral("user"), user}});
    });
    context.onAuthed("POST", QStringLiteral("/v1/auth/logout"), [&context](const RecordedRequest& request, const QJsonObject&) {
        context.closeSession(QString::fromUtf8(request.header("Authorization").mid(7)));
        return FakeAnswer::empty(204);
    });
    context.onAuthed("GET", QStringLiteral("/v1/realtime"), [&context](const RecordedRequest&, const QJsonObject&) {
        const QString url = QStringLiteral("ws://127.0.0.1:%1/realtime").arg(context.server().port());
        return FakeAnswer::json(QJsonObject{{QStringLiteral("url"), url}});
    });
}

} // namespace oravela::dev
