// The service staff's console: every clinic with who is online in it, a clinic's users, and entering a
// clinic as one of them (a support session). Only a user whose map has is_platform_admin true may call it.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Compared with a JSON true, so a missing field, the text "true" or the number 1 does not make a
// user staff.
bool platformAdminStaff(const QJsonObject& user) { return user.value(u"is_platform_admin") == QJsonValue(true); }

FakeAnswer platformAdminForbidden()
{
    return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Acesso restrito à equipe do Oravela.") } }, 403);
}

// Joins two sources: the users whose `tenant_ids` hold this clinic, and the clinic's `presence`
// map, which is keyed by user id.
QJsonArray platformTenantUsers(const DemoStore& store, const QJsonObject& tenant)
{
    const QString tenantId = DemoStore::idText(tenant.value("id"));
    const QJsonObject presence = tenant.value(u"presence").toObject();
    QJsonArray users;
    for (const QJsonValue& value : store.all("users")) {
        const QJsonObject user = value.toObject();
        // Ids go through idText on both sides of each comparison, and the same text is the key
        // into `presence`.
        const QString id = DemoStore::idText(user.value("id"));
        bool member = false;
        for (const QJsonValue& each : user.value(u"tenant_ids").toArray())
            member = member || DemoStore::idText(each) == tenantId;
        // Staff are left out even when they belong to the clinic, so they appear neither in the
        // rows nor in the count taken from them.
        if (!member || platformAdminStaff(user))
            continue;
        // The row starts offline. Presence fields are copied over it afterwards, so they win, and
        // a user without presence keeps `is_online` false.
        QJsonObject row { { "id", user.value("id") }, { "name", user.value("name") }, { "email", user.value("email") },
            { "role", user.value("role") }, { "is_online", false } };
        const QJsonObject seen = presence.value(id).toObject();
        for (auto it = seen.begin(); it != seen.end(); ++it)
            row.insert(it.key(), it.value());
        users.append(row);
    }
    return users;
}

} // namespace

void registerPlatformAdminRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/platform/tenants", [&store](const RecordedRequest&, const QJsonObject& user) {
        // Each handler here checks the caller before it looks anything up, so other users get the
        // same 403 whether or not the clinic exists.
        if (!platformAdminStaff(user))
            return platformAdminForbidden();
        QJsonArray tenants;
        for (const QJsonValue& value : store.all("tenant_presence")) {
            QJsonObject tenant = value.toObject();
            const QJsonArray users = platformTenantUsers(store, tenant);
            // Removed only after the rows are built, because platformTenantUsers reads `presence`
            // from this same object.
            tenant.remove("presence");
            tenant.insert("users_count", users.size());
            tenant.insert("recent_users", users);
            tenants.append(tenant);
        }
        return FakeAnswer::json(QJsonObject { { "data", tenants } });
    });
    context.onAuthed(
        "GET", "/v1/platform/tenants/{id}/users", [&store](const RecordedRequest& r, const QJsonObject& user) {
            if (!platformAdminStaff(user))
                return platformAdminForbidden();
            const auto tenant = store.find("tenant_presence", r.params.value("id"));
            if (!tenant)
                return DevContext::notFound();
            return FakeAnswer::json(QJsonObject { { "data", platformTenantUsers(store, *tenant) } });
        });
    context.onAuthed("POST", "/v1/platform/tenants/{id}/users/{user}/impersonate",
        [&context, &store](const RecordedRequest& r, const QJsonObject& staff) {
            if (!platformAdminStaff(staff))
                return platformAdminForbidden();
            const auto tenant = store.find("tenant_presence", r.params.value("id"));
            auto entered = store.find("users", r.params.value("user"));
            // One answer for both cases: the client is not told whether the clinic or the user is
            // unknown.
            if (!tenant || !entered)
                return DevContext::notFound();
            const QJsonObject support { { "active", true }, { "by", staff.value("name") } };
            // `entered` is a copy, so the support mark and the chosen clinic go into the answer
            // and not into the user's stored record.
            entered->insert("impersonation", support);
            entered->insert("current_tenant_id", tenant->value("id"));
            // The session is opened for the entered user and carries the same `support` object as
            // the answer, including the name of the staff member behind it.
            const QString token = context.openSession(DemoStore::idText(entered->value("id")), support);
            return FakeAnswer::json(QJsonObject { { "token", token }, { "user", *entered } });
        });
}

} // namespace oravela::dev
