/*
 * Keeps two kinds of demo access settings: a schedule and devices-only flag for each restricted
 * member, and the list of authorised computers. Changes go through restrictionManager first, while
 * the reads ask for no role. A member's restriction is stored under the member's own id, and a
 * computer is recognised by the digest of its X-Device-Key header. The gate in accessRestrictionOf
 * does not read these collections; it takes its restriction from the user record.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString restrictionsCollection = QStringLiteral("access_restrictions");
const QString devicesCollection = QStringLiteral("access_devices");

bool restrictionManager(const QJsonObject& user)
{
    const QString role = user.value(u"role").toString();
    return role == u"owner" || role == u"admin";
}

FakeAnswer restrictionForbidden()
{
    return FakeAnswer::json(
        QJsonObject { { "message", "Só proprietário e administradores mudam o acesso da equipe." } }, 403);
}

// Only a digest of the computer's key is kept, so the demo files never hold a usable key.
QString deviceKeyDigest(const RecordedRequest& request)
{
    const QByteArray key = request.header("X-Device-Key");
    // The empty case has to be split off, because SHA-256 of empty input is still a full 64-digit
    // hex text. Callers rely on an empty digest to mean that the computer did not identify itself.
    return key.isEmpty() ? QString()
                         : QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
}

FakeAnswer restrictionOf(const DemoStore& store, const QString& memberId)
{
    const std::optional<QJsonObject> member = store.find(QStringLiteral("members"), memberId);
    if (!member)
        return DevContext::notFound();
    const QString role = member->value(u"role").toString();
    const std::optional<QJsonObject> stored = store.find(restrictionsCollection, memberId);
    // Null tells the client that the member exists but has no stored restriction; an unknown
    // member gets not found instead.
    QJsonValue restriction = QJsonValue::Null;
    if (stored)
        restriction = QJsonObject { { "schedule", stored->value(u"schedule") },
            { "devices_only", stored->value(u"devices_only") } };
    // The exemption follows the member's current role and is not stored, so a role change shows up
    // on the next read. An exempt member may still have an older restriction listed beside it.
    return FakeAnswer::json(
        QJsonObject { { "exempt", role == u"owner" || role == u"admin" }, { "restriction", restriction } });
}

FakeAnswer saveRestriction(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    if (!restrictionManager(user))
        return restrictionForbidden();
    const QString memberId = request.params.value(QStringLiteral("id"));
    const std::optional<QJsonObject> member = store.find(QStringLiteral("members"), memberId);
    if (!member)
        return DevContext::notFound();
    const QString role = member->value(u"role").toString();
    // The role tested here is the target's, whereas restrictionManager tested the caller's. It is
    // the same pair of roles that restrictionOf reports as exempt.
    if (role == u"owner" || role == u"admin")
        return DevContext::unprocessable(QStringLiteral("Proprietário e administradores não têm restrição de acesso."));
    const QJsonObject body = request.json().toObject();
    const QJsonValue schedule = body.value(u"schedule");
    // The schedule must be sent, even to clear it: {"schedule": null} is stored as no schedule,
    // but a body without the field gives an undefined value, which is neither object nor null and
    // is refused.
    if (!schedule.isObject() && !schedule.isNull())
        return DevContext::unprocessable(QStringLiteral("Horário de acesso inválido."));
    // Anything but a JSON true, including a missing field, is stored as devices_only false.
    const QJsonObject changes { { "schedule", schedule }, { "devices_only", body.value(u"devices_only").toBool() } };
    // Updating when a record exists keeps one restriction per member. On creation the id is set to
    // the member's id, since restrictionOf finds the record by it.
    if (store.find(restrictionsCollection, memberId))
        store.update(restrictionsCollection, memberId, changes);
    else {
        QJsonObject record = changes;
        record.insert(QStringLiteral("id"), memberId);
        store.create(restrictionsCollection, record);
    }
    // Answers by reading the store again, so a save returns the same shape as the GET route.
    return restrictionOf(store, memberId);
}

FakeAnswer devicesOf(const DemoStore& store, const RecordedRequest& request)
{
    const QString digest = deviceKeyDigest(request);
    QJsonArray devices;
    // Becomes true once some record matches the calling computer's digest and stays true for the
    // rest of the loop. Without a device key nothing matches, so current_authorized is false.
    bool current = false;
    for (const QJsonValue& value : store.all(devicesCollection)) {
        QJsonObject device = value.toObject();
        const bool mine = !digest.isEmpty() && device.take(QStringLiteral("key_digest")).toString() == digest;
        device.insert(QStringLiteral("id"), DemoStore::idText(device.value(u"id")));
        device.insert(QStringLiteral("is_current"), mine);
        current = current || mine;
        devices.append(device);
    }
    return FakeAnswer::json(QJsonObject { { "devices", devices }, { "current_authorized", current } });
}

// Authorises the calling computer; authorising it again renames it.
FakeAnswer authorizeDevice(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    if (!restrictionManager(user))
        return restrictionForbidden();
    const QString name = request.json().toObject().value(u"name").toString().trimmed();
    const QString digest = deviceKeyDigest(request);
    if (name.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Dê um nome ao computador."));
    if (digest.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Este computador não se identificou."));
    // The digest identifies the computer, so a match is renamed instead of stored twice. Sending
    // "Recepção" and then "Sala 2" with the same key leaves one record named "Sala 2"; the rename
    // passes no new authorized_by or created_at.
    for (const QJsonValue& value : store.all(devicesCollection)) {
        const QJsonObject device = value.toObject();
        if (device.value(u"key_digest").toString() == digest) {
            store.update(devicesCollection, DemoStore::idText(device.value(u"id")), { { "name", name } });
            return FakeAnswer::json(QJsonObject { { "ok", true } });
        }
    }
    store.create(devicesCollection,
        QJsonObject { { "name", name }, { "authorized_by", user.value(u"name") },
            { "created_at", store.clock().nowText() }, { "key_digest", digest } });
    // 201 marks a newly authorised computer, which lets a client tell it from the rename above.
    return FakeAnswer::json(QJsonObject { { "ok", true } }, 201);
}

} // namespace

void registerAccessRestrictionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/access/members/{id}/restriction", [&store](const RecordedRequest& request, const QJsonObject&) {
            return restrictionOf(store, request.params.value(QStringLiteral("id")));
        });
    context.onAuthed("PUT", "/v1/access/members/{id}/restriction",
        [&store](
            const RecordedRequest& request, const QJsonObject& user) { return saveRestriction(store, request, user); });
    context.onAuthed("GET", "/v1/access/devices",
        [&store](const RecordedRequest& request, const QJsonObject&) { return devicesOf(store, request); });
    context.onAuthed("POST", "/v1/access/devices", [&store](const RecordedRequest& request, const QJsonObject& user) {
        return authorizeDevice(store, request, user);
    });
    context.onAuthed(
        "DELETE", "/v1/access/devices/{id}", [&store](const RecordedRequest& request, const QJsonObject& user) {
            if (!restrictionManager(user))
                return restrictionForbidden();
            // The result of remove picks the answer, so deleting the same computer twice gives 204
            // and then not found.
            return store.remove(devicesCollection, request.params.value(QStringLiteral("id"))) ? FakeAnswer::empty(204)
                                                                                               : DevContext::notFound();
        });
}

} // namespace oravela::dev
