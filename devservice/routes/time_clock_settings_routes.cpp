// The managers' side of the time clock: the members' settings (a change merges the keys sent into the
// stored setting; a new kiosk PIN is kept apart and only `has_pin` is answered) and the kiosk devices, each
// listed with its unit and created with a token of its own.

#include "dev_context.h"
#include "routes/routes.h"
#include "routes/time_clock_records.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QUuid>

namespace oravela::dev {

namespace {

// The refusal both settings routes give while the `refuse_management` switch is on.
FakeAnswer clockForbidden()
{
    return FakeAnswer::json(QJsonObject { { "message", "Você não tem permissão para gerenciar o ponto." } }, 403);
}

// Looks at the two keys it knows only when they are sent, so a partial change passes without them.
// An empty result means the change may go on; otherwise the first problem found is the answer.
std::optional<FakeAnswer> settingRefusal(const QJsonObject& body)
{
    const QJsonValue tolerance = body.value(u"tolerance_minutes");
    // toInt(-1) gives -1 for a number that is not whole, so 7.5 is refused like -1, while 0 and
    // 120 both pass.
    if (body.contains(u"tolerance_minutes")
        && (!tolerance.isDouble() || tolerance.toInt(-1) < 0 || tolerance.toInt(-1) > 120))
        return DevContext::unprocessable(QStringLiteral("Confira a tolerância."),
            { { "tolerance_minutes", QJsonArray { "A tolerância deve ficar entre 0 e 120 minutos." } } });
    static const QRegularExpression pinShape(QStringLiteral("^\\d{4,6}$"));
    // A PIN sent as a JSON number reads as an empty string here and is refused. It has to come as
    // text, which also keeps the leading zeros of "0042".
    if (body.contains(u"kiosk_pin") && !pinShape.match(body.value(u"kiosk_pin").toString()).hasMatch())
        return DevContext::unprocessable(
            QStringLiteral("Confira o PIN."), { { "kiosk_pin", QJsonArray { "O PIN deve ter de 4 a 6 dígitos." } } });
    return std::nullopt;
}

// Takes the body by value because the PIN is cut out of it before the rest is merged. The member
// is looked up first, so an unknown user is not found even when the body is invalid too.
FakeAnswer updateSetting(DemoStore& store, const QString& userId, QJsonObject body)
{
    const std::optional<QJsonObject> member = clockMember(store, userId);
    if (!member)
        return DevContext::notFound();
    if (const std::optional<FakeAnswer> refusal = settingRefusal(body))
        return *refusal;
    // The member record is updated by its own `id`, while the PIN record goes by the user's id.
    const QString id = DemoStore::idText(member->value(u"id"));
    QJsonObject changes;
    if (body.contains(u"kiosk_pin")) {
        // take() removes the PIN from the body; left there, the loop below would merge it into the
        // setting, which is stored and answered.
        const QJsonObject pin { { "id", member->value(u"user_id") }, { "pin", body.take(u"kiosk_pin") } };
        // A first PIN has no record to update and is created; a later one replaces it under the
        // same id.
        if (!store.update(clockPinsKey, userId, pin))
            store.create(clockPinsKey, pin);
        changes.insert("has_pin", true);
    }
    // Starts from the setting the member has now, so keys not sent keep their values: a body with
    // `tolerance_minutes` 10 changes that key alone.
    QJsonObject setting = clockSetting(*member);
    for (auto key = body.begin(); key != body.end(); ++key)
        setting.insert(key.key(), key.value());
    changes.insert("setting", setting);
    return FakeAnswer::json(
        QJsonObject { { "setting", store.update(clockMembersKey, id, changes)->value(u"setting") } });
}

// Gathers the units of the tenants into one flat list, then looks up each kiosk's unit there by
// id, compared as text.
QJsonArray kiosksWithUnits(const DemoStore& store)
{
    QJsonArray units;
    for (const QJsonValue& tenant : store.all(QStringLiteral("tenant_units")))
        for (const QJsonValue& unit : tenant.toObject().value(u"units").toArray())
            units.append(unit);
    QJsonArray kiosks;
    for (const QJsonValue& value : store.all(clockKiosksKey)) {
        QJsonObject kiosk = value.toObject();
        // Stays JSON null when the kiosk has no unit or none matches, so the `unit` key is present
        // either way.
        QJsonValue unit;
        for (const QJsonValue& candidate : units) {
            if (!kiosk.value(u"unit_id").isNull()
                && DemoStore::idText(candidate.toObject().value(u"id")) == DemoStore::idText(kiosk.value(u"unit_id")))
                unit = candidate;
        }
        kiosk.insert("unit", unit);
        kiosks.append(kiosk);
    }
    return kiosks;
}

FakeAnswer createKiosk(DemoStore& store, const QJsonObject& body)
{
    // Trimmed before both checks, so a name of blanks counts as missing and " Sala 1 " clashes
    // with a stored "sala 1".
    const QString name = body.value(u"name").toString().trimmed();
    if (name.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Informe o nome do dispositivo."));
    for (const QJsonValue& kiosk : store.all(clockKiosksKey)) {
        if (kiosk.toObject().value(u"name").toString().compare(name, Qt::CaseInsensitive) == 0)
            return DevContext::unprocessable(QStringLiteral("Já existe um dispositivo com esse nome."));
    }
    const QJsonValue unit = body.value(u"unit_id");
    QJsonObject record { { "name", name }, { "last_used_at", QJsonValue() } };
    // The unit id is read as text and stored as a number: "12" becomes 12, and a body without one
    // stores null.
    record.insert("unit_id", unit.isString() ? QJsonValue(unit.toString().toLongLong()) : QJsonValue());
    // A random UUID of 36 characters plus a fixed two-character suffix, made anew for each device.
    record.insert("token", QString(QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("+k")));
    record.insert("created_at", store.clock().nowText());
    const QJsonObject kiosk = store.create(clockKiosksKey, record);
    return FakeAnswer::json(QJsonObject { { "kiosk", QJsonValue(kiosk) } }, 201);
}

} // namespace

// The handlers hold a reference to the context's store, so that store has to outlive the
// registered routes.
void registerTimeClockSettingsRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString settings = QStringLiteral("/v1/time-clock/settings");
    context.onAuthed("GET", settings, [&store](const RecordedRequest&, const QJsonObject&) {
        // Read at each request and not at registration, so turning the switch takes effect on the
        // next call.
        if (clockSwitch(store, u"refuse_management"))
            return clockForbidden();
        return FakeAnswer::json(QJsonObject { { "members", store.all(clockMembersKey) } });
    });
    context.onAuthed("PUT", settings + QStringLiteral("/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
        if (clockSwitch(store, u"refuse_management"))
            return clockForbidden();
        return updateSetting(store, r.params.value(QStringLiteral("id")), r.json().toObject());
    });
    const QString kiosks = QStringLiteral("/v1/time-clock/kiosks");
    context.onAuthed("GET", kiosks, [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "kiosks", kiosksWithUnits(store) } });
    });
    context.onAuthed("POST", kiosks,
        [&store](const RecordedRequest& r, const QJsonObject&) { return createKiosk(store, r.json().toObject()); });
    context.onAuthed(
        "DELETE", kiosks + QStringLiteral("/{id}"), [&store](const RecordedRequest& r, const QJsonObject&) {
            // Removing a kiosk that is already gone is answered as not found.
            return store.remove(clockKiosksKey, r.params.value(QStringLiteral("id"))) ? FakeAnswer::empty()
                                                                                      : DevContext::notFound();
        });
}

} // namespace oravela::dev
