// The signed-in user's own profile beyond its record: the saves (with a switch that refuses them), the
// password, the signing certificate (its demo password is "cert1234") with delegation, the prescription
// service's account and specialties, the controlled-prescription reserve and the Google calendar link.
// Switches: the "profile" record of demo_switches, "fail_saves" (every PUT /v1/profile refused) and
// "fail_memed_status" (the prescription account cannot be read).

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString ownUsers = QStringLiteral("users");
const QString ownAccounts = QStringLiteral("accounts");
const QString demoCertificatePassword = QStringLiteral("cert1234");

QString ownUserId(const QJsonObject& user) { return DemoStore::idText(user.value(u"id")); }

// A switch is off when the record is missing, the key is missing or its value is not a boolean, so
// a store without demo_switches behaves normally.
bool ownProfileSwitch(const DemoStore& store, QStringView key)
{
    const auto switches = store.find(QStringLiteral("demo_switches"), QStringLiteral("profile"));
    return switches && switches->value(key).toBool();
}

FakeAnswer ownUserAnswer(const QJsonObject& user) { return FakeAnswer::json(QJsonObject { { "user", user } }); }

// The account that logs in follows the login e-mail.
void moveOwnAccount(DemoStore& store, const QString& from, const QString& to)
{
    // Accounts are keyed by the lower-case e-mail, so both the lookup and the new id must be
    // lowered.
    const auto account = store.find(ownAccounts, from.toLower());
    // A change in letter case alone, such as "Ana@" to "ana@", leads to the same key, so there is
    // nothing to move.
    if (!account || from.compare(to, Qt::CaseInsensitive) == 0)
        return;
    // The account is copied before its row is removed, so the password and other fields travel to
    // the new key.
    QJsonObject moved = *account;
    moved.insert("id", to.toLower());
    store.remove(ownAccounts, from.toLower());
    store.create(ownAccounts, moved);
}

FakeAnswer saveOwnProfile(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    // Checked before the body is read, so a refused save changes neither the user nor the account.
    if (ownProfileSwitch(store, u"fail_saves"))
        return DevContext::unprocessable(QStringLiteral("O serviço recusou a alteração do perfil agora."));
    QJsonObject changes = request.json().toObject();
    if (changes.contains(u"email")) {
        const QString email = changes.value(u"email").toString().trimmed();
        // The check only asks for an "@"; an empty or non-string e-mail fails it too.
        if (!email.contains(u'@'))
            return DevContext::unprocessable(QStringLiteral("Informe um e-mail válido."));
        // Here user still holds the e-mail from before the save, which is the key the account has
        // to be found under.
        moveOwnAccount(store, user.value(u"email").toString(), email);
    }
    if (changes.contains(u"stamp_stored_file_id")) {
        // take drops the file id from the changes, so the user record receives only the resulting
        // stamp_url. A null id clears the stamp.
        const QJsonValue file = changes.take(u"stamp_stored_file_id");
        changes.insert("stamp_url",
            file.isNull()
                ? QJsonValue(QJsonValue::Null)
                : QJsonValue(QStringLiteral("https://files.oravela.dev/carimbos/") + file.toVariant().toString()));
    }
    // When update returns no record, the answer falls back to the user as it was at the start of
    // the request.
    return ownUserAnswer(store.update(ownUsers, ownUserId(user), changes).value_or(user));
}

// The password lives in the account row, not in the user record, and is found by the user's
// current e-mail. The checks run in order (current password, length, confirmation) and the first
// failure answers, with nothing written.
FakeAnswer changeOwnPassword(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const QJsonObject body = request.json().toObject();
    const QString email = user.value(u"email").toString().toLower();
    const auto account = store.find(ownAccounts, email);
    // A missing account and a wrong current password give the same message.
    if (!account || body.value(u"current_password").toString() != account->value(u"password").toString())
        return DevContext::unprocessable(QStringLiteral("A senha atual não confere."));
    const QString password = body.value(u"password").toString();
    // The limit is inclusive: 7 characters are refused and 8 pass. QString counts UTF-16 units, so
    // an emoji outside the basic plane counts as two.
    if (password.size() < 8)
        return DevContext::unprocessable(QStringLiteral("A nova senha precisa de pelo menos 8 caracteres."));
    if (password != body.value(u"password_confirmation").toString())
        return DevContext::unprocessable(QStringLiteral("A confirmação não corresponde à nova senha."));
    store.update(ownAccounts, email, { { "password", password } });
    return FakeAnswer::empty(204);
}

