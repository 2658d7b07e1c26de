/*
 * Decides whether a member may punch, and turns an accepted punch into a stored record.
 * clockPunchRefusal goes through the member's settings and ends with the place check;
 * recordClockPunch repeats none of this, so a caller has to ask for the refusal first. Both reach
 * clockPlaceVerdict, so the refusal and the stored status rest on the same distance. The type of a
 * new punch is derived from the punches already stored for that day, with no separate record of
 * who is currently in.
 */
#include "routes/time_clock_records.h"

#include <QDateTime>

#include <cmath>
#include <numbers>

namespace oravela::dev {

namespace {

// Great-circle distance by the haversine formula, from degrees to metres on a sphere. Two points
// 0.001 degrees of latitude apart come out at about 111.2 m.
double clockDistanceMetres(double lat1, double lon1, double lat2, double lon2)
{
    constexpr double earth = 6371000.0;
    const auto radians = [](double degrees) { return degrees * std::numbers::pi / 180.0; };
    const double dLat = radians(lat2 - lat1);
    const double dLon = radians(lon2 - lon1);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(radians(lat1)) * std::cos(radians(lat2)) * std::sin(dLon / 2) * std::sin(dLon / 2);
    return 2 * earth * std::atan2(std::sqrt(a), std::sqrt(1 - a));
}

// Minutes since midnight: "08:30" gives 510. Unreadable text gives -1, because 0 is a real time,
// midnight.
int clockMinutesOf(const QString& time)
{
    const QTime parsed = QTime::fromString(time, QStringLiteral("HH:mm"));
    return parsed.isValid() ? parsed.hour() * 60 + parsed.minute() : -1;
}

// The entry as the status answers it: the instant of the punch, written from its clinic day and time when
// an old record has no instant.
QJsonObject clockEntryAnswer(const QJsonObject& stored)
{
    QJsonObject entry = stored;
    // The stored day and time are the clinic's wall clock, so they are read at the clinic's offset
    // and then converted. Reading them as UTC would move the instant by that offset.
    if (!entry.contains(u"punched_at")) {
        const QDate day = QDate::fromString(stored.value(u"day").toString(), Qt::ISODate);
        const QTime time = QTime::fromString(stored.value(u"time").toString(), QStringLiteral("HH:mm"));
        const QDateTime wall(day, time, Qt::OffsetFromUTC, DemoClock::clinicOffsetSeconds);
        entry.insert(QStringLiteral("punched_at"), wall.toUTC().toString(Qt::ISODate));
    }
    // An entry made by hand is answered as adjusted too. Only the copy changes; the stored punch
    // keeps its own two flags.
    entry.insert(QStringLiteral("adjusted"), stored.value(u"manual").toBool() || stored.value(u"adjusted").toBool());
    return entry;
}

} // namespace

// With no switches record, or with a value that is not a JSON true, the switch is off.
bool clockSwitch(const DemoStore& store, QStringView name)
{
    const auto switches = store.find(QStringLiteral("time_clock_demo_switches"), QStringLiteral("1"));
    return switches && switches->value(name).toBool();
}

// Matches on the user_id field rather than on the member record's own id, hence the scan instead
// of a find.
std::optional<QJsonObject> clockMember(const DemoStore& store, const QString& userId)
{
    for (const QJsonValue& value : store.all(clockMembersKey)) {
        if (DemoStore::idText(value.toObject().value(u"user_id")) == userId)
            return value.toObject();
    }
    return std::nullopt;
}

// A member without a setting yields an empty object, so flags read from it are false and
// clockEnabled says no.
QJsonObject clockSetting(const QJsonObject& member) { return member.value(u"setting").toObject(); }

bool clockEnabled(const QJsonObject& member) { return clockSetting(member).value(u"enabled").toBool(); }

// Keeps the order of the store. nextClockType takes the last element as the latest punch, so
// sorting this differently would change the type of the next one.
QJsonArray clockEntriesOf(const DemoStore& store, const QString& userId, const QString& day)
{
    QJsonArray kept;
    for (const QJsonValue& value : store.all(punchesKey)) {
        const QJsonObject punch = value.toObject();
        if (DemoStore::idText(punch.value(u"user_id")) == userId && punch.value(u"day").toString() == day)
            kept.append(clockEntryAnswer(punch));
    }
    return kept;
}

// Only the last punch counts. A regular punch gives "in" on an empty day or after "out", and "out"
// after anything else. A lunch punch gives "lunch_in" right after "lunch_out", and "lunch_out"
// otherwise. A full day thus runs in, lunch_out, lunch_in, out.
QString nextClockType(const QJsonArray& today, bool lunch)
{
    const QString last = today.isEmpty() ? QString() : today.last().toObject().value(u"type").toString();
    if (lunch)
        return last == u"lunch_out" ? QStringLiteral("lunch_in") : QStringLiteral("lunch_out");
    return last.isEmpty() || last == u"out" ? QStringLiteral("in") : QStringLiteral("out");
}

// Adds up the weekday's segments: 08:00 to 12:00 and 13:00 to 17:30 give 240 + 270 = 510. A
// weekday missing from the schedule gives 0.
int scheduledClockMinutes(const QJsonObject& setting, const QString& weekday)
{
    int minutes = 0;
    for (const QJsonValue& segment : setting.value(u"schedule").toObject().value(weekday).toArray()) {
        const int start = clockMinutesOf(segment.toObject().value(u"start").toString());
        const int end = clockMinutesOf(segment.toObject().value(u"end").toString());
        // Also drops unreadable times, which arrive as -1, and segments whose end is not after
        // their start, so the sum never shrinks.
        if (start >= 0 && end > start)
            minutes += end - start;
    }
    return minutes;
}

ClockPlaceVerdict clockPlaceVerdict(const DemoStore& store, const QJsonValue& latitude, const QJsonValue& longitude)
{
    const QJsonArray places = store.all(clockLocationsKey);
    // Asked before the coordinates are looked at: with no places registered, a device without a
    // position is still "unrestricted", not "unavailable".
    if (places.isEmpty())
        return { QStringLiteral("unrestricted"), QJsonValue(), QJsonValue() };
    if (!latitude.isDouble() || !longitude.isDouble())
        return { QStringLiteral("unavailable"), QJsonValue(), QJsonValue() };
    std::optional<ClockPlaceVerdict> nearest;
    double nearestDistance = 0;
    for (const QJsonValue& value : places) {
        const QJsonObject place = value.toObject();
        const double distance = clockDistanceMetres(latitude.toDouble(), longitude.toDouble(),
            place.value(u"latitude").toDouble(), place.value(u"longitude").toDouble());
        // On equal distances the place listed first is kept.
        if (nearest && distance >= nearestDistance)
            continue;
        nearestDistance = distance;
        // The edge of the radius counts as inside, and the exact distance is compared. Only the
        // reported figure is rounded to a tenth, so 123.456 becomes 123.5.
        const bool inside = distance <= place.value(u"radius_meters").toDouble();
        nearest = ClockPlaceVerdict { inside ? QStringLiteral("inside") : QStringLiteral("outside"),
            place.value(u"name"), std::round(distance * 10) / 10 };
    }
    // There is at least one place by now and the first is always taken, so nearest holds a value.
    return *nearest;
}

// Only the "block" policy can refuse. Under it "inside" and "unrestricted" pass, so a clinic with
// no registered places blocks nobody.
std::optional<FakeAnswer> clockLocationRefusal(
    const DemoStore& store, const QJsonObject& member, const QJsonValue& latitude, const QJsonValue& longitude)
{
    const QJsonObject setting = clockSetting(member);
    if (setting.value(u"location_policy").toString() != u"block")
        return std::nullopt;
    const ClockPlaceVerdict verdict = clockPlaceVerdict(store, latitude, longitude);
    if (verdict.status == u"unavailable")
        return DevContext::unprocessable(QStringLiteral("Sem a localização do aparelho não é possível bater o ponto."));
    if (verdict.status == u"outside")
        return DevContext::unprocessable(QStringLiteral("Você está fora dos locais permitidos para bater o ponto (")
            + verdict.name.toString() + QStringLiteral(" fica a ")
            + QString::number(verdict.distance.toDouble(), 'f', 0) + QStringLiteral(" m)."));
    return std::nullopt;
}

// The first rule that fails gives the answer, so the order decides which message a member with
// several problems sees. Nothing is written here.
std::optional<FakeAnswer> clockPunchRefusal(
    const DemoStore& store, const QJsonObject& member, const QJsonObject& body, bool hasSelfie)
{
    const QJsonObject setting = clockSetting(member);
    if (!clockEnabled(member))
        return DevContext::unprocessable(QStringLiteral("Você não participa do controle de ponto."));
    if (clockSwitch(store, u"refuse_punch"))
        return DevContext::unprocessable(QStringLiteral("Batida recusada."),
            QJsonObject { { "punch", QJsonArray { QStringLiteral("O ponto está bloqueado nesta demonstração.") } } });
    if (setting.value(u"require_selfie").toBool() && !hasSelfie)
        return DevContext::unprocessable(QStringLiteral("A selfie é obrigatória."),
            QJsonObject {
                { "selfie", QJsonArray { QStringLiteral("A selfie é obrigatória para registrar o ponto.") } } });
    // Looks only at whether a face is enrolled; no images are compared.
    if (setting.value(u"require_face_recognition").toBool() && !member.value(u"face_enrolled").toBool())
        return DevContext::unprocessable(QStringLiteral("Cadastre sua foto antes de bater o ponto."));
    const QJsonValue latitude = body.value(u"geo_latitude");
    // Stands apart from the place check because it applies under any location policy, while the
    // check below lets through members whose policy is not "block".
    if (setting.value(u"require_geolocation").toBool() && !latitude.isDouble())
        return DevContext::unprocessable(QStringLiteral("A localização é obrigatória para bater o ponto."));
    return clockLocationRefusal(store, member, latitude, body.value(u"geo_longitude"));
}

QJsonObject recordClockPunch(
    DemoStore& store, const QJsonObject& member, const QJsonObject& body, const QString& source, bool hasSelfie)
{
    const QString userId = DemoStore::idText(member.value(u"user_id"));
    // Read before the new punch is created, so the type follows from the earlier punches and not
    // from this one.
    const QJsonArray today = clockEntriesOf(store, userId, store.clock().todayText());
    const QJsonValue latitude = body.value(u"geo_latitude");
    const QJsonValue longitude = body.value(u"geo_longitude");
    const ClockPlaceVerdict verdict = clockPlaceVerdict(store, latitude, longitude);
    const QJsonObject setting = clockSetting(member);
    // Under the policy "any" a verdict of "inside" or "outside" is stored as "unrestricted",
    // though the nearest place and its distance are kept; "unavailable" stays as it is.
    // face_verified follows from a selfie being present and the setting asking for recognition,
    // not from a comparison.
    QJsonObject punch { { "user_id", member.value(u"user_id") }, { "day", store.clock().todayText() },
        { "time", store.clock().clinicNow().toString(QStringLiteral("HH:mm")) },
        { "punched_at", store.clock().nowText() },
        { "type", nextClockType(today, body.value(u"kind").toString() == u"lunch") }, { "source", source },
        { "manual", false }, { "adjusted", false }, { "note", QJsonValue() },
        { "location_status",
            setting.value(u"location_policy").toString() == u"any" && verdict.status != u"unavailable"
                ? QStringLiteral("unrestricted")
                : verdict.status },
        { "location_name", verdict.name }, { "distance_meters", verdict.distance },
        { "face_verified", hasSelfie && setting.value(u"require_face_recognition").toBool() } };
    // Coordinates are stored only as a pair, so a record never holds half a position.
    if (latitude.isDouble() && longitude.isDouble()) {
        punch.insert("geo_latitude", latitude);
        punch.insert("geo_longitude", longitude);
    }
    if (body.value(u"selfie_stored_file_id").isString())
        punch.insert("selfie_stored_file_id", body.value(u"selfie_stored_file_id"));
    return store.create(punchesKey, punch);
}

} // namespace oravela::dev
