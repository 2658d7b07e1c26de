/*
 * Changes a clinic member's record: the general edit, the password, and the certificate being
 * stored or removed. Each route takes the member id from its path and works on the shared demo
 * store. All checks come before the first write, so a refused request leaves the store as it was.
 * A password change answers with no body, while the other routes return the member as it stands
 * after the write.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString memberRecords = QStringLiteral("members");
// The demo's certificate files all open with this password.
const QString memberCertificatePassword = QStringLiteral("cert1234");

// A missing switch record or a missing key reads as off, so failures appear only when the demo
// data turns them on.
bool memberSwitchOn(const DemoStore& store, const QString& id, QStringView key)
{
    const auto switches = store.find(QStringLiteral("demo_switches"), id);
    return switches && switches->value(key).toBool();
}

// Takes the result of a store update directly: none becomes not found, so callers need no test of
// their own.
FakeAnswer memberReply(const std::optional<QJsonObject>& member)
{
    if (!member)
        return DevContext::notFound();
    return FakeAnswer::json(QJsonObject { { "member", *member } });
}

// The units a member reaches, named as the list shows them.
QJsonArray memberUnitsOf(const DemoStore& store, const QJsonObject& member)
{
    const bool all = member.value(u"all_units").toBool();
    // The list is ignored when all_units is set. Otherwise the units come out in the store's
    // order, and an id that matches no unit drops out.
    const QStringList ids = permissionKeyTexts(member.value(u"unit_ids"));
    QJsonArray units;
    for (const QJsonValue& value : store.all(QStringLiteral("units"))) {
        const QJsonObject unit = value.toObject();
        if (all || ids.contains(DemoStore::idText(unit.value(u"id"))))
            units.append(QJsonObject { { "id", unit.value(u"id") }, { "name", unit.value(u"name") } });
    }
    return units;
}

// The changes may be partial, and what they leave out is judged by the stored member. They are
// taken by value because the profile's id and name are added to them before saving.
FakeAnswer updateMemberRecord(DemoStore& store, const QString& id, QJsonObject changes)
{
    const auto member = store.find(memberRecords, id);
    if (!member)
        return DevContext::notFound();
    // A body without a role falls back to the stored one, so an owner can still be edited. Sending
    // "admin" for an owner, or "owner" for anyone else, makes the two sides below differ and is
    // refused.
    const QString role = changes.value(u"role").toString(member->value(u"role").toString());
    const bool wasOwner = member->value(u"role").toString() == u"owner";
    // Ownership moves only by its transfer.
    if (wasOwner != (role == u"owner"))
        return DevContext::unprocessable(
            QStringLiteral("O proprietário muda apenas pela transferência de titularidade."));
    // An absent key leaves the profile alone, while null or an empty id clears it. An id that
    // matches no profile is refused.
    if (changes.contains(u"access_profile_id")) {
        const QJsonValue asked = changes.value(u"access_profile_id");
        const QString profileId = asked.isNull() ? QString() : DemoStore::idText(asked);
        const auto profile
            = profileId.isEmpty() ? std::nullopt : store.find(QStringLiteral("access_profiles"), profileId);
        if (!profileId.isEmpty() && !profile)
            return DevContext::unprocessable(QStringLiteral("Perfil de acesso não encontrado."));
        // The profile routes find a profile's holders by the id inside this object, not by
        // access_profile_id, so the two must change together.
        changes.insert("access_profile",
            profile ? QJsonValue(QJsonObject { { "id", profileId }, { "name", profile->value(u"name") } })
                    : QJsonValue(QJsonValue::Null));
    }
    if (changes.value(u"email").isString() && !changes.value(u"email").toString().contains(u'@'))
        return DevContext::unprocessable(QStringLiteral("Informe um e-mail válido."));
    std::optional<QJsonObject> updated = store.update(memberRecords, id, changes);
    // Units are worked out from the merged record, because a request may change only one of
    // all_units and unit_ids. That is why a second update follows the first.
    if (updated)
        updated = store.update(memberRecords, id, { { "units", memberUnitsOf(store, *updated) } });
    return memberReply(updated);
}

FakeAnswer setMemberPassword(DemoStore& store, const QString& id, const QJsonObject& body)
{
    const auto member = store.find(memberRecords, id);
    if (!member)
        return DevContext::notFound();
    if (memberSwitchOn(store, QStringLiteral("member_password"), u"fail_saves"))
        return FakeAnswer::json(QJsonObject { { "message", "Senha indisponível no momento." } }, 503);
    const QString password = body.value(u"password").toString();
    // A missing password reads as an empty text and is refused here too.
    if (password.size() < 8)
        return DevContext::unprocessable(QStringLiteral("A senha precisa de ao menos 8 caracteres."));
    const QString email = member->value(u"email").toString().toLower();
    // Accounts are looked up by e-mail in lower case. A member without an account has nothing to
    // update and still gets the 204.
    if (store.find(QStringLiteral("accounts"), email))
        store.update(QStringLiteral("accounts"), email, { { "password", password } });
    return FakeAnswer::empty(204);
}

FakeAnswer storeMemberCertificate(DemoStore& store, const QString& id, const QJsonObject& body)
{
    if (!store.find(memberRecords, id))
        return DevContext::notFound();
    if (body.value(u"pfx_base64").toString().isEmpty())
        return DevContext::unprocessable(QStringLiteral("Envie o arquivo do certificado."));
    // The password is compared with the demo's fixed one; the file itself is never opened or
    // stored.
    if (body.value(u"password").toString() != memberCertificatePassword)
        return DevContext::unprocessable(QStringLiteral("Senha do certificado incorreta."));
    const QString name = body.value(u"certificate_name").toString(QStringLiteral("certificado.pfx"));
    // The common name is the file name up to its first dot, in capitals: "clinica.2025.pfx" gives
    // "CLINICA". The validity is simply 365 days from now.
    const QJsonObject certificate { { "certificate_name", name },
        { "certificate_cn", name.section(u'.', 0, 0).toUpper() },
        { "valid_until", store.clock().now().addDays(365).toString(Qt::ISODate) } };
    return memberReply(store.update(memberRecords, id, { { "certificate", certificate } }));
}

} // namespace

void registerAccessMemberRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("PUT", "/v1/access/members/{id}", [&store](const RecordedRequest& request, const QJsonObject&) {
        return updateMemberRecord(store, request.params.value(QStringLiteral("id")), request.json().toObject());
    });
    context.onAuthed(
        "PUT", "/v1/access/members/{id}/password", [&store](const RecordedRequest& request, const QJsonObject&) {
            return setMemberPassword(store, request.params.value(QStringLiteral("id")), request.json().toObject());
        });
    context.onAuthed(
        "POST", "/v1/access/members/{id}/certificate", [&store](const RecordedRequest& request, const QJsonObject&) {
            return storeMemberCertificate(store, request.params.value(QStringLiteral("id")), request.json().toObject());
        });
    context.onAuthed(
        "DELETE", "/v1/access/members/{id}/certificate", [&store](const RecordedRequest& request, const QJsonObject&) {
            const QString id = request.params.value(QStringLiteral("id"));
            if (!store.find(memberRecords, id))
                return DevContext::notFound();
            // Removing writes null in place of the certificate, so the key stays in the member's
            // record.
            return memberReply(store.update(memberRecords, id, { { "certificate", QJsonValue::Null } }));
        });
}

} // namespace oravela::dev
