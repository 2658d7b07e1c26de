#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

#include <memory>

namespace oravela::dev {

namespace {

// The demo login. These credentials exist only in the development service and the README.
const QString demoEmail = QStringLiteral("demo@oravela.dev");
const QString demoPassword = QStringLiteral("demo1234");
// Links the demo sends by "e-mail": open them as /convite/demo-convite and /impersonar/demo-suporte.
const QString demoInviteToken = QStringLiteral("demo-convite");
const QString demoSupportToken = QStringLiteral("demo-suporte");

const QString usersCollection = QStringLiteral("users");
const QString tenantsCollection = QStringLiteral("tenants");

// Accounts that can log in: e-mail (lower case) → password and user id.
struct DemoAccounts
{
    struct Account
    {
        QString password;
        QString userId;
    };
    QHash<QString, Account> byEmail;
    bool inviteUsed = false;
};

QString now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODate); }

QString idText(const QJsonValue& id) { return id.isString() ? id.toString() : QString::number(id.toInteger()); }

FakeAnswer userAnswer(const QJsonObject& user)
{
    return FakeAnswer::json(QJsonObject { { QStringLiteral("user"), user } });
}

FakeAnswer messageAnswer(const QString& message)
{
    return FakeAnswer::json(QJsonObject { { QStringLiteral("message"), message } });
}

QJsonObject tenant(int id, const QString& name, const QJsonValue& onboardedAt)
{
    return QJsonObject {
        { QStringLiteral("id"), id },
        { QStringLiteral("name"), name },
        { QStringLiteral("timezone_offset_minutes"), -180 },
        { QStringLiteral("onboarding_completed_at"), onboardedAt },
        { QStringLiteral("brand_color"), QStringLiteral("#0F766E") },
    };
}

QJsonObject unitRef(int id, const QString& name)
{
    return QJsonObject { { QStringLiteral("id"), id }, { QStringLiteral("name"), name } };
}

// The units of each demo clinic.
QJsonArray unitsOf(const QString& tenantId)
{
    if (tenantId == u"1")
        return QJsonArray { unitRef(10, QStringLiteral("Unidade Centro")),
            unitRef(11, QStringLiteral("Unidade Jardins")) };
    if (tenantId == u"2")
        return QJsonArray { unitRef(20, QStringLiteral("Unidade Única")) };
    return QJsonArray { unitRef(30, QStringLiteral("Unidade Principal")) };
}

// What a user map holds about its current clinic.
QJsonObject clinicPart(const QJsonObject& clinic)
{
    const QJsonArray units = unitsOf(idText(clinic.value(u"id")));
    return QJsonObject {
        { QStringLiteral("current_tenant_id"), clinic.value(u"id") },
        { QStringLiteral("tenant"), clinic },
        { QStringLiteral("units"), units },
        { QStringLiteral("unit"), units.first() },
        { QStringLiteral("current_unit_id"), units.first().toObject().value(u"id") },
        { QStringLiteral("unit_scope"), QStringLiteral("single") },
    };
}

QJsonObject newUser(const QString& name, const QString& email, const QString& role, const QJsonObject& clinic)
{
    QJsonObject user {
        { QStringLiteral("name"), name },
        { QStringLiteral("email"), email },
        { QStringLiteral("role"), role },
        { QStringLiteral("tenant_ids"), QJsonArray { clinic.value(u"id") } },
        { QStringLiteral("modules"), QJsonObject {} },
        { QStringLiteral("dashboard_cards"), QJsonObject {} },
        { QStringLiteral("legal"),
            QJsonObject {
                { QStringLiteral("pending_mandatory_count"), 0 }, { QStringLiteral("marketing_opted_in"), false } } },
        { QStringLiteral("impersonation"), QJsonObject { { QStringLiteral("active"), false } } },
    };
    const QJsonObject part = clinicPart(clinic);
    for (auto it = part.begin(); it != part.end(); ++it)
        user.insert(it.key(), it.value());
    return user;
}

