/*
 * Runs the team side of the demo: looking up an e-mail, inviting, resending an invitation,
 * transferring ownership and removing a member. A person can span three collections: members holds
 * the team record, users the signed-in identity and role, and accounts the password under the
 * lower-case e-mail. Inviting links them through one shared id, and a transfer has to change the
 * role in both members and users. Registering these routes also registers the other access groups,
 * and with them the access gate.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSet>

namespace oravela::dev {

namespace {

const QString teamMembers = QStringLiteral("members");
const QString teamAccounts = QStringLiteral("accounts");
const QString teamUsers = QStringLiteral("users");
const QString teamProfiles = QStringLiteral("access_profiles");
// The e-mail the demo refuses to invite, to show a refused invitation.
const QString refusedInviteEmail = QStringLiteral("bloqueado@clinica-demo.dev");

FakeAnswer teamForbidden(const QString& message)
{
    return FakeAnswer::json(QJsonObject { { "message", message } }, 403);
}

QString teamText(const QJsonValue& value) { return DemoStore::idText(value); }

QStringList teamUngrantable(const QJsonObject& user, const QStringList& keys)
{
    // No value means the user has no limit on what they may grant, which differs from an empty
    // set, where every key is refused.
    const std::optional<QSet<QString>> grantable = grantablePermissionsOf(user);
    QStringList refused;
    if (!grantable)
        return refused;
    // Keys are expanded before the test, so the grantable set is checked against the expanded list
    // and not just the keys that were sent. The caller only asks whether the result is empty.
    for (const QString& key : expandedPermissionKeys(keys)) {
        if (!grantable->contains(key))
            refused.append(key);
    }
    return refused;
}

std::optional<QJsonObject> teamMemberOfUser(const DemoStore& store, const QJsonObject& user)
{
    const QString userId = teamText(user.value(u"id"));
    for (const QJsonValue& value : store.all(teamMembers)) {
        const QJsonObject member = value.toObject();
        // Either id may match: user_id is the link to a user, and inviteMember gives a new user
        // the member's own id. The first match in store order wins.
        if (teamText(member.value(u"user_id")) == userId || teamText(member.value(u"id")) == userId)
            return member;
    }
    return std::nullopt;
}

std::optional<QJsonObject> teamMemberWithEmail(const DemoStore& store, const QString& email)
{
    for (const QJsonValue& value : store.all(teamMembers)) {
        const QJsonObject member = value.toObject();
        if (member.value(u"email").toString().compare(email, Qt::CaseInsensitive) == 0)
            return member;
    }
    return std::nullopt;
}

QJsonArray teamUnitsOf(const DemoStore& store, const QJsonValue& unitIds, bool allUnits)
{
    QJsonArray units;
    for (const QJsonValue& value : store.all(QStringLiteral("units"))) {
        const QJsonObject unit = value.toObject();
        // Units come out in store order, and an id that names no unit is dropped. With units 1, 2
        // and 3 in the store, a request for 2 and 9 yields only unit 2, and allUnits yields all
        // three whatever the ids say.
        if (allUnits || permissionKeyTexts(unitIds).contains(teamText(unit.value(u"id"))))
            units.append(QJsonObject { { "id", unit.value(u"id") }, { "name", unit.value(u"name") } });
    }
    return units;
}

FakeAnswer lookUpMember(const DemoStore& store, const RecordedRequest& request)
{
    // Lower case is needed for the account lookup, since inviteMember uses the lower-case e-mail
    // as the account's id. The member search ignores case by itself.
    const QString email = request.queryValue(QStringLiteral("email")).trimmed().toLower();
    const std::optional<QJsonObject> member = teamMemberWithEmail(store, email);
    const std::optional<QJsonObject> account = store.find(teamAccounts, email);
    QJsonValue user(QJsonValue::Null);
    if (account) {
        // The user stays null when there is no account, or when the account's user record cannot
        // be found.
        if (const auto record = store.find(teamUsers, teamText(account->value(u"user_id"))))
            user = QJsonObject { { "name", record->value(u"name") } };
    }
    // A pending invitation counts as existing but not yet as a member: it gives is_member false,
    // exists true, and has_account depending on the accounts collection alone.
    return FakeAnswer::json(QJsonObject {
        { "is_member", member && !member->value(u"invite_pending").toBool() },
        { "exists", account.has_value() || member.has_value() },
        { "has_account", account.has_value() },
        { "user", user },
    });
}

FakeAnswer inviteMember(DemoStore& store, const RecordedRequest& request, const QJsonObject& inviter)
{
    const QJsonObject body = request.json().toObject();
    const QString email = body.value(u"email").toString().trimmed().toLower();
    if (email.isEmpty() || body.value(u"name").toString().trimmed().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o e-mail e o nome."));
    // An exact comparison is enough because the e-mail was put in lower case above and the
    // constant is lower case too.
    if (email == refusedInviteEmail)
        return DevContext::unprocessable(QStringLiteral("Este e-mail não pode receber convites desta clínica."));
    if (const auto existing = teamMemberWithEmail(store, email); existing)
        return DevContext::unprocessable(QStringLiteral("Este e-mail já pertence a um membro da equipe."));
    // All refusals come before the first write, so a refused invitation leaves no member, user or
    // account behind.
    const QStringList refused = teamUngrantable(inviter, permissionKeyTexts(body.value(u"permissions")));
    if (!refused.isEmpty())
        return teamForbidden(QStringLiteral("Você não pode entregar permissões que o seu acesso não tem."));
    // A password in the body means the account is set up right away; a missing or null one leaves
    // an invitation pending. The flags invite_pending and never_logged_in are therefore opposites
    // at this point.
    const bool created = body.value(u"password").isString();
    QJsonObject member { { "name", body.value(u"name").toString().trimmed() }, { "email", email },
        { "display_name", body.value(u"name").toString().trimmed() }, { "role", body.value(u"role") },
        { "all_units", body.value(u"all_units").toBool() }, { "unit_ids", body.value(u"unit_ids").toArray() },
        { "units", teamUnitsOf(store, body.value(u"unit_ids"), body.value(u"all_units").toBool()) },
        { "permissions", body.value(u"permissions").toArray() }, { "member_status", "ativo" }, { "has_agenda", false },
        { "avatar_url", QJsonValue::Null }, { "invite_pending", !created }, { "never_logged_in", created } };
    const QString profileId = teamText(body.value(u"access_profile_id"));
    // An absent profile is stored as null, not as an empty text. An id that matches no profile is
    // still kept, but then the access_profile object with the name is not added.
    member.insert("access_profile_id", profileId.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(profileId));
    if (const auto profile = profileId.isEmpty() ? std::nullopt : store.find(teamProfiles, profileId))
        member.insert("access_profile", QJsonObject { { "id", profileId }, { "name", profile->value(u"name") } });
    // The member is created first because the user and account below need the id the store gives
    // it. If that id is 42, the user gets id 42, and the account and member both get user_id 42.
    const QJsonObject stored = store.create(teamMembers, member);
    if (created && !store.find(teamAccounts, email)) {
        // A new account the person signs in with, under the member's id like the demo's other people.
        store.create(teamUsers,
            QJsonObject { { "id", stored.value(u"id") }, { "name", member.value(u"name") }, { "email", email },
                { "role", body.value(u"role") }, { "current_tenant_id", 1 }, { "tenant_ids", QJsonArray { 1 } } });
        store.create(teamAccounts,
            QJsonObject {
                { "id", email }, { "password", body.value(u"password") }, { "user_id", stored.value(u"id") } });
    }
    // Writes the member's own id back as user_id, for pending invitations as well. If the update
    // returns nothing, the answer falls back to the record as it was created.
    const QJsonObject linked
        = store.update(teamMembers, teamText(stored.value(u"id")), { { "user_id", stored.value(u"id") } })
              .value_or(stored);
    return FakeAnswer::json(QJsonObject { { "member", linked } });
}

FakeAnswer transferOwnership(DemoStore& store, const QString& memberId, const QJsonObject& user)
{
    if (user.value(u"role").toString() != u"owner")
        return teamForbidden(QStringLiteral("Só o titular pode transferir a titularidade."));
    // A copy from before the updates, so target still holds the old role and user_id while the
    // store changes below.
    const std::optional<QJsonObject> target = store.find(teamMembers, memberId);
    if (!target)
        return DevContext::notFound();
    // Checked before any write, so owners who name their own member record are refused and not
    // demoted.
    if (target->value(u"role").toString() == u"owner")
        return DevContext::unprocessable(QStringLiteral("Este membro já é o titular."));
    // The old owner is demoted before the target is promoted. For owner 1 and target 5, the
    // members become admin and owner in that order, and the users collection then gets the same
    // two roles.
    if (const auto owner = teamMemberOfUser(store, user))
        store.update(teamMembers, teamText(owner->value(u"id")), { { "role", "admin" } });
    store.update(teamMembers, memberId, { { "role", "owner" } });
    // The session's role follows: the old owner is an administrator from the next read of the user on.
    store.update(teamUsers, teamText(user.value(u"id")), { { "role", "admin" } });
    // A target without a user_id has no user record to follow, so only the member's role changes.
    if (const QString targetUser = teamText(target->value(u"user_id")); !targetUser.isEmpty())
        store.update(teamUsers, targetUser, { { "role", "owner" } });
    return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Titularidade transferida") } });
}

qint64 teamUpcomingAppointments(const DemoStore& store, const QString& name)
{
    qint64 count = 0;
    // Uses the store's clock and not the system time, so the count agrees with the demo's own idea
    // of now.
    const QDateTime now = store.clock().now();
    for (const QJsonValue& value : store.all(QStringLiteral("appointments"))) {
        const QJsonObject appointment = value.toObject();
        const QDateTime starts = QDateTime::fromString(appointment.value(u"starts_at").toString(), Qt::ISODate);
        // Expects name to be trimmed already, as removeMember does, because only the appointment's
        // side is trimmed here. A missing or unreadable start is skipped, and the start must be
        // strictly later: at 10:00, an appointment at 10:00 does not count and one at 10:30 does.
        if (appointment.value(u"professional_name").toString().trimmed().compare(name, Qt::CaseInsensitive) == 0
            && starts.isValid() && starts > now)
            ++count;
    }
    return count;
}

FakeAnswer removeMember(DemoStore& store, const QString& memberId, const QJsonObject& user)
{
    const std::optional<QJsonObject> member = store.find(teamMembers, memberId);
    if (!member)
        return DevContext::notFound();
    // Compares whole records, which works because both are read from the store with no write in
    // between. A user without a member record gives an empty optional, which differs from any
    // found member. Owners who try to remove themselves get this message, not the next one.
    if (teamMemberOfUser(store, user) == member)
        return DevContext::unprocessable(QStringLiteral("Você não pode remover a si mesmo."));
    if (member->value(u"role").toString() == u"owner")
        return DevContext::unprocessable(QStringLiteral("O titular não pode ser removido."));
    store.remove(teamMembers, memberId);
    // A professional of the agenda under the same name stays behind: the client offers to turn it off.
    const QString name = member->value(u"name").toString().trimmed();
    // Agenda professionals carry no member id here, so the link is the trimmed name, ignoring
    // case. Only the first match is reported.
    for (const QJsonValue& value : store.all(QStringLiteral("agenda_professionals"))) {
        const QJsonObject professional = value.toObject();
        if (professional.value(u"name").toString().trimmed().compare(name, Qt::CaseInsensitive) != 0)
            continue;
        return FakeAnswer::json(QJsonObject { { "agenda_professional",
            QJsonObject { { "id", teamText(professional.value(u"id")) }, { "name", professional.value(u"name") },
                { "upcoming_count", teamUpcomingAppointments(store, name) } } } });
    }
    // An empty object tells the client that the member was removed and no agenda professional
    // shares the name.
    return FakeAnswer::json(QJsonObject {});
}

} // namespace

void registerAccessTeamRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/access/members/lookup",
        [&store](const RecordedRequest& request, const QJsonObject&) { return lookUpMember(store, request); });
    context.onAuthed("POST", "/v1/access/invite", [&store](const RecordedRequest& request, const QJsonObject& user) {
        return inviteMember(store, request, user);
    });
    context.onAuthed(
        "POST", "/v1/access/members/{id}/resend-invite", [&store](const RecordedRequest& request, const QJsonObject&) {
            // Nothing is sent or changed; the route only tells a known member from an unknown one.
            if (!store.find(teamMembers, request.params.value(QStringLiteral("id"))))
                return DevContext::notFound();
            return FakeAnswer::empty(204);
        });
    context.onAuthed("POST", "/v1/access/members/{id}/transfer-ownership",
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            return transferOwnership(store, request.params.value(QStringLiteral("id")), user);
        });
    context.onAuthed(
        "DELETE", "/v1/access/members/{id}", [&store](const RecordedRequest& request, const QJsonObject& user) {
            return removeMember(store, request.params.value(QStringLiteral("id")), user);
        });
    // These groups share the same context and store, so a caller of this function gets their
    // routes as well and need not register them separately.
    registerAccessProfileRoutes(context);
    registerAccessRecordRoutes(context);
    registerAccessRequestRoutes(context);
    registerAccessRestrictionRoutes(context);
    registerAccessMemberRoutes(context);
}

} // namespace oravela::dev
