/*
 * Answers a development service's requests for sign-in, sign-up, invitations, clinic switching,
 * onboarding and legal consent out of the records in a DemoStore. Logins run from an account,
 * keyed by e-mail, through its "user_id" to a user record and end in sessionAnswer, which opens
 * the session and returns its token. User records made here carry their own copy of the current
 * clinic and its units, so a handler that changes the clinic has to write that copy too. Routes
 * added with onAuthed are handed the signed-in user; those added straight on the server are not.
 * The area's data is loaded before the routes are added.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>

namespace oravela::dev {

namespace {

// Users by id. A record holds copies of its clinic and units (see clinicPart), not just their ids.
const QString usersCollection = QStringLiteral("users");
// Clinics by id. A user may switch only to those whose ids are in its "tenant_ids".
const QString tenantsCollection = QStringLiteral("tenants");
// Who can log in, by e-mail in lower case: {"password", "user_id"}.
const QString accountsCollection = QStringLiteral("accounts");
// Invitation links, by token, each accepted once: the new member's "email", "role" and "tenant_id".
const QString invitesCollection = QStringLiteral("invites");
// Support links, by token: the "user_id" they sign in as.
const QString supportLinksCollection = QStringLiteral("support_links");
// Units by clinic id, each record with a "units" array, plus the record "default" that unitsOf
// falls back on.
const QString tenantUnitsCollection = QStringLiteral("tenant_units");
// The legal documents a user has still to accept, by user id: {"pending_mandatory": [...]}.
const QString legalPendingCollection = QStringLiteral("legal_pending");
// Companies the public CNPJ lookup knows, by their 14 digits.
const QString companiesCollection = QStringLiteral("companies");

// Shared by the routes that read or change the signed-in user, so that the client gets the whole
// record back after a change.
FakeAnswer userAnswer(const QJsonObject& user)
{
    return FakeAnswer::json(QJsonObject { { QStringLiteral("user"), user } });
}

// For steps whose only result is a text to show, such as a password reset.
FakeAnswer messageAnswer(const QString& message)
{
    return FakeAnswer::json(QJsonObject { { QStringLiteral("message"), message } });
}

// A clinic made by a sign-up.
QJsonObject newTenant(const QString& name)
{
    // No id is set here: newUser takes it from the record that store.create returns. The offset of
    // -180 minutes is three hours behind UTC. The null time marks onboarding as open until the
    // onboarding route writes the clock's time over it.
    return QJsonObject {
        { QStringLiteral("name"), name },
        { QStringLiteral("timezone_offset_minutes"), -180 },
        { QStringLiteral("onboarding_completed_at"), QJsonValue::Null },
        { QStringLiteral("brand_color"), QStringLiteral("#0F766E") },
    };
}

// The units of a clinic; a clinic the data does not list gets the "default" ones.
QJsonArray unitsOf(const DemoStore& store, const QString& tenantId)
{
    // The fallback is for a clinic without a record. One that is listed with an empty "units"
    // array keeps it and gets no default units.
    const auto units = store.find(tenantUnitsCollection, tenantId);
    // With neither record present this reads from an empty object, so the result is an empty array
    // and not an error.
    return units.value_or(store.find(tenantUnitsCollection, QStringLiteral("default")).value_or(QJsonObject()))
        .value(u"units")
        .toArray();
}

// What a user map holds about its current clinic.
QJsonObject clinicPart(const DemoStore& store, const QJsonObject& clinic)
{
    // Collections are looked up by text, so the clinic's JSON id goes through idText first.
    const QJsonArray units = unitsOf(store, DemoStore::idText(clinic.value(u"id")));
    // The first unit becomes the current one. On an empty array first() gives an undefined value,
    // and a QJsonObject drops a key set to undefined, so "unit" and "current_unit_id" are then
    // absent rather than null.
    return QJsonObject {
        { QStringLiteral("current_tenant_id"), clinic.value(u"id") },
        { QStringLiteral("tenant"), clinic },
        { QStringLiteral("units"), units },
        { QStringLiteral("unit"), units.first() },
        { QStringLiteral("current_unit_id"), units.first().toObject().value(u"id") },
        { QStringLiteral("unit_scope"), QStringLiteral("single") },
    };
}

// Builds the record for both signUp and acceptInvite without storing it. It has no id yet, so the
// caller must pass it to store.create and go on with the record that returns.
QJsonObject newUser(
    const DemoStore& store, const QString& name, const QString& email, const QString& role, const QJsonObject& clinic)
{
    // The "tenant_ids" list starts with the one clinic and is what the tenant list and the switch
    // route go by. The "legal" and "impersonation" objects are filled in from the start, so a
    // client finds their fields on a new user too.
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
    // The clinic keys come from the same function the switch route uses, so a new user and one who
    // has changed clinic have the same shape.
    const QJsonObject part = clinicPart(store, clinic);
    for (auto it = part.begin(); it != part.end(); ++it)
        user.insert(it.key(), it.value());
    return user;
}

// The last step of login, support links, sign-up and invitations. The user must already be stored,
// since the session is opened by its id. An empty `impersonation` means an ordinary session.
FakeAnswer sessionAnswer(DevContext& context, const QJsonObject& user, const QJsonObject& impersonation = {})
{
    // The support mark is handed to the session and not written to the user record, which other
    // sessions of the same user share.
    const QString token = context.openSession(DemoStore::idText(user.value(u"id")), impersonation);
    // Works on a copy, so the support mark shows in this answer only and the caller's record stays
    // as it was.
    QJsonObject answered = user;
    if (!impersonation.isEmpty())
        answered.insert(QStringLiteral("impersonation"), impersonation);
    return FakeAnswer::json(QJsonObject { { QStringLiteral("token"), token }, { QStringLiteral("user"), answered } });
}

// Writes the changes and returns the record as it then stands, ready for userAnswer. When the
// store has no such user the old record is returned unchanged. Nested objects such as "legal" and
// "tenant" are passed whole by the callers, not field by field.
QJsonObject updatedUser(DemoStore& store, const QJsonObject& user, const QJsonObject& changes)
{
    return store.update(usersCollection, DemoStore::idText(user.value(u"id")), changes).value_or(user);
}

// Makes the login of a user. The user must come from store.create, because its id is the link that
// login follows later.
void addAccount(DemoStore& store, const QString& email, const QString& password, const QJsonObject& user)
{
    // The e-mail serves as the record's id, which is how login finds it in one lookup. It has to
    // be in lower case already, as login lowers what is typed before it searches.
    store.create(accountsCollection,
        QJsonObject { { QStringLiteral("id"), email }, { QStringLiteral("password"), password },
            { QStringLiteral("user_id"), user.value(u"id") } });
}

// Returns the text to show, or an empty string when the password will do. Length is tested first,
// so a 7-character password with a wrong confirmation is told about its length; from 8 characters
// on the confirmation decides.
QString passwordProblem(const QString& password, const QString& confirmation)
{
    if (password.size() < 8)
        return QStringLiteral("A senha deve ter pelo menos 8 caracteres.");
    if (password != confirmation)
        return QStringLiteral("As senhas não coincidem.");
    return {};
}

// Goes from e-mail to account to user. An unknown e-mail and a wrong password get the same
// message; an account whose user record is gone gets the unauthorized answer instead.
FakeAnswer login(DevContext& context, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    // Brought to the form of the account keys, so capitals and spaces around the address do not
    // matter.
    const QString email = body.value(u"email").toString().trimmed().toLower();
    const auto account = context.store().find(accountsCollection, email);
    // The test for a missing account has to come first: the password comparison reads through the
    // optional.
    if (!account || body.value(u"password").toString() != account->value(u"password").toString())
        return DevContext::unprocessable(QStringLiteral("E-mail ou senha inválidos."));
    const auto user = context.store().find(usersCollection, DemoStore::idText(account->value(u"user_id")));
    return user ? sessionAnswer(context, *user) : DevContext::unauthorized();
}

// A support link signs in as the clinic user it names, as often as it is opened: a support session, while the
// same user's own login stays an ordinary one.
FakeAnswer impersonate(DevContext& context, const RecordedRequest& request)
{
    const QString token = request.json().toObject().value(u"token").toString();
    const auto link = context.store().find(supportLinksCollection, token);
    if (!link)
        return DevContext::unprocessable(QStringLiteral("Link de impersonação inválido ou expirado."));
    // An unknown link is answered as unprocessable, while a known link whose user is gone is
    // answered as not found.
    const auto user = context.store().find(usersCollection, DemoStore::idText(link->value(u"user_id")));
    // Being non-empty is what makes sessionAnswer treat this as a support session; an empty object
    // would open an ordinary one.
    const QJsonObject support { { QStringLiteral("active"), true } };
    return user ? sessionAnswer(context, *user, support) : DevContext::notFound();
}

// Makes a clinic, its owner and the owner's login, then signs the owner in. All checks stand
// before the first create, so a refused sign-up leaves no records behind.
FakeAnswer signUp(DevContext& context, const RecordedRequest& request)
{
    DemoStore& store = context.store();
    const QJsonObject body = request.json().toObject();
    const QString email = body.value(u"email").toString().trimmed().toLower();
    const QString password = body.value(u"password").toString();
    // Only name and e-mail are required here. A missing "clinic_name" passes and gives a clinic
    // with an empty name.
    if (email.isEmpty() || body.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe nome e e-mail."));
    // The e-mail is the account's id, so one address can have one account.
    if (store.find(accountsCollection, email))
        return DevContext::unprocessable(QStringLiteral("Este e-mail já está cadastrado."));
    const QString problem = passwordProblem(password, body.value(u"password_confirmation").toString());
    if (!problem.isEmpty())
        return DevContext::unprocessable(problem);
    // The three records are made in the order of their links: the user needs the clinic's id, and
    // the account needs the user's id.
    const QJsonObject clinic = store.create(tenantsCollection, newTenant(body.value(u"clinic_name").toString()));
    // Whoever signs up owns the new clinic; members who come by invitation get the role named in
    // their invitation.
    const QJsonObject user = store.create(
        usersCollection, newUser(store, body.value(u"name").toString(), email, QStringLiteral("owner"), clinic));
    addAccount(store, email, password, user);
    return sessionAnswer(context, user);
}

// Changes the password of an existing account. It opens no session, so the user logs in afterwards
// with the new password.
FakeAnswer resetPassword(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const QString email = body.value(u"email").toString().trimmed().toLower();
    // Tested before the password, so an unknown e-mail gets the link message even when the new
    // password is too short.
    if (body.value(u"token").toString().isEmpty() || !store.find(accountsCollection, email))
        return DevContext::unprocessable(QStringLiteral("Link de redefinição inválido ou expirado."));
    const QString password = body.value(u"password").toString();
    const QString problem = passwordProblem(password, body.value(u"password_confirmation").toString());
    if (!problem.isEmpty())
        return DevContext::unprocessable(problem);
    // Only the password is among the changes; login still needs the account's "user_id".
    store.update(accountsCollection, email, QJsonObject { { QStringLiteral("password"), password } });
    return messageAnswer(QStringLiteral("Senha redefinida."));
}

// An invitation link is accepted once; it makes the member it describes.
FakeAnswer acceptInvite(DevContext& context, const RecordedRequest& request)
{
    DemoStore& store = context.store();
    const QJsonObject body = request.json().toObject();
    const QString token = body.value(u"token").toString();
    const auto invite = store.find(invitesCollection, token);
    // A token that was already used ends here as well, because accepting removes the invitation.
    if (!invite)
        return DevContext::unprocessable(QStringLiteral("Convite inválido ou expirado."));
    // The request has no confirmation field to compare, so the length is tested here without
    // passwordProblem.
    const QString password = body.value(u"password").toString();
    if (password.size() < 8)
        return DevContext::unprocessable(QStringLiteral("A senha deve ter pelo menos 8 caracteres."));
    // The address comes from the invitation and not from the request, so whoever accepts cannot
    // choose another. It becomes the account key as it stands and so must be in lower case in the
    // data.
    const QString email = invite->value(u"email").toString();
    // A clinic that no longer exists does not stop the acceptance; the user is then built from an
    // empty clinic.
    const auto clinic = store.find(tenantsCollection, DemoStore::idText(invite->value(u"tenant_id")));
    const QJsonObject user = store.create(usersCollection,
        newUser(store, body.value(u"name").toString(), email, invite->value(u"role").toString(),
            clinic.value_or(QJsonObject())));
    // Removed only after the checks, so a password that is too short leaves the invitation open
    // for another try.
    store.remove(invitesCollection, token);
    addAccount(store, email, password, user);
    return sessionAnswer(context, user);
}

// Reads only. A user without a record has nothing pending, which gives an empty array.
QJsonArray pendingLegalOf(const DemoStore& store, const QJsonObject& user)
{
    const auto pending = store.find(legalPendingCollection, DemoStore::idText(user.value(u"id")));
    return pending ? pending->value(u"pending_mandatory").toArray() : QJsonArray();
}

// Takes the `settled` versions off the user's pending list; answers what is left.
QJsonArray settlePendingLegal(DemoStore& store, const QJsonObject& user, const QStringList& settled)
{
    QJsonArray left;
    // Builds the remaining list in its old order. With a and b pending, settling a and c leaves b;
    // c was not on the list and is passed over.
    for (const QJsonValue& document : pendingLegalOf(store, user)) {
        if (!settled.contains(document.toObject().value(u"version_id").toString()))
            left.append(document);
    }
    const QString id = DemoStore::idText(user.value(u"id"));
    // The list is written back only to a record that exists. With nothing settled the same list is
    // written again, so callers may pass an empty `settled` just to get the current list.
    if (store.find(legalPendingCollection, id))
        store.update(legalPendingCollection, id, { { QStringLiteral("pending_mandatory"), left } });
    return left;
}

// The dashboard's browser sign-in (Google or its own form), done at once for the demo owner: back to the
// program's loopback port with a new session, as the dashboard does once the user has signed in there.
FakeAnswer browserSignIn(DevContext& context, const RecordedRequest& request)
{
    const auto account = context.store().find(accountsCollection, QStringLiteral("demo@oravela.dev"));
    // A missing account leads to an empty user, so both cases end in the one check below.
    const auto user
        = account ? context.store().find(usersCollection, DemoStore::idText(account->value(u"user_id"))) : std::nullopt;
    bool portOk = false;
    // toInt clears portOk when the parameter is missing or not a number. The value 0 does parse,
    // which is why the range 1 to 65535 is tested as well.
    const int port = request.queryValue(QStringLiteral("desktop_port")).toInt(&portOk);
    // Must come before openSession below, so that a refused request leaves no open session.
    if (!user || !portOk || port <= 0 || port > 65535)
        return DevContext::notFound();
    QUrlQuery query;
    // The caller's state goes back unchanged under its shorter name, so the program can match the
    // callback with the sign-in it began.
    query.addQueryItem(QStringLiteral("state"), request.queryValue(QStringLiteral("desktop_state")));
    query.addQueryItem(QStringLiteral("token"), context.openSession(DemoStore::idText(user->value(u"id"))));
    query.addQueryItem(QStringLiteral("tenant"), DemoStore::idText(user->value(u"current_tenant_id")));
    query.addQueryItem(QStringLiteral("unit"), DemoStore::idText(user->value(u"current_unit_id")));
    // The status 302 makes the browser follow the Location header added below; the text is only
    // the body of the redirect.
    FakeAnswer answer = FakeAnswer::text("Entrando na clínica de demonstração…", 302, "text/plain; charset=utf-8");
    // The query is put in by the last arg(). Its percent codes, such as %20, look like place
    // markers and would be replaced by an arg() that came after it. Full encoding keeps spaces and
    // other special characters out of the header.
    answer.headers.append({ "Location",
        QStringLiteral("http://127.0.0.1:%1/callback?%2").arg(port).arg(query.toString(QUrl::FullyEncoded)).toUtf8() });
    return answer;
}

// The routes of a running session and the two that open one. The handlers hold references to the
// context and its store, so both must live as long as the routes can be called.
void registerSessionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.server().on("POST", QStringLiteral("/v1/auth/login"),
        [&context](const RecordedRequest& request) { return login(context, request); });
    context.onAuthed("GET", QStringLiteral("/v1/auth/me"),
        [](const RecordedRequest&, const QJsonObject& user) { return userAnswer(user); });
    context.onAuthed(
        "POST", QStringLiteral("/v1/auth/logout"), [&context](const RecordedRequest& request, const QJsonObject&) {
            // Drops the 7 characters of "Bearer ", so "Bearer abc" closes the session abc.
            context.closeSession(QString::fromUtf8(request.header("Authorization").mid(7)));
            return FakeAnswer::empty(204);
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/auth/tenants"), [&store](const RecordedRequest&, const QJsonObject& user) {
            QJsonArray tenants;
            for (const QJsonValue& id : user.value(u"tenant_ids").toArray()) {
                // Ids of clinics that no longer exist are left out, and of the others only id and
                // name are sent.
                if (const auto clinic = store.find(tenantsCollection, DemoStore::idText(id)))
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
            // Compared as text, because the id from the path is text whatever type the user's list
            // holds.
            for (const QJsonValue& allowed : user.value(u"tenant_ids").toArray())
                member = member || DemoStore::idText(allowed) == id;
            // A clinic that does not exist and one the user does not belong to get the same
            // answer.
            if (!clinic || !member)
                return DevContext::notFound();
            // Replaces clinic, units and current unit together; changing only the clinic id would
            // leave the units of the old clinic. The current unit becomes the new clinic's first
            // one.
            updatedUser(store, user, clinicPart(store, *clinic));
            return FakeAnswer::empty(204);
        });
    // Added without a session, since opening the link is what starts one.
    context.server().on("POST", QStringLiteral("/v1/auth/impersonate"),
        [&context](const RecordedRequest& request) { return impersonate(context, request); });
    context.onAuthed("GET", QStringLiteral("/v1/realtime"), [&context](const RecordedRequest&, const QJsonObject&) {
        // The port is read at each request, so the address is right even if the server gets its
        // port after the routes are added.
        const QString url = QStringLiteral("ws://127.0.0.1:%1/realtime").arg(context.server().port());
        return FakeAnswer::json(QJsonObject { { QStringLiteral("url"), url } });
    });
}

// Everything here is added straight on the server, because none of these callers has signed in
// yet.
void registerSignupAndPasswordRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.server().on("POST", QStringLiteral("/v1/auth/register"),
        [&context](const RecordedRequest& request) { return signUp(context, request); });
    // The answer is the same for every address: the request is not read and nothing is looked up.
    context.server().on("POST", QStringLiteral("/v1/auth/password/forgot"), [](const RecordedRequest&) {
        return messageAnswer(QStringLiteral("Se o e-mail estiver cadastrado, enviaremos o link."));
    });
    context.server().on("POST", QStringLiteral("/v1/auth/password/reset"),
        [&store](const RecordedRequest& request) { return resetPassword(store, request); });
    context.server().on("POST", QStringLiteral("/v1/auth/email/verify"), [](const RecordedRequest& request) {
        if (request.json().toObject().value(u"token").toString().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Link de verificação inválido ou expirado."));
        return messageAnswer(QStringLiteral("E-mail verificado."));
    });
    context.server().on("POST", QStringLiteral("/v1/auth/email/resend"),
        [](const RecordedRequest&) { return messageAnswer(QStringLiteral("Enviamos um novo link.")); });
    // Google sign-in goes through the browser stand-ins below.
    context.server().on("GET", QStringLiteral("/v1/auth/google/config"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject {
            { QStringLiteral("enabled"), true }, { QStringLiteral("client_id"), QStringLiteral("oravela-demo") } });
    });
    // Both pages lead to the same handler, which captures the context alone; the path lives only
    // as long as the loop's list.
    for (const QString& path : { QStringLiteral("/login"), QStringLiteral("/cadastro") })
        context.server().on(
            "GET", path, [&context](const RecordedRequest& request) { return browserSignIn(context, request); });
    context.server().on("GET", QStringLiteral("/v1/auth/signup/config"), [](const RecordedRequest&) {
        return FakeAnswer::json(QJsonObject {
            { QStringLiteral("enabled"), true }, { QStringLiteral("payer_types"), QJsonArray { "pf", "pj" } } });
    });
    context.server().on("POST", QStringLiteral("/v1/access/invite/accept"),
        [&context](const RecordedRequest& request) { return acceptInvite(context, request); });
}

void registerOnboardingAndLegalRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/onboarding/complete"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            // Starts from the user's copy of the clinic. The changed object is then written to the
            // clinic record and back to the user, so the two agree.
            QJsonObject clinic = user.value(u"tenant").toObject();
            // A missing or blank name keeps the one the clinic has.
            const QString name = request.json().toObject().value(u"clinic_name").toString().trimmed();
            if (!name.isEmpty())
                clinic.insert(QStringLiteral("name"), name);
            // Uses the store's clock, so the time fits the other times of the demo data.
            clinic.insert(QStringLiteral("onboarding_completed_at"), store.clock().nowText());
            store.update(tenantsCollection, DemoStore::idText(clinic.value(u"id")), clinic);
            return userAnswer(updatedUser(store, user, { { QStringLiteral("tenant"), clinic } }));
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/legal/status"), [&store](const RecordedRequest&, const QJsonObject& user) {
            // A user without a "legal" object counts as not opted in.
            const bool optedIn = user.value(u"legal").toObject().value(u"marketing_opted_in").toBool();
            // The pending documents come from their own collection; the user record holds only
            // their number.
            return FakeAnswer::json(QJsonObject {
                { QStringLiteral("pending_mandatory"), pendingLegalOf(store, user) },
                { QStringLiteral("marketing"),
                    QJsonObject { { QStringLiteral("current_version_id"), QStringLiteral("marketing-2026-01") },
                        { QStringLiteral("opted_in"), optedIn } } },
                { QStringLiteral("grace"),
                    QJsonObject {
                        { QStringLiteral("can_postpone"), false }, { QStringLiteral("unlock_seconds"), 0 } } },
            });
        });
    // Accepted or postponed versions leave the user's pending list.
    const auto legalChange = [&store](const QJsonObject& user, const QJsonObject& body, const QStringList& settled) {
        // Has to run first, since the count below is taken from what it leaves.
        const QJsonArray pending = settlePendingLegal(store, user, settled);
        // Starts from the stored object, so fields that this request does not mention keep their
        // values.
        QJsonObject legal = user.value(u"legal").toObject();
        legal.insert(QStringLiteral("pending_mandatory_count"), pending.size());
        // Tests for the key and not its value: a request that leaves it out changes nothing, while
        // an explicit false withdraws the consent.
        if (body.contains(u"marketing_opted_in"))
            legal.insert(QStringLiteral("marketing_opted_in"), body.value(u"marketing_opted_in").toBool());
        // The same choice under another field name. It is read last, so it wins if a request
        // carries both.
        if (body.contains(u"opted_in"))
            legal.insert(QStringLiteral("marketing_opted_in"), body.value(u"opted_in").toBool());
        return userAnswer(updatedUser(store, user, { { QStringLiteral("legal"), legal } }));
    };
    // The handlers keep their own copy of legalChange, because the local one ends with this
    // function.
    context.onAuthed("POST", QStringLiteral("/v1/legal/accept"),
        [legalChange](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            QStringList settled;
            // Without "version_ids" nothing is settled, but a marketing choice in the same request
            // still takes effect.
            for (const QJsonValue& id : body.value(u"version_ids").toArray())
                settled.append(id.toString());
            return legalChange(user, body, settled);
        });
    context.onAuthed("POST", QStringLiteral("/v1/legal/postpone"),
        [legalChange](const RecordedRequest& request, const QJsonObject& user) {
            const QJsonObject body = request.json().toObject();
            return legalChange(user, body, { body.value(u"version_id").toString() });
        });
    context.onAuthed("PATCH", QStringLiteral("/v1/legal/marketing-consent"),
        [legalChange](const RecordedRequest& request, const QJsonObject& user) {
            // Settles no versions; the pending list stays and only the consent changes.
            return legalChange(user, request.json().toObject(), {});
        });
}

// Public: the sign-up page asks before anyone is signed in.
void registerCompanyLookupRoute(DevContext& context)
{
    DemoStore& store = context.store();
    context.server().on("GET", QStringLiteral("/v1/public/company/{cnpj}"), [&store](const RecordedRequest& request) {
        // The number from the path is the key as it stands; dots and dashes are not taken out, so
        // the caller sends digits only.
        const auto company = store.find(companiesCollection, request.params.value(QStringLiteral("cnpj")));
        if (!company)
            return DevContext::notFound();
        return FakeAnswer::json(QJsonObject { { QStringLiteral("company"), *company } });
    });
}

} // namespace

// The entry point for this group of routes. The data is loaded first, so it is in place before any
// route can be called.
void registerAuthRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("auth"));
    registerSessionRoutes(context);
    registerSignupAndPasswordRoutes(context);
    registerOnboardingAndLegalRoutes(context);
    registerCompanyLookupRoute(context);
}

} // namespace oravela::dev
