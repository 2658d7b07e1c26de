// The organisation record: its changes (one settings section at a time), its time zone tied to the clinic's
// offset in every user map, and the logo and brand images taken from stored files.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

namespace oravela::dev {

namespace {

// The collection holds a single record, so every read and write here uses the fixed id "1".
const QString organizationRecords = QStringLiteral("organization");

// An absent record reads as an empty object, so the GET route still answers with "organization" as
// {} and the merge below starts from no stored sections.
QJsonObject organizationRecord(const DemoStore& store)
{
    return store.find(organizationRecords, QStringLiteral("1")).value_or(QJsonObject());
}

FakeAnswer organizationAnswer(const QJsonObject& organization)
{
    return FakeAnswer::json(QJsonObject { { "organization", organization } });
}

// Each section sent under "settings" replaces the stored one whole; the sections not sent stay.
QJsonObject mergedOrganizationChanges(const DemoStore& store, QJsonObject changes)
{
    // The stored sections are taken first and the sent ones laid over them by key. With
    // {"timezone": "America/Sao_Paulo", "agenda": {...}} stored and only "timezone" sent, the
    // result has the new zone and the old "agenda". Without this step the update would be handed
    // only the sent sections as the new "settings".
    if (changes.value(u"settings").isObject()) {
        QJsonObject settings = organizationRecord(store).value(u"settings").toObject();
        const QJsonObject sent = changes.value(u"settings").toObject();
        for (auto it = sent.begin(); it != sent.end(); ++it)
            settings.insert(it.key(), it.value());
        changes.insert(QStringLiteral("settings"), settings);
    }
    return changes;
}

// The clinic's offset from UTC now, in minutes, as the service gives it in the user map.
std::optional<int> clinicOffsetMinutes(const QString& zone)
{
    // A zone id that Qt does not know gives an invalid zone, and the empty result lets the caller
    // refuse the request.
    const QTimeZone timeZone(zone.toLatin1());
    if (!timeZone.isValid())
        return std::nullopt;
    // Qt gives the offset in seconds east of UTC, so three hours behind is -10800 / 60 = -180. It
    // is taken at the present instant, daylight saving included, and saved as a plain number that
    // stays until the zone is next sent.
    return timeZone.offsetFromUtc(QDateTime::currentDateTimeUtc()) / 60;
}

// The offset is kept in two places, the tenant's own record and the "tenant" map inside each of
// its users, and both have to change together or the user maps would show the old one.
void applyClinicOffset(DemoStore& store, const QString& tenantId, int minutes)
{
    store.update(QStringLiteral("tenants"), tenantId, { { "timezone_offset_minutes", minutes } });
    for (const QJsonValue& value : store.all(QStringLiteral("users"))) {
        const QJsonObject user = value.toObject();
        // The nested map is read, changed and written back whole, which keeps its other keys.
        QJsonObject tenant = user.value(u"tenant").toObject();
        if (DemoStore::idText(tenant.value(u"id")) != tenantId)
            continue;
        tenant.insert(QStringLiteral("timezone_offset_minutes"), minutes);
        store.update(QStringLiteral("users"), DemoStore::idText(user.value(u"id")), { { "tenant", tenant } });
    }
}

FakeAnswer updateOrganization(DemoStore& store, const QJsonObject& body, const QJsonObject& user)
{
    // Only a text zone touches the offsets. When the body has no "timezone", the value is
    // undefined, the offset stays empty and a change to other sections leaves tenants and users
    // alone.
    const QJsonValue zone = body.value(u"settings").toObject().value(u"timezone");
    std::optional<int> offset;
    if (zone.isString()) {
        offset = clinicOffsetMinutes(zone.toString());
        // The zone is checked before the first write, so a refused request leaves the
        // organisation, the tenant and the users as they were.
        if (!offset)
            return DevContext::unprocessable(QStringLiteral("Fuso horário inválido."));
    }
    const std::optional<QJsonObject> updated
        = store.update(organizationRecords, QStringLiteral("1"), mergedOrganizationChanges(store, body));
    // The tenant is the caller's current one, taken from the session's user and not from the body.
    if (offset)
        applyClinicOffset(store, DemoStore::idText(user.value(u"current_tenant_id")), *offset);
    return organizationAnswer(updated.value_or(QJsonObject()));
}

// The address a stored image is read from: the service's own storage, open without a session.
std::optional<QString> storedImageAddress(DevContext& context, const QJsonValue& storedFileId)
{
    const std::optional<QJsonObject> file
        = context.store().find(QStringLiteral("stored_files"), DemoStore::idText(storedFileId));
    // A file that was registered but is not yet "ready" counts as not found.
    if (!file || file->value(u"status") != QJsonValue(QStringLiteral("ready")))
        return std::nullopt;
    return context.server().origin().toString() + QStringLiteral("/dev-storage/")
        + file->value(u"storage_key").toString();
}

// A null file id clears the field and any other id must lead to a ready file. A failed lookup
// returns before the update, so the former image stays.
FakeAnswer setOrganizationImage(DevContext& context, const QString& key, const QJsonValue& storedFileId)
{
    QJsonValue address = QJsonValue::Null;
    if (!storedFileId.isNull()) {
        const std::optional<QString> found = storedImageAddress(context, storedFileId);
        if (!found)
            return DevContext::unprocessable(QStringLiteral("Arquivo não encontrado ou ainda não enviado."));
        address = *found;
    }
    return organizationAnswer(
        context.store().update(organizationRecords, QStringLiteral("1"), { { key, address } }).value_or(QJsonObject()));
}

// The kind comes from the path and becomes part of a field name, so this list limits which fields
// the brand routes can write. Without it, "cover" would create "cover_url" on the record.
bool knownBrandKind(const QString& kind) { return kind == u"icon" || kind == u"wordmark"; }

} // namespace

// The handlers keep references to the context or its store, so the context must outlive them.
void registerAccountBrandRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/settings/organization"),
        [&store](const RecordedRequest&, const QJsonObject&) { return organizationAnswer(organizationRecord(store)); });
    context.onAuthed("PUT", QStringLiteral("/v1/settings/organization"),
        [&store](const RecordedRequest& request, const QJsonObject& user) {
            return updateOrganization(store, request.json().toObject(), user);
        });
    context.onAuthed("POST", QStringLiteral("/v1/settings/organization/logo"),
        [&context](const RecordedRequest& request, const QJsonObject&) {
            const QJsonValue file = request.json().toObject().value(u"stored_file_id");
            // Null has to be stopped here, because setOrganizationImage takes it as an order to
            // clear the logo, which belongs to the DELETE route.
            if (file.isNull() || file.isUndefined())
                return DevContext::unprocessable(QStringLiteral("Envie a imagem da logo."));
            return setOrganizationImage(context, QStringLiteral("logo_url"), file);
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/settings/organization/logo"),
        [&context](const RecordedRequest&, const QJsonObject&) {
            return setOrganizationImage(context, QStringLiteral("logo_url"), QJsonValue::Null);
        });
    context.onAuthed("POST", QStringLiteral("/v1/settings/organization/brand/{kind}"),
        [&context](const RecordedRequest& request, const QJsonObject&) {
            const QString kind = request.params.value(QStringLiteral("kind"));
            const QJsonValue file = request.json().toObject().value(u"stored_file_id");
            // The kind is checked before the body, so an unknown one is not found even when no
            // file was sent.
            if (!knownBrandKind(kind))
                return DevContext::notFound();
            if (file.isNull() || file.isUndefined())
                return DevContext::unprocessable(QStringLiteral("Envie a imagem."));
            // The kind gives the field: "icon" writes "icon_url" and "wordmark" writes
            // "wordmark_url".
            return setOrganizationImage(context, kind + QStringLiteral("_url"), file);
        });
    context.onAuthed("DELETE", QStringLiteral("/v1/settings/organization/brand/{kind}"),
        [&context](const RecordedRequest& request, const QJsonObject&) {
            const QString kind = request.params.value(QStringLiteral("kind"));
            if (!knownBrandKind(kind))
                return DevContext::notFound();
            return setOrganizationImage(context, kind + QStringLiteral("_url"), QJsonValue::Null);
        });
}

} // namespace oravela::dev