// Lists the people who can be chosen for delegation: the other members, without the user and
// without the inactive.
QJsonArray ownColleagues(const DemoStore& store, const QJsonObject& user)
{
    QJsonArray colleagues;
    for (const QJsonValue& entry : store.all(QStringLiteral("members"))) {
        const QJsonObject member = entry.toObject();
        const QString status = member.value(u"member_status").toString();
        // Either spelling of the active status is accepted; any other value, or none, leaves the
        // member out.
        if (member.value(u"user_id") == user.value(u"id") || (status != u"ativo" && status != u"active"))
            continue;
        colleagues.append(QJsonObject { { "id", member.value(u"user_id") }, { "name", member.value(u"name") } });
    }
    return colleagues;
}

FakeAnswer ownCertificate(const DemoStore& store, const QJsonObject& user)
{
    const QJsonValue certificate = user.value(u"certificate");
    // Only an object counts as a certificate, so a user who never had one and one whose
    // certificate was deleted (stored as null) both answer false and null.
    return FakeAnswer::json(QJsonObject { { "has_certificate", certificate.isObject() },
        { "certificate", certificate.isObject() ? certificate : QJsonValue(QJsonValue::Null) },
        { "colleagues", ownColleagues(store, user) } });
}

// Serves two cases: with a file it builds a new certificate, and without one it saves the password
// again for the certificate already stored. Both need the right password first.
FakeAnswer uploadOwnCertificate(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const QJsonObject body = request.json().toObject();
    if (body.value(u"password").toString() != demoCertificatePassword)
        return DevContext::unprocessable(QStringLiteral("Senha do certificado incorreta."));
    QJsonObject certificate = user.value(u"certificate").toObject();
    if (body.contains(u"pfx_base64")) {
        const QString name = body.value(u"certificate_name").toString();
        // A new file replaces the stored certificate whole, which also resets the delegation
        // settings. The name up to its first dot becomes certificate_cn, so "maria.silva.pfx"
        // gives "MARIA", and validity runs 365 days from the store's clock.
        certificate = QJsonObject { { "certificate_cn", name.section(u'.', 0, 0).toUpper() },
            { "certificate_name", name }, { "valid_until", store.clock().now().addDays(365).toString(Qt::ISODate) },
            { "allow_delegation", false }, { "delegation_reauth", "each" },
            { "auto_approve_user_ids", QJsonArray {} } };
    } else if (certificate.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Envie o arquivo do certificado."));
    // Only the fact that a password was given is kept, not the password itself.
    certificate.insert("has_password", true);
    store.update(ownUsers, ownUserId(user), { { "certificate", certificate } });
    return FakeAnswer::json(QJsonObject { { "message", "Certificado salvo." } });
}

void registerOwnCertificateRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString path = QStringLiteral("/v1/profile/certificate");
    context.onAuthed(
        "GET", path, [&store](const RecordedRequest&, const QJsonObject& user) { return ownCertificate(store, user); });
    context.onAuthed("POST", path, [&store](const RecordedRequest& request, const QJsonObject& user) {
        return uploadOwnCertificate(store, request, user);
    });
    context.onAuthed("DELETE", path, [&store](const RecordedRequest&, const QJsonObject& user) {
        // Null is written over the certificate; toObject on it gives an empty object, so later
        // delegation changes and uploads without a file are refused.
        store.update(ownUsers, ownUserId(user), { { "certificate", QJsonValue::Null } });
        return FakeAnswer::empty(204);
    });
    context.onAuthed(
        "PUT", path + QStringLiteral("/delegation"), [&store](const RecordedRequest& request, const QJsonObject& user) {
            QJsonObject certificate = user.value(u"certificate").toObject();
            if (certificate.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Cadastre um certificado primeiro."));
            const QJsonObject body = request.json().toObject();
            // The three settings are replaced together. A key absent from the body is removed from
            // the certificate, because inserting an undefined value into a QJsonObject deletes the
            // key; callers have to send all three.
            for (const char* key : { "allow_delegation", "delegation_reauth", "auto_approve_user_ids" })
                certificate.insert(QLatin1String(key), body.value(QLatin1String(key)));
            store.update(ownUsers, ownUserId(user), { { "certificate", certificate } });
            return FakeAnswer::empty(204);
        });
}

// Names the profile fields that block linking. A missing, null or empty value counts as missing,
// and an empty result means the link can go ahead.
QJsonArray ownMemedMissing(const QJsonObject& user)
{
    QJsonArray missing;
    if (user.value(u"cpf").toString().isEmpty())
        missing.append("cpf");
    if (user.value(u"birth_date").toString().isEmpty())
        missing.append("birth_date");
    if (user.value(u"council_registration").toString().isEmpty())
        missing.append("council_registration");
    return missing;
}

void registerOwnMemedRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/profile/memed", [&store](const RecordedRequest&, const QJsonObject& user) {
        // This switch affects only the status read; the POST below does not consult it.
        if (ownProfileSwitch(store, u"fail_memed_status"))
            return FakeAnswer::json(QJsonObject { { "message", "Memed fora do ar." } }, 503);
        return FakeAnswer::json(
            QJsonObject { { "configured", true }, { "linked", user.value(u"memed_linked").toBool() },
                { "message", QJsonValue::Null }, { "missing_fields", QJsonArray {} } });
    });
    context.onAuthed("POST", "/v1/profile/memed", [&store](const RecordedRequest&, const QJsonObject& user) {
        const QJsonArray missing = ownMemedMissing(user);
        // Missing fields are reported in an ordinary answer with linked false, not as an error,
        // and the user is left unchanged.
        if (!missing.isEmpty())
            return FakeAnswer::json(QJsonObject { { "linked", false }, { "missing_fields", missing } });
        store.update(ownUsers, ownUserId(user), { { "memed_linked", true } });
        return FakeAnswer::json(QJsonObject { { "linked", true } });
    });
    context.onAuthed("GET", "/v1/memed/specialties", [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "specialties",
            QJsonArray { "Cardiologia", "Clínica médica", "Dermatologia", "Odontologia", "Pediatria" } } });
    });
}

void registerOwnLinkRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/profile/sncr", [](const RecordedRequest&, const QJsonObject& user) {
        // The default is true, so a user without the field counts as connected. That is why the
        // DELETE below stores an explicit false instead of removing the field.
        const bool connected = user.value(u"sncr_connected").toBool(true);
        return FakeAnswer::json(QJsonObject { { "enabled", true }, { "numbers_left", connected ? 12.7 : 0 },
            { "connected", connected }, { "connect_url", "https://sso.acesso.gov.br/authorize?client=oravela-demo" } });
    });
    context.onAuthed("DELETE", "/v1/profile/sncr", [&store](const RecordedRequest&, const QJsonObject& user) {
        store.update(ownUsers, ownUserId(user), { { "sncr_connected", false } });
        return FakeAnswer::empty(204);
    });
    const QString calendar = QStringLiteral("/v1/integrations/google-calendar");
    context.onAuthed("GET", calendar, [](const RecordedRequest&, const QJsonObject& user) {
        // The stored connection is passed on as it is: null after a DELETE, while a user without
        // the field gets an answer with no "connection" key, since undefined values are not
        // inserted.
        return FakeAnswer::json(
            QJsonObject { { "available", true }, { "connection", user.value(u"google_calendar") } });
    });
    // Only hands out the address to open; it does not mark the calendar as connected in the store.
    context.onAuthed("POST", calendar + QStringLiteral("/connect"), [](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "url", "https://accounts.google.com/o/oauth2/v2/auth?client_id=oravela-demo" } });
    });
    context.onAuthed("DELETE", calendar, [&store](const RecordedRequest&, const QJsonObject& user) {
        store.update(ownUsers, ownUserId(user), { { "google_calendar", QJsonValue::Null } });
        return FakeAnswer::empty(204);
    });
}

} // namespace

// Entry point for the profile routes. Each handler receives the signed-in user as its second
// argument, so no route takes a user id; writes go to the store under that user's id.
void registerOwnProfileRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/profile", [](const RecordedRequest&, const QJsonObject& user) { return ownUserAnswer(user); });
    context.onAuthed("PUT", "/v1/profile", [&store](const RecordedRequest& request, const QJsonObject& user) {
        return saveOwnProfile(store, request, user);
    });
    context.onAuthed("PUT", "/v1/profile/password", [&store](const RecordedRequest& request, const QJsonObject& user) {
        return changeOwnPassword(store, request, user);
    });
    context.onAuthed("POST", "/v1/profile/photo", [&store](const RecordedRequest& request, const QJsonObject& user) {
        // Going through QVariant accepts the id as a number or as text; a missing or null id
        // becomes empty and is refused below.
        const QString file = request.json().toObject().value(u"stored_file_id").toVariant().toString();
        if (file.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Envie a foto."));
        const QJsonObject changes { { "avatar_url",
            QString(QStringLiteral("https://files.oravela.dev/avatars/") + file) } };
        return ownUserAnswer(store.update(ownUsers, ownUserId(user), changes).value_or(user));
    });
    context.onAuthed("DELETE", "/v1/profile/photo", [&store](const RecordedRequest&, const QJsonObject& user) {
        // The field is set to null rather than left with the old address, and the answer carries
        // the updated user.
        return ownUserAnswer(
            store.update(ownUsers, ownUserId(user), { { "avatar_url", QJsonValue::Null } }).value_or(user));
    });
    registerOwnCertificateRoutes(context);
    registerOwnMemedRoutes(context);
    registerOwnLinkRoutes(context);
}

} // namespace oravela::dev