QJsonObject demoUser(const QJsonObject& clinic)
{
    QJsonObject user = newUser(QStringLiteral("Ana Souza"), demoEmail, QStringLiteral("owner"), clinic);
    user.insert(QStringLiteral("id"), 1);
    user.insert(QStringLiteral("tenant_ids"), QJsonArray { 1, 2 });
    user.insert(QStringLiteral("email_verified_at"), QStringLiteral("2026-01-05T12:00:00Z"));
    return user;
}

// The clinic user a support link opens; only reachable through that link.
QJsonObject supportedUser(const QJsonObject& clinic)
{
    QJsonObject user = newUser(
        QStringLiteral("Carla Mendes"), QStringLiteral("recepcao@clinica-demo.dev"), QStringLiteral("staff"), clinic);
    user.insert(QStringLiteral("id"), 2);
    user.insert(QStringLiteral("impersonation"), QJsonObject { { QStringLiteral("active"), true } });
    return user;
}

FakeAnswer sessionAnswer(DevContext& context, const QJsonObject& user)
{
    const QString token = context.openSession(idText(user.value(u"id")));
    return FakeAnswer::json(QJsonObject { { QStringLiteral("token"), token }, { QStringLiteral("user"), user } });
}

QJsonObject updatedUser(DemoStore& store, const QJsonObject& user, const QJsonObject& changes)
{
    return store.update(usersCollection, idText(user.value(u"id")), changes).value_or(user);
}

QString passwordProblem(const QString& password, const QString& confirmation)
{
    if (password.size() < 8)
        return QStringLiteral("A senha deve ter pelo menos 8 caracteres.");
    if (password != confirmation)
        return QStringLiteral("As senhas não coincidem.");
    return {};
}

