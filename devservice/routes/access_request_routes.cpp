/*
 * Lets a restricted member of the demo ask an approver for access, and lets approvers list and
 * decide those requests. The gate handed to the context answers a restricted member's call with a
 * 403 unless accessOpenWhileRestricted lets it through. Requests wait in access_requests until a
 * decision removes them, and approving one for the key fora_do_horario also writes to
 * access_releases. The gate and the check route both look for that release on each call, so an
 * approval ends the refusal without any other state to reset.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString accessRequestsCollection = QStringLiteral("access_requests");
const QString accessReleasesCollection = QStringLiteral("access_releases");
// Module key of a request that asks for release from the restriction itself. Only this key makes
// accessRequestDecide write a release, and accessRequestCreate labels it "o sistema" instead of
// repeating the key.
const QString accessReleaseKey = QStringLiteral("fora_do_horario");

QString accessUserId(const QJsonObject& user) { return DemoStore::idText(user.value(u"id")); }

// The refusal body while the member is restricted and no approver released them.
std::optional<QJsonObject> accessRestrictionOf(const DemoStore& store, const QJsonObject& user)
{
    // The restriction is read from the user record, where a missing or non-object value becomes an
    // empty object and counts as no restriction. A release works by its existence alone: its id is
    // the user's id and no other field is looked at.
    const QJsonObject restriction = user.value(u"demo_access_restriction").toObject();
    if (restriction.isEmpty() || store.find(accessReleasesCollection, accessUserId(user)))
        return std::nullopt;
    return restriction;
}

// What a restricted member may still reach: the check itself answers the refusal, and asking for a
// release stays open.
bool accessOpenWhileRestricted(const RecordedRequest& request)
{
    const QString path = request.path;
    // Exact matches and prefixes are mixed on purpose of scope: POST /v1/access/requests passes,
    // while GET on the same path, /v1/access/requests/incoming and the decide route stay shut to a
    // restricted member.
    return path.startsWith(u"/v1/auth/") || path == u"/v1/realtime" || path == u"/v1/access/restriction/check"
        || path == u"/v1/access/requests/approvers" || path.startsWith(u"/v1/presence")
        || (request.method == "POST" && path == u"/v1/access/requests");
}

// A member flagged `demo_fail_reads` makes the list fail, to show the retry.
std::optional<QJsonArray> accessApprovers(const DemoStore& store, const QJsonObject& user)
{
    // An empty array means there is nobody to ask, while nullopt means the list failed; the route
    // turns only the latter into a 503.
    QJsonArray approvers;
    for (const QJsonValue& value : store.all(QStringLiteral("members"))) {
        const QJsonObject member = value.toObject();
        // Tested before the role filter, so the flag on a member who could not approve anything
        // still fails the whole list.
        if (member.value(u"demo_fail_reads").toBool())
            return std::nullopt;
        const QString role = member.value(u"role").toString();
        // Callers are left out of their own list. The match uses user_id, as does the id handed
        // out below, because accessRequestsIncoming compares approver_id with the signed-in user's
        // id and not with a member id.
        if ((role != u"owner" && role != u"admin") || DemoStore::idText(member.value(u"user_id")) == accessUserId(user))
            continue;
        approvers.append(QJsonObject { { "id", member.value(u"user_id") }, { "name", member.value(u"name") },
            { "avatar_url", member.value(u"avatar_url") } });
    }
    return approvers;
}

FakeAnswer accessRequestCreate(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const QJsonObject body = request.json().toObject();
    // The approver must arrive as a JSON number: 7 is accepted, while "7", null or a missing field
    // is refused before anything is stored.
    if (body.value(u"module_key").toString().isEmpty() || !body.value(u"approver_id").isDouble())
        return DevContext::unprocessable(QStringLiteral("Escolha quem vai aprovar."));
    const QString key = body.value(u"module_key").toString();
    // The requester's name is copied into the request, so the incoming list can show it without
    // looking the user up.
    store.create(accessRequestsCollection,
        QJsonObject { { "approver_id", body.value(u"approver_id") }, { "requester_id", user.value(u"id") },
            { "requester", QJsonObject { { "name", user.value(u"name") }, { "avatar_url", QJsonValue::Null } } },
            { "module_key", key }, { "module_label", key == accessReleaseKey ? QStringLiteral("o sistema") : key },
            { "requested_level", body.value(u"level") }, { "requested_duration", body.value(u"duration") },
            { "message", body.value(u"message") } });
    return FakeAnswer::json(QJsonObject { { "ok", true } }, 201);
}

FakeAnswer accessRequestsIncoming(const DemoStore& store, const QJsonObject& user)
{
    QJsonArray requests;
    for (const QJsonValue& value : store.all(accessRequestsCollection)) {
        QJsonObject request = value.toObject();
        if (DemoStore::idText(request.value(u"approver_id")) != accessUserId(user))
            continue;
        request.insert(QStringLiteral("id"), DemoStore::idText(request.value(u"id")));
        requests.append(request);
    }
    return FakeAnswer::json(QJsonObject { { "requests", requests } });
}

// A decision takes the request off the list; a granted release lets its member in again.
FakeAnswer accessRequestDecide(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    // The record is held by value, which is why its requester and module key can still be read
    // after the removal below.
    const std::optional<QJsonObject> found = store.find(accessRequestsCollection, id);
    if (!found)
        return DevContext::notFound();
    const QString decision = request.json().toObject().value(u"decision").toString();
    if (decision != u"approve" && decision != u"deny")
        return DevContext::unprocessable(QStringLiteral("Decisão inválida."));
    store.remove(accessRequestsCollection, id);
    const QString requester = DemoStore::idText(found->value(u"requester_id"));
    // With requester 7, approving fora_do_horario creates a release with id "7", the id
    // accessRestrictionOf looks up. Approving another module key, or denying, only removes the
    // request. The find keeps a second approval from adding a duplicate release.
    if (decision == u"approve" && found->value(u"module_key").toString() == accessReleaseKey && !requester.isEmpty()
        && !store.find(accessReleasesCollection, requester))
        store.create(accessReleasesCollection, QJsonObject { { "id", requester } });
    return FakeAnswer::empty(204);
}

FakeAnswer accessRefusal(const QJsonObject& restriction) { return FakeAnswer::json(restriction, 403); }

} // namespace

void registerAccessRequestRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // The lambdas outlive this function, but store is a reference, so they bind to the context's
    // DemoStore and not to a local; that store has to live as long as the handlers. An empty
    // optional from the gate means no refusal.
    context.setAccessGate(
        [&store](const RecordedRequest& request, const QJsonObject& user) -> std::optional<FakeAnswer> {
            const std::optional<QJsonObject> restriction = accessRestrictionOf(store, user);
            if (!restriction || accessOpenWhileRestricted(request))
                return std::nullopt;
            return accessRefusal(*restriction);
        });
    context.onAuthed("GET", "/v1/access/restriction/check", [&store](const RecordedRequest&, const QJsonObject& user) {
        const std::optional<QJsonObject> restriction = accessRestrictionOf(store, user);
        // Uses the same refusal body as the gate, so a client can read the restriction the same
        // way from either answer.
        return restriction ? accessRefusal(*restriction) : FakeAnswer::json(QJsonObject { { "ok", true } });
    });
    context.onAuthed("GET", "/v1/access/requests/approvers", [&store](const RecordedRequest&, const QJsonObject& user) {
        const std::optional<QJsonArray> approvers = accessApprovers(store, user);
        if (!approvers)
            return FakeAnswer::json(QJsonObject { { "message", "Aprovadores indisponíveis." } }, 503);
        return FakeAnswer::json(QJsonObject { { "approvers", *approvers } });
    });
    context.onAuthed("POST", "/v1/access/requests", [&store](const RecordedRequest& request, const QJsonObject& user) {
        return accessRequestCreate(store, request, user);
    });
    context.onAuthed("GET", "/v1/access/requests/incoming",
        [&store](const RecordedRequest&, const QJsonObject& user) { return accessRequestsIncoming(store, user); });
    context.onAuthed("POST", "/v1/access/requests/{id}/decide",
        [&store](const RecordedRequest& request, const QJsonObject&) { return accessRequestDecide(store, request); });
}

} // namespace oravela::dev
