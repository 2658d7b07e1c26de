// The public time clock of a clinic tablet, known by its device token: its configuration with the enabled
// members, the punch with the member's PIN (the service picks the type) and the place check. And the stand-in
// map tiles the time clock's maps draw.

#include "routes/time_clock_records.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>

#include <variant>

namespace oravela::dev {

namespace {

// Scans the registered kiosks for the first one whose token equals the one in the path. An empty
// token matches nothing, because a kiosk stored without a token also reads as empty text and would
// otherwise be found.
std::optional<QJsonObject> kioskOfToken(const DemoStore& store, const QString& token)
{
    for (const QJsonValue& value : store.all(clockKiosksKey)) {
        if (!token.isEmpty() && value.toObject().value(u"token").toString() == token)
            return value.toObject();
    }
    return std::nullopt;
}

// Cuts a member record down to what the tablet shows and asks for. The PIN itself stays out: the
// tablet learns through has_pin only that one is set. A setting without a location policy is
// reported as "any".
QJsonObject kioskMemberOf(const QJsonObject& member)
{
    const QJsonObject setting = clockSetting(member);
    QJsonObject kiosk { { "user_id", member.value(u"user_id") }, { "display_name", member.value(u"name") },
        { "avatar_url", member.value(u"avatar_url") }, { "has_pin", member.value(u"has_pin").toBool() },
        { "face_enrolled", member.value(u"face_enrolled").toBool() },
        { "location_policy", setting.value(u"location_policy").toString(QStringLiteral("any")) } };
    // A flag absent from the setting is sent as false, so the tablet gets all four as booleans.
    for (const char* flag :
        { "require_selfie", "require_geolocation", "capture_geolocation", "require_face_recognition" })
        kiosk.insert(QLatin1String(flag), setting.value(QLatin1String(flag)).toBool());
    return kiosk;
}

// Joins the kiosk with its unit and with tenant "1". When either record is absent its keys are
// left out rather than sent as null, while members is present even if empty.
QJsonObject kioskConfiguration(const DemoStore& store, const QJsonObject& kiosk)
{
    const auto tenant = store.find(QStringLiteral("tenants"), QStringLiteral("1"));
    const auto unit = store.find(QStringLiteral("units"), DemoStore::idText(kiosk.value(u"unit_id")));
    QJsonArray members;
    for (const QJsonValue& value : store.all(clockMembersKey)) {
        // The same test guards kioskMemberWithPin, so a member left out of this list cannot punch
        // by sending the id directly.
        if (clockEnabled(value.toObject()))
            members.append(kioskMemberOf(value.toObject()));
    }
    QJsonObject answer { { "kiosk_name", kiosk.value(u"name") }, { "members", members } };
    if (tenant) {
        answer.insert("clinic_name", tenant->value(u"name"));
        answer.insert("brand_color", tenant->value(u"brand_color"));
    }
    if (unit)
        answer.insert("unit_name", unit->value(u"name"));
    return answer;
}

// The member a kiosk call names with a matching PIN, or the refusal.
std::variant<QJsonObject, FakeAnswer> kioskMemberWithPin(const DemoStore& store, const QJsonObject& body)
{
    const QString userId = DemoStore::idText(body.value(u"user_id"));
    const std::optional<QJsonObject> member = clockMember(store, userId);
    if (!member || !clockEnabled(*member))
        return DevContext::unprocessable(QStringLiteral("Colaborador não habilitado no ponto."));
    // The PIN sits in its own collection, keyed by user id, and counts only while the member's
    // has_pin is set. No PIN, has_pin off and a wrong PIN share one answer. Both sides are read as
    // JSON strings, so a PIN sent as the number 1234 reads as empty text and does not match a
    // stored "1234".
    const auto pin = store.find(clockPinsKey, userId);
    if (!pin || !member->value(u"has_pin").toBool() || pin->value(u"pin").toString() != body.value(u"pin").toString())
        return DevContext::unprocessable(QStringLiteral("PIN incorreto. Tente de novo."));
    return *member;
}

// Checks the PIN, then the punch rules, and only then writes. A refused punch returns before the
// first write, so neither the punches nor the kiosk's last_used_at change.
FakeAnswer kioskPunch(DemoStore& store, const RecordedRequest& request, const QJsonObject& kiosk)
{
    const QJsonObject body = request.json().toObject();
    const auto checked = kioskMemberWithPin(store, body);
    if (const FakeAnswer* refusal = std::get_if<FakeAnswer>(&checked))
        return *refusal;
    const QJsonObject member = std::get<QJsonObject>(checked);
    // Only the presence of the image text counts here; the image is neither decoded nor stored.
    const bool selfie = !body.value(u"selfie_base64").toString().isEmpty();
    if (const std::optional<FakeAnswer> refusal = clockPunchRefusal(store, member, body, selfie))
        return *refusal;
    const QJsonObject entry = recordClockPunch(store, member, body, QStringLiteral("kiosk"), selfie);
    store.update(
        clockKiosksKey, DemoStore::idText(kiosk.value(u"id")), { { "last_used_at", store.clock().nowText() } });
    const QString type = entry.value(u"type").toString();
    // Picks the message: "in" and "lunch_in" are arrivals, while "out" and "lunch_out" get the
    // departure text.
    const bool entering = type == u"in" || type == u"lunch_in";
    return FakeAnswer::json(
        QJsonObject { { "type", type }, { "name", member.value(u"name") }, { "punched_at_local", entry.value(u"time") },
            { "message", entering ? QStringLiteral("Entrada registrada.") : QStringLiteral("Saída registrada.") } });
}

// A plain 256-pixel tile: land, a grid and a band of "streets" that moves with the tile's place, so panning
// shows the map moving.
QByteArray standInTile(int zoom, int x, int y)
{
    // Format_RGB32 keeps each pixel in 32 bits, which is what lets a scan line be written as an
    // array of QRgb below.
    QImage tile(256, 256, QImage::Format_RGB32);
    tile.fill(QColor(0xF2, 0xEF, 0xE9));
    const QRgb grid = QColor(0xD8, 0xD3, 0xC8).rgb();
    const QRgb street = QColor(0xFF, 0xFF, 0xFF).rgb();
    const QRgb park = QColor(0xC8, 0xE6, 0xC1).rgb();
    // Tile x 1, y 0 at zoom 2 gives 37 + 0 + 22 = 59, and its neighbour x 2 gives 96 % 64 = 32, so
    // adjacent tiles look different. The route passes no negative numbers, which keeps the
    // remainder in 0 to 63.
    const int shift = (x * 37 + y * 53 + zoom * 11) % 64;
    for (int row = 0; row < 256; ++row) {
        auto* line = reinterpret_cast<QRgb*>(tile.scanLine(row));
        for (int column = 0; column < 256; ++column) {
            // The first match wins: streets cover the grid, the grid covers the parks, and the
            // rest keeps the land colour. Streets are 6 pixels wide every 64; with shift 59 the
            // first covers columns 5 to 10. Grid lines ignore the shift and stay at multiples of
            // 32. Parks fill the 64-pixel blocks whose column and row numbers add up to 0 or 5.
            if ((column + shift) % 64 < 6 || (row + shift) % 64 < 6)
                line[column] = street;
            else if (column % 32 == 0 || row % 32 == 0)
                line[column] = grid;
            else if (((column + shift) / 64 + (row + shift) / 64) % 5 == 0)
                line[column] = park;
        }
    }
    // The buffer writes straight into bytes. The format is named because a buffer has no file
    // extension to take it from.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tile.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The handlers hold the store by reference, so it must outlive them. Each request looks its token
// up again, and an unknown token answers not found before the body is read.
void registerTimeClockKioskRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    FakeService& server = context.server();
    server.on("GET", QStringLiteral("/v1/public/time-clock/{token}"), [&store](const RecordedRequest& r) {
        const std::optional<QJsonObject> kiosk = kioskOfToken(store, r.params.value(QStringLiteral("token")));
        return kiosk ? FakeAnswer::json(kioskConfiguration(store, *kiosk)) : DevContext::notFound();
    });
    server.on("POST", QStringLiteral("/v1/public/time-clock/{token}/punch"), [&store](const RecordedRequest& r) {
        const std::optional<QJsonObject> kiosk = kioskOfToken(store, r.params.value(QStringLiteral("token")));
        return kiosk ? kioskPunch(store, r, *kiosk) : DevContext::notFound();
    });
    // Lets the tablet test the place without recording a punch. It asks for the PIN just as a
    // punch does. Only a "block" policy refuses; other members get the plain verdict, which can be
    // "outside" even where the punch itself would be stored as "unrestricted".
    server.on(
        "POST", QStringLiteral("/v1/public/time-clock/{token}/check-location"), [&store](const RecordedRequest& r) {
            if (!kioskOfToken(store, r.params.value(QStringLiteral("token"))))
                return DevContext::notFound();
            const QJsonObject body = r.json().toObject();
            const auto checked = kioskMemberWithPin(store, body);
            if (const FakeAnswer* refusal = std::get_if<FakeAnswer>(&checked))
                return *refusal;
            const QJsonValue latitude = body.value(u"geo_latitude");
            const QJsonValue longitude = body.value(u"geo_longitude");
            if (const std::optional<FakeAnswer> refusal
                = clockLocationRefusal(store, std::get<QJsonObject>(checked), latitude, longitude))
                return *refusal;
            return FakeAnswer::json(
                QJsonObject { { "location_status", clockPlaceVerdict(store, latitude, longitude).status } });
        });
}

void registerMapTileRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.server().on("GET", QStringLiteral("/tiles/{z}/{x}/{tile}"), [&store](const RecordedRequest& r) {
        bool zoomRead = false;
        bool xRead = false;
        bool yRead = false;
        const QString name = r.params.value(QStringLiteral("tile"));
        const int zoom = r.params.value(QStringLiteral("z")).toInt(&zoomRead);
        const int x = r.params.value(QStringLiteral("x")).toInt(&xRead);
        // The last path segment carries the extension: "5.png" loses four characters and reads as
        // 5. Without ".png" no number is read, yRead stays false and the tile is not found.
        const int y = name.endsWith(QStringLiteral(".png")) ? name.chopped(4).toInt(&yRead) : 0;
        // The zoom range is tested before the shifts, since shifting by a negative or too large
        // count is undefined. A zoom level has 2^zoom tiles per side, so zoom 2 accepts 0 to 3 for
        // x and y.
        if (!zoomRead || !xRead || !yRead || zoom < 0 || zoom > 19 || x < 0 || y < 0 || x >= (1 << zoom)
            || y >= (1 << zoom))
            return DevContext::notFound();
        // Comes after the range check, so an impossible tile is still not found while the
        // simulated outage is on.
        if (clockSwitch(store, u"fail_tiles"))
            return FakeAnswer::text("tile server down", 503);
        return FakeAnswer::text(standInTile(zoom, x, y), 200, "image/png");
    });
}

} // namespace oravela::dev