void registerSessionRoutes(DevContext& context, const std::shared_ptr<DemoAccounts>& accounts)
{
    DemoStore& store = context.store();
    context.server().on("POST", QStringLiteral("/v1/auth/login"), [&context, accounts](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        const auto account = accounts->byEmail.constFind(body.value(u"email").toString().trimmed().toLower());
        if (account == accounts->byEmail.constEnd() || body.value(u"password").toString() != account->password)
            return DevContext::unprocessable(QStringLiteral("E-mail ou senha inválidos."));
        const auto user = context.store().find(usersCollection, account->userId);
        return user ? sessionAnswer(context, *user) : DevContext::unauthorized();
    });
    context.onAuthed("GET", QStringLiteral("/v1/auth/me"),
        [](const RecordedRequest&, const QJsonObject& user) { return userAnswer(user); });
    context.onAuthed(
        "POST", QStringLiteral("/v1/auth/logout"), [&context](const RecordedRequest& request, const QJsonObject&) {
            context.closeSession(QString::fromUtf8(request.header("Authorization").mid(7)));
            return FakeAnswer::empty(204);
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/auth/tenants"), [&store](const RecordedRequest&, const QJsonObject& user) {
            QJsonArray tenants;
            for (const QJsonValue& id : user.value(u"tenant_ids").toArray()) {
                if (const auto clinic = store.find(tenantsCollection, idText(id)))
                    tenants.append(QJsonObject { { QStringLiteral("id"), clinic->value(u"id") },
                        { QStringLiteral("name"), clinic->value(u"name") } });
            }
            return FakeAnswer::json(QJsonObject { { QStringLiteral("tenants"), tenants } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/auth/tenants/{id}/switch"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            const QString id = request.params.value(QStringLiteral("id"));
            const auto clinic = store.find(tenantsCollection, id);
            bool member = false;
            for (const QJsonValue& allowed : user.value(u"tenant_ids").toArray())
                member = member || idText(allowed) == id;
            if (!clinic || !member)
                return DevContext::notFound();
            updatedUser(store, user, clinicPart(*clinic));
            return FakeAnswer::empty(204);
        });
    context.server().on("POST", QStringLiteral("/v1/auth/impersonate"), [&context](const RecordedRequest& request) {
        if (request.json().toObject().value(u"token").toString() != demoSupportToken)
            return DevContext::unprocessable(QStringLiteral("Link de impersonação inválido ou expirado."));
        const auto user = context.store().find(usersCollection, QStringLiteral("2"));
        return user ? sessionAnswer(context, *user) : DevContext::notFound();
    });
    context.onAuthed("GET", QStringLiteral("/v1/realtime"), [&context](const RecordedRequest&, const QJsonObject&) {
        const QString url = QStringLiteral("ws://127.0.0.1:%1/realtime").arg(context.server().port());
        return FakeAnswer::json(QJsonObject { { QStringLiteral("url"), url } });
    });
}

void registerSignupAndPasswordRoutes(DevContext& context, const std::shared_ptr<DemoAccounts>& accounts)
{
    context.server().on(
        "POST", QStringLiteral("/v1/auth/register"), [&context, accounts](const RecordedRequest& request) {
            const QJsonObject body = request.json().toObject();
            const QString email = body.value(u"email").toString().trimmed().toLower();
            const QString password = body.value(u"password").toString();
            if (email.isEmpty() || body.value(u"name").toString().trimmed().isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe nome e e-mail."));
            if (accounts->byEmail.contains(email))
                return DevContext::unprocessable(QStringLiteral("Este e-mail já está cadastrado."));
            const QString problem = passwordProblem(password, body.value(u"password_confirmation").toString());
            if (!problem.isEmpty())
                return DevContext::unprocessable(problem);
            QJsonObject newClinic = tenant(0, body.value(u"clinic_name").toString(), QJsonValue::Null);
            newClinic.remove(QStringLiteral("id"));
            const QJsonObject clinic = context.store().create(tenantsCollection, newClinic);
            const QJsonObject user = context.store().create(
                usersCollection, newUser(body.value(u"name").toString(), email, QStringLiteral("owner"), clinic));
            accounts->byEmail.insert(email, { password, idText(user.value(u"id")) });
            return sessionAnswer(context, user);
        });
    context.server().on("POST", QStringLiteral("/v1/auth/password/forgot"), [](const RecordedRequest&) {
        return messageAnswer(QStringLiteral("Se o e-mail estiver cadastrado, enviaremos o link."));
    });
    context.server().on("POST", QStringLiteral("/v1/auth/password/reset"), [accounts](const RecordedRequest& request) {
        const QJsonObject body = request.json().toObject();
        const auto account = accounts->byEmail.find(body.value(u"email").toString().trimmed().toLower());
        if (body.value(u"token").toString().isEmpty() || account == accounts->byEmail.end())
            return DevContext::unprocessable(QStringLiteral("Link de redefinição inválido ou expirado."));
        const QString password = body.value(u"password").toString();
        const QString problem = passwordProblem(password, body.value(u"password_confirmation").toString());
        if (!problem.isEmpty())
            return DevContext::unprocessable(problem);
        account->password = password;
        return messageAnswer(QStringLiteral("Senha redefinida."));
    });
    context.server().on("POST", QStringLiteral("/v1/auth/email/verify"), [](const RecordedRequest& request) {
        if (request.json().toObject().value(u"token").toString().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Link de verificação inválido ou expirado."));
        return messageAnswer(QStringLiteral("E-mail verificado."));
    });
    context.server().on("POST", QStringLiteral("/v1/auth/email/resend"),
        [](const RecordedRequest&) { return messageAnswer(QStringLiteral("Enviamos um novo link.")); });
    context.server().on("GET", QStringLiteral("/v1/auth/google/config"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject { { QStringLiteral("enabled"), false } });
    });
    context.server().on("GET", QStringLiteral("/v1/auth/signup/config"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject {
            { QStringLiteral("enabled"), true }, { QStringLiteral("payer_types"), QJsonArray { "pf", "pj" } } });
    });
    context.server().on(
        "POST", QStringLiteral("/v1/access/invite/accept"), [&context, accounts](const RecordedRequest& request) {
            const QJsonObject body = request.json().toObject();
            if (body.value(u"token").toString() != demoInviteToken || accounts->inviteUsed)
                return DevContext::unprocessable(QStringLiteral("Convite inválido ou expirado."));
            if (body.value(u"password").toString().size() < 8)
                return DevContext::unprocessable(QStringLiteral("A senha deve ter pelo menos 8 caracteres."));
            const auto clinic = context.store().find(tenantsCollection, QStringLiteral("1"));
            const QJsonObject user = context.store().create(usersCollection,
                newUser(body.value(u"name").toString(), QStringLiteral("convidado@oravela.dev"),
                    QStringLiteral("staff"), clinic.value_or(QJsonObject())));
            accounts->inviteUsed = true;
            accounts->byEmail.insert(QStringLiteral("convidado@oravela.dev"),
                { body.value(u"password").toString(), idText(user.value(u"id")) });
            return sessionAnswer(context, user);
        });
}

void registerOnboardingAndLegalRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/onboarding/complete"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            QJsonObject clinic = user.value(u"tenant").toObject();
            const QString name = request.json().toObject().value(u"clinic_name").toString().trimmed();
            if (!name.isEmpty())
                clinic.insert(QStringLiteral("name"), name);
            clinic.insert(QStringLiteral("onboarding_completed_at"), now());
            store.update(tenantsCollection, idText(clinic.value(u"id")), clinic);
            return userAnswer(updatedUser(store, user, { { QStringLiteral("tenant"), clinic } }));
        });
    context.onAuthed("GET", QStringLiteral("/v1/legal/status"), [](const RecordedRequest&, const QJsonObject& user) {
        const bool optedIn = user.value(u"legal").toObject().value(u"marketing_opted_in").toBool();
        return FakeAnswer::json(QJsonObject {
            { QStringLiteral("pending_mandatory"), QJsonArray {} },
            { QStringLiteral("marketing"),
                QJsonObject { { QStringLiteral("current_version_id"), QStringLiteral("marketing-2026-01") },
                    { QStringLiteral("opted_in"), optedIn } } },
            { QStringLiteral("grace"),
                QJsonObject { { QStringLiteral("can_postpone"), false }, { QStringLiteral("unlock_seconds"), 0 } } },
        });
    });
    const auto legalChange = [&store](const QJsonObject& user, const QJsonObject& body) {
        QJsonObject legal = user.value(u"legal").toObject();
        legal.insert(QStringLiteral("pending_mandatory_count"), 0);
        if (body.contains(u"marketing_opted_in"))
            legal.insert(QStringLiteral("marketing_opted_in"), body.value(u"marketing_opted_in").toBool());
        if (body.contains(u"opted_in"))
            legal.insert(QStringLiteral("marketing_opted_in"), body.value(u"opted_in").toBool());
        return userAnswer(updatedUser(store, user, { { QStringLiteral("legal"), legal } }));
    };
    context.onAuthed("POST", QStringLiteral("/v1/legal/accept"),
        [legalChange](const RecordedRequest& request, const QJsonObject& user) {
            return legalChange(user, request.json().toObject());
        });
    context.onAuthed("POST", QStringLiteral("/v1/legal/postpone"),
        [](const RecordedRequest&, const QJsonObject& user) { return userAnswer(user); });
    context.onAuthed("PATCH", QStringLiteral("/v1/legal/marketing-consent"),
        [legalChange](const RecordedRequest& request, const QJsonObject& user) {
            return legalChange(user, request.json().toObject());
        });
}

} // namespace

void registerAuthRoutes(DevContext& context)
{
    const QJsonObject mainClinic = context.store().create(
        tenantsCollection, tenant(1, QStringLiteral("Clínica Demonstração"), QStringLiteral("2026-01-05T12:00:00Z")));
    context.store().create(
        tenantsCollection, tenant(2, QStringLiteral("Clínica Jardim Sul"), QStringLiteral("2026-02-10T12:00:00Z")));
    context.store().create(usersCollection, demoUser(mainClinic));
    context.store().create(usersCollection, supportedUser(mainClinic));

    auto accounts = std::make_shared<DemoAccounts>();
    accounts->byEmail.insert(demoEmail, { demoPassword, QStringLiteral("1") });
    registerSessionRoutes(context, accounts);
    registerSignupAndPasswordRoutes(context, accounts);
    registerOnboardingAndLegalRoutes(context);
}

} // namespace oravela::dev
