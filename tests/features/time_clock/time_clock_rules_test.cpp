// The time clock's rules without widgets: the punch vocabulary and worked time, the schedule's shape and
// summary formats, coordinates and their badges, the punch reminder, the kiosk's search and PIN, the allowed
// places' form and the one error text.

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/utils/openable_link.h"
#include "features/time_clock/models/kiosk_members.h"
#include "features/time_clock/models/map_projection.h"
#include "features/time_clock/models/punch_reminder.h"
#include "features/time_clock/models/time_clock_locations.h"
#include "features/time_clock/time_clock_location_pieces.h"
#include "features/time_clock/time_clock_records.h"
#include "features/time_clock/time_clock_schedule.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The id is the type followed by the instant, so entries differ in id as soon as their type or
// time differs. The lost-punch test compares entries by id and relies on this. The same type and
// time given twice would yield one id for two entries.
QJsonObject clockEntry(const char* type, const char* punchedAt)
{
    const QString id = QString::fromLatin1(type) + QString::fromLatin1(punchedAt);
    return QJsonObject { { "id", id }, { "type", type }, { "punched_at", punchedAt } };
}

// Keeps the segments in the order given and checks nothing, so a caller can pass days that are out
// of order, overlapping or unreadable and see how the code under test copes.
QJsonArray clockSegments(std::initializer_list<std::pair<const char*, const char*>> segments)
{
    QJsonArray day;
    for (const auto& [start, end] : segments)
        day.append(QJsonObject { { "start", start }, { "end", end } });
    return day;
}

// Flattens an outline into one line so a table row can state the expected result as plain text.
// Breaks carry the prefix "pausa ", the order of entries is part of the comparison, and an empty
// outline becomes an empty text.
QString outlineText(const QList<JornadaDayEntry>& outline)
{
    QStringList parts;
    for (const JornadaDayEntry& entry : outline)
        parts.append((entry.isBreak ? QStringLiteral("pausa ") : QString()) + entry.start + u'-' + entry.end);
    return parts.join(QStringLiteral(", "));
}

// The counterpart of outlineText for stored segments, in JSON form. A missing "start" or "end"
// reads as an empty text, so a segment without a start would show as "-12:00" and fail the
// comparison instead of being skipped.
QString segmentsText(const QJsonArray& segments)
{
    QStringList parts;
    for (const QJsonValue& segment : segments)
        parts.append(
            segment.toObject().value(u"start").toString() + u'-' + segment.toObject().value(u"end").toString());
    return parts.join(QStringLiteral(", "));
}

// Hands the failure over as an exception_ptr, the form timeClockErrorText takes, so nothing has to
// be thrown. The body goes in twice, as a JSON value and as raw bytes. For a body that is no
// object, toObject() gives an empty one: the value keeps the plain text while the bytes hold an
// empty object.
std::exception_ptr clockFailure(int status, const QJsonValue& body)
{
    return std::make_exception_ptr(RequestFailure(ApiRequest::post(QStringLiteral("/v1/time-clock/punch")), status,
        body, QJsonDocument(body.toObject()).toJson()));
}

} // namespace

// Runs every punch type through the functions that describe it, so a type's label, code, tone,
// confirmation and effect on the work session stay in agreement.
TEST(TimeClockRecords, TypesSourcesAndTheWorkSession)
{
    // The last two rows are an empty and an unknown type. Both get a dash as label, "E" as code
    // and the neutral tone; neither opens a session, and the confirmation is the exit's.
    const struct
    {
        const char* type;
        bool opens;
        const char* label;
        const char* code;
        TimeClockTone tone;
        const char* confirmation;
    } types[] = {
        { "in", true, "Entrada", "E", TimeClockTone::sage, "Entrada registrada" },
        { "out", false, "Saída", "S", TimeClockTone::neutral, "Saída registrada" },
        { "lunch_out", false, "Saída para almoço", "S-Alm", TimeClockTone::gold, "Saída registrada" },
        // Back from lunch is back at work: the confirmation says so.
        { "lunch_in", true, "Volta do almoço", "E-Alm", TimeClockTone::sage, "Entrada registrada" },
        { "", false, "—", "E", TimeClockTone::neutral, "Saída registrada" },
        { "break", false, "—", "E", TimeClockTone::neutral, "Saída registrada" },
    };
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        const TimeClockPunchType look = timeClockPunchType(QString::fromLatin1(t.type));
        EXPECT_EQ(timeClockOpensSession(QString::fromLatin1(t.type)), t.opens);
        // The labels hold accented letters and are read as UTF-8: Latin-1 would turn each of those
        // letters into two characters and the comparison would fail. Keys and codes are plain
        // ASCII, where both readings agree.
        EXPECT_EQ(look.label, QString::fromUtf8(t.label));
        EXPECT_EQ(look.shortCode, QString::fromLatin1(t.code));
        EXPECT_EQ(look.tone, t.tone);
        EXPECT_EQ(timeClockPunchConfirmation(QString::fromLatin1(t.type)), QString::fromUtf8(t.confirmation));
    }
    // The order of the list is compared too, so adding or moving a type has to be reflected here.
    QStringList order;
    for (const TimeClockPunchType& type : timeClockPunchTypes())
        order.append(type.key);
    EXPECT_EQ(order, (QStringList { "in", "out", "lunch_out", "lunch_in" }));
    EXPECT_EQ(timeClockSource("kiosk").longLabel, u"Kiosk (tablet da clínica)");
    EXPECT_EQ(timeClockSource("rep").shortLabel, u"Relógio");
    EXPECT_EQ(timeClockSource("manual").shortLabel, u"Manual");
    // An empty source is named as the application, not left blank.
    EXPECT_EQ(timeClockSource("").longLabel, u"Aplicativo");
}

TEST(TimeClockRecords, WorkedMinutesStateAndFormats)
{
    // 18:30 UTC is 15:30 at the clinic, three hours behind. The entries below are written in UTC
    // as well.
    const QDateTime now = QDateTime::fromString("2026-12-16T18:30:00Z", Qt::ISODate);
    const JsonList lunchDay { clockEntry("in", "2026-12-16T11:00:00Z"), clockEntry("lunch_out", "2026-12-16T15:00:00Z"),
        clockEntry("lunch_in", "2026-12-16T16:00:00Z") };
    // 11:00 to 15:00 gives 240 minutes. The session opened at 16:00 has no exit yet and runs on to
    // now, 150 minutes more: 390, or 6 hours 30.
    EXPECT_EQ(timeClockWorkedMinutes(lunchDay, now), 390) << "08:00, 12:00, 13:00 and now 15:30 at the clinic";
    EXPECT_EQ(timeClockHoursText(timeClockWorkedMinutes(lunchDay, now)), u"06h30");
    EXPECT_EQ(timeClockPunchState(lunchDay), PunchState::working);

    // A second entry with no exit between them restarts the session. Counted from 11:00 the result
    // would be 120 minutes; from 12:00 it is 60.
    const JsonList twoEntries { clockEntry("in", "2026-12-16T11:00:00Z"), clockEntry("in", "2026-12-16T12:00:00Z") };
    EXPECT_EQ(timeClockWorkedMinutes(twoEntries, QDateTime::fromString("2026-12-16T13:00:00Z", Qt::ISODate)), 60)
        << "only from the second entry";
    // An exit with no entry before it closes nothing: it adds no minutes and leaves the state at
    // out, the same as a day without punches.
    const JsonList exitFirst { clockEntry("out", "2026-12-16T11:00:00Z") };
    EXPECT_EQ(timeClockWorkedMinutes(exitFirst, now), 0);
    EXPECT_EQ(timeClockPunchState({}), PunchState::out);
    EXPECT_EQ(timeClockPunchState(exitFirst), PunchState::out);

    // Lunch began at 17:25 and now is 18:30, so 65 minutes have passed, shown as "1h05m". Below an
    // hour the text switches to minutes and seconds: 303 seconds read "05:03".
    const JsonList atLunch { clockEntry("in", "2026-12-16T11:00:00Z"),
        clockEntry("lunch_out", "2026-12-16T17:25:00Z") };
    EXPECT_EQ(timeClockPunchState(atLunch), PunchState::lunch);
    EXPECT_EQ(timeClockLunchText(*timeClockLunchSeconds(atLunch, now)), u"1h05m");
    // lunchDay ends with the return from lunch, so no lunch is running and there is no value, as
    // opposed to a lunch of zero seconds.
    EXPECT_FALSE(timeClockLunchSeconds(lunchDay, now));
    EXPECT_EQ(timeClockLunchText(5 * 60 + 3), u"05:03");
    EXPECT_EQ(timeClockHoursText(485), u"08h05");
    // Hours are not wrapped at a day: 1500 minutes is 25 times 60 and reads "25h00".
    EXPECT_EQ(timeClockHoursText(1500), u"25h00");
    EXPECT_EQ(timeClockRequirementsLine(true, true), u"selfie + localização obrigatória ao bater o ponto");
    EXPECT_EQ(timeClockRequirementsLine(false, false), QString());

    // The expected minutes lose their fraction instead of being rounded: 480.7 gives 480, not 481.
    const QJsonObject status { { "require_face_recognition", true }, { "face_enrolled", false },
        { "expected_minutes_today", 480.7 }, { "server_time", "ontem" } };
    EXPECT_TRUE(timeClockNeedsFaceEnrollment(status));
    EXPECT_EQ(timeClockExpectedMinutes(status), 480);
    EXPECT_FALSE(timeClockServerTime(status)) << "a text that is not an instant keeps the previous offset";
}

// After a punch whose answer was lost, the list read again tells whether it was stored. An unknown
// id is not enough for that: the entry's time must also not lie before the attempt.
TEST(TimeClockRecords, ANewEntrySinceTheAttemptIsTheLostPunch)
{
    // The attempt starts at 14:29:00. The exit at 14:30:05 comes 65 seconds later under an id
    // missing from the known set, so it counts as the lost punch.
    const QDateTime since = QDateTime::fromString("2026-12-16T14:29:00Z", Qt::ISODate);
    const JsonList before { clockEntry("in", "2026-12-16T11:00:00Z") };
    JsonList after = before;
    after.append(clockEntry("out", "2026-12-16T14:30:05Z"));
    const QSet<QString> known = timeClockEntryIds(before);
    EXPECT_TRUE(timeClockHasEntrySince(after, known, since));
    EXPECT_FALSE(timeClockHasEntrySince(before, known, since));
    // The exit at 13:00 has an id that is not in the known set either, so its time alone rules it
    // out.
    JsonList older = before;
    older.append(clockEntry("out", "2026-12-16T13:00:00Z"));
    EXPECT_FALSE(timeClockHasEntrySince(older, known, since)) << "a punch from before the attempt is another one";
}

TEST(JornadaScheduleShape, TimesAndFormats)
{
    // The hour may have one or two digits, the minutes need two, and spaces around the text are
    // dropped. 24:00 is accepted as the end of the day, 1440 minutes, but nothing beyond it: 24:30
    // has no value.
    const struct
    {
        const char* text;
        std::optional<int> minutes;
    } times[] = { { "08:00", 480 }, { "  08:00 ", 480 }, { "8:00", 480 }, { "00:00", 0 }, { "24:00", 1440 },
        { "8:5", std::nullopt }, { "08h00", std::nullopt }, { "9:75", std::nullopt }, { "08:60", std::nullopt },
        { "25:00", std::nullopt }, { "24:30", std::nullopt }, { "", std::nullopt } };
    for (const auto& t : times)
        EXPECT_EQ(timeToMinutes(QString::fromLatin1(t.text)), t.minutes) << t.text;
    // A missing time has no value. Zero would be wrong here, since it stands for midnight.
    EXPECT_FALSE(timeToMinutes(std::nullopt));
    EXPECT_EQ(jornadaHmText(0), u"00:00");
    EXPECT_EQ(jornadaHmText(1439), u"23:59");
    // The text keeps counting past a day: 6000 minutes is 100 hours.
    EXPECT_EQ(jornadaHmText(6000), u"100:00");

    // Fractions are rounded to whole minutes before the sign is chosen: 59.5 becomes 60 and reads
    // "01:00", while -0.4 becomes zero and reads "+00:00", not "-00:00". Without the signed form a
    // negative value drops its sign.
    const struct
    {
        double minutes;
        bool signedText;
        const char* text;
    } hm[] = { { 0, false, "00:00" }, { 0, true, "+00:00" }, { -90, true, "-01:30" }, { -90, false, "01:30" },
        { 59.5, false, "01:00" }, { 9600, false, "160:00" }, { -0.4, true, "+00:00" } };
    for (const auto& h : hm)
        EXPECT_EQ(jornadaHm(h.minutes, h.signedText), QString::fromLatin1(h.text)) << h.minutes;
    // A date in the middle of the month yields the month's first and last day; 2024 is a leap
    // year, so February ends on the 29th.
    EXPECT_EQ(jornadaMonthRange(QDate(2024, 2, 10)), std::make_pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_EQ(jornadaMonthRange(QDate(2025, 12, 31)), std::make_pair(QDate(2025, 12, 1), QDate(2025, 12, 31)));
    // The schedule's keys number Sunday as 0, while QDate::dayOfWeek gives 7 for it. Wednesday is
    // 3 in both.
    EXPECT_EQ(jornadaWeekdayKey(QDate(2026, 12, 20)), u"0") << "a Sunday";
    EXPECT_EQ(jornadaWeekdayKey(QDate(2026, 12, 16)), u"3");
}

// A stored day is a list of work segments; its outline is one entry from the earliest start to the
// latest end, followed by the gaps between segments as breaks.
TEST(JornadaScheduleShape, StoredDaysBecomeOutlines)
{
    // In "overlapping", 08:00-11:00 and 10:00-12:00 join into 08:00-12:00, so the gap up to 14:00
    // is the one break. "touching" leaves no gap and so no break. The first row also shows "8:00"
    // coming out as "08:00". Days with nothing usable give an empty outline.
    const struct
    {
        const char* name;
        QJsonValue day;
        const char* outline;
    } days[] = {
        { "lunch break", clockSegments({ { "8:00", "12:00" }, { "13:00", "18:00" } }),
            "08:00-18:00, pausa 12:00-13:00" },
        { "out of order", clockSegments({ { "13:00", "18:00" }, { "08:00", "12:00" } }),
            "08:00-18:00, pausa 12:00-13:00" },
        { "touching", clockSegments({ { "08:00", "12:00" }, { "12:00", "18:00" } }), "08:00-18:00" },
        // The day ends at the latest end, and a segment inside another makes no break.
        { "inside another", clockSegments({ { "08:00", "18:00" }, { "09:00", "10:00" } }), "08:00-18:00" },
        { "overlapping", clockSegments({ { "08:00", "11:00" }, { "10:00", "12:00" }, { "14:00", "18:00" } }),
            "08:00-18:00, pausa 12:00-14:00" },
        { "start equals end", clockSegments({ { "08:00", "08:00" } }), "" },
        { "unreadable", clockSegments({ { "8h", "12:00" } }), "" },
        { "not a list", QJsonValue(QStringLiteral("08:00-12:00")), "" },
    };
    for (const auto& d : days)
        EXPECT_EQ(outlineText(jornadaDayFromSegments(d.day)), QString::fromLatin1(d.outline)) << d.name;
}

// The way back: the breaks are cut out of the day's hours, and what remains becomes the stored
// segments. A day that cannot be stored yields a message and no segments.
TEST(JornadaScheduleShape, OutlinesBecomeStoredSegments)
{
    using Outline = QList<JornadaDayEntry>;
    const JornadaDayEntry day { "08:00", "18:00", false };
    // Overlapping breaks count as one: 12:00-13:00 and 12:30-14:00 remove 12:00 to 14:00. A break
    // that starts before the day counts from the day's start, so 07:00-08:30 leaves 08:30-18:00.
    // One that begins just as the day ends has no minute inside it and is refused, not dropped.
    // Without an hours entry there are neither segments nor an error.
    const struct
    {
        const char* name;
        Outline outline;
        const char* segments;
        const char* error;
    } outlines[] = {
        { "one break", { day, { "12:00", "13:00", true } }, "08:00-12:00, 13:00-18:00", nullptr },
        { "overlapping breaks", { day, { "12:00", "13:00", true }, { "12:30", "14:00", true } },
            "08:00-12:00, 14:00-18:00", nullptr },
        { "clamped", { day, { "07:00", "08:30", true } }, "08:30-18:00", nullptr },
        { "outside", { day, { "18:00", "19:00", true } }, "",
            "Seg: o intervalo 18:00–19:00 está fora do horário do dia (08:00–18:00)." },
        { "covers all", { day, { "08:00", "18:00", true } }, "", "Seg: os intervalos cobrem todo o horário do dia." },
        { "across midnight", { { "22:00", "06:00", false } }, "", "Seg: horário do dia inválido." },
        { "bad break", { day, { "13:00", "12:00", true } }, "", "Seg: intervalo inválido." },
        { "empty", {}, "", nullptr },
        { "breaks only", { { "12:00", "13:00", true } }, "", nullptr },
    };
    for (const auto& o : outlines) {
        SCOPED_TRACE(o.name);
        // The second argument is the day's name, which opens the messages so the user can tell
        // which day to correct.
        const JornadaSegments result = jornadaSegmentsFromDay(o.outline, QStringLiteral("Seg"));
        EXPECT_EQ(segmentsText(result.segments), QString::fromLatin1(o.segments));
        EXPECT_EQ(result.error.value_or(QString()), o.error ? QString::fromUtf8(o.error) : QString());
    }
    // Monday is 4 plus 5 hours and Saturday 4, so the week has 780 minutes; the hour between 12:00
    // and 13:00 is not counted.
    const QJsonObject week { { "1", clockSegments({ { "08:00", "12:00" }, { "13:00", "18:00" } }) },
        { "6", clockSegments({ { "08:00", "12:00" } }) } };
    EXPECT_EQ(jornadaWeeklyMinutes(week), 9 * 60 + 4 * 60);
}

TEST(TimeClockCoordinates, ReadingPlacesAndTheirBadges)
{
    const struct
    {
        QJsonValue value;
        bool latitude;
        std::optional<double> read;
    } values[] = { { 91, true, std::nullopt }, { 90, true, 90.0 }, { -90, true, -90.0 }, { 181, false, std::nullopt },
        { QStringLiteral("-23.5"), true, -23.5 }, { QStringLiteral("-23,5"), true, -23.5 },
        { QStringLiteral(" 12.25 "), false, 12.25 }, { QStringLiteral("+45"), false, 45.0 },
        { QStringLiteral("1e1"), true, std::nullopt }, { QStringLiteral("inf"), true, std::nullopt },
        { QStringLiteral("nan"), true, std::nullopt }, { QStringLiteral("0x10"), true, std::nullopt },
        { QStringLiteral("12."), true, std::nullopt }, { QStringLiteral("91"), true, std::nullopt },
        { QJsonValue(true), true, std::nullopt }, { QJsonValue(), true, std::nullopt } };
    // A QJsonDocument holds an array or an object, so the value is wrapped in an array to be
    // printed when a row fails.
    for (const auto& v : values)
        EXPECT_EQ(timeClockCoordinate(v.value, v.latitude), v.read)
            << QJsonDocument(QJsonArray { v.value }).toJson().constData();

    const QJsonObject texts { { "geo_latitude", "-23.5505" }, { "geo_longitude", "-46.6333" } };
    EXPECT_EQ(timeClockEntryCoordinates(texts), (TimeClockPoint { -23.5505, -46.6333 }));
    // One coordinate out of range discards the point, even though the longitude of 10 is valid.
    EXPECT_FALSE(timeClockEntryCoordinates(QJsonObject { { "geo_latitude", 91 }, { "geo_longitude", 10 } }));

    // The service's status goes before the coordinates: "unavailable" reads as not captured even
    // with both present. For the unknown status "x" the coordinates decide and the place counts as
    // recorded; with neither, it counts as not captured.
    const struct
    {
        QJsonObject entry;
        const char* label;
        TimeClockTone tone;
    } statuses[] = {
        { { { "location_status", "inside" } }, "Dentro do local permitido", TimeClockTone::sage },
        { { { "location_status", "outside" } }, "Fora dos locais permitidos", TimeClockTone::gold },
        { { { "location_status", "unrestricted" } }, "Sem restrição de local", TimeClockTone::neutral },
        { { { "location_status", "unavailable" }, { "geo_latitude", 1 }, { "geo_longitude", 1 } },
            "Localização não capturada", TimeClockTone::neutral },
        { { { "location_status", "x" }, { "geo_latitude", 1 }, { "geo_longitude", 1 } }, "Localização registrada",
            TimeClockTone::neutral },
        { {}, "Localização não capturada", TimeClockTone::neutral },
    };
    for (const auto& s : statuses) {
        EXPECT_EQ(timeClockLocationStatus(s.entry).label, QString::fromUtf8(s.label));
        EXPECT_EQ(timeClockLocationStatus(s.entry).tone, s.tone) << s.label;
    }
    // The distance is rounded to whole metres, 12.5 giving 13, and may arrive as text. A negative
    // or unreadable distance gives no line, while zero is a real distance and is shown.
    const struct
    {
        QJsonValue distance;
        const char* line;
    } distances[] = { { 12.5, "Distância até o local: 13 m" }, { 0, "Distância até o local: 0 m" },
        { QStringLiteral("12.5"), "Distância até o local: 13 m" }, { -1, nullptr },
        { QStringLiteral("perto"), nullptr } };
    for (const auto& d : distances) {
        const std::optional<QString> line = timeClockDistanceLine(QJsonObject { { "distance_meters", d.distance } });
        EXPECT_EQ(line.value_or(QString()), d.line ? QString::fromUtf8(d.line) : QString());
    }
    // Six decimals are written out, trailing zeros included; the last one is worth about a tenth
    // of a metre.
    EXPECT_EQ(timeClockCoordinateText(-23.55052), u"-23.550520");
}

// Besides the shape of the map address, this checks that both outside links pass openableLink, the
// filter that decides whether a link may be opened.
TEST(TimeClockCoordinates, OutsideLinksAreHttpsOnly)
{
    const QUrl maps = timeClockMapsSearchUrl({ -23.5505, -46.6333 });
    EXPECT_EQ(maps.scheme(), u"https");
    EXPECT_EQ(maps.path(), u"/maps/search/");
    const QUrlQuery query(maps);
    EXPECT_EQ(query.queryItemValue("api"), u"1");
    // The comma separates latitude from longitude, so the numbers need a decimal point: with a
    // decimal comma the pair would read as four numbers.
    EXPECT_EQ(query.queryItemValue("query"), u"-23.5505,-46.6333");
    EXPECT_TRUE(openableLink(maps.toString(QUrl::FullyEncoded), QUrl("https://api.example.test")));
    EXPECT_TRUE(openableLink(openStreetMapCopyrightUrl().toString(), QUrl("https://api.example.test")));
}

TEST(TimeClockMap, ProjectionAndTheFitOfARadius)
{
    const TimeClockPoint centro { -23.5613, -46.6565 };
    // Going to pixels and back must return the same point at a low, a middle and a high zoom, or a
    // marker would drift as the map is zoomed.
    for (int zoom : { 2, 12, 19 }) {
        const TimeClockPoint back = mapPointOfWorldPixel(mapWorldPixel(centro, zoom), zoom);
        EXPECT_NEAR(back.latitude, centro.latitude, 1e-9);
        EXPECT_NEAR(back.longitude, centro.longitude, 1e-9);
    }
    // A kilometre north is about 0.009 degrees of latitude; east, a little more of longitude at this latitude.
    EXPECT_NEAR(mapDestination(centro, 0, 1000).latitude - centro.latitude, 0.00904, 0.0001);
    // A degree of longitude shrinks with the cosine of the latitude, about 0.917 here, so the same
    // kilometre spans more degrees eastwards than northwards. The tolerance of 0.0001 degrees is
    // some 11 metres.
    EXPECT_NEAR(mapDestination(centro, 90, 1000).longitude - centro.longitude, 0.00984, 0.0001);

    // The height is the tighter side: 320 less 96 pixels of margins leaves 224 for the circle's
    // diameter.
    const QSizeF view(600, 320);
    for (double metres : { 10.0, 100.0, 5000.0 }) {
        SCOPED_TRACE(metres);
        const MapCamera camera = mapRadiusFit(centro, metres, view);
        EXPECT_LE(camera.zoom, 18);
        const double radiusPixels = metres / mapMetresPerPixel(centro.latitude, camera.zoom);
        EXPECT_LE(2 * radiusPixels, view.height() - 96 + 1) << "the circle fits inside the margins";
        // One zoom step doubles the pixels per metre, so a diameter of 2r becomes 4r and must
        // exceed the 224 pixels; otherwise the chosen zoom was too low. At the cap of 18 a small
        // circle may leave space unused, so this is checked below the cap.
        if (camera.zoom < 18) {
            EXPECT_GT(4 * radiusPixels, view.height() - 96) << "and the next zoom would not";
        }
    }
}

TEST(PunchReminderRule, DueNearABoundaryOncePerPunch)
{
    // The clinic is at UTC-3. The rule reads days and boundaries in the clinic's time, so the
    // cases written in UTC depend on this offset.
    ClinicClock clock;
    clock.setOffsetMinutes(-180);
    // Monday 4 May 2026.
    const auto status = [](const char* serverTime, QJsonValue entries, const char* next = "in") {
        return QJsonObject { { "enabled", true }, { "show_punch_reminder", true }, { "schedule_type", "fixed" },
            { "server_time", serverTime }, { "next_type", next }, { "entries_today", entries },
            { "schedule",
                QJsonObject { { "1", clockSegments({ { "08:00", "12:00" }, { "13:00", "18:00" } }) },
                    { "0", clockSegments({ { "09:00", "13:00" } }) } } } };
    };
    const QJsonArray none;
    // A boundary is near from ten minutes before it, 07:50 for 08:00, to at least ten after, as
    // the 08:10 case shows. A matching punch silences it up to 30 whole minutes earlier: 07:29:30
    // still counts because the half minute is dropped, 07:29:00 does not. The id joins date, kind
    // and boundary, so the two starts of one day are separate reminders. 00:05 UTC on the 5th is
    // 21:05 on the 4th at the clinic, far from a boundary.
    const struct
    {
        const char* name;
        QJsonObject status;
        const char* id;
    } cases[] = {
        { "ten minutes early", status("2026-05-04T07:50:00-03:00", none), "2026-05-04:start:08:00" },
        { "eleven minutes early", status("2026-05-04T07:49:00-03:00", none), nullptr },
        // The same moment written in UTC: the boundary is the clinic's 08:00, not 10:50's.
        { "written in UTC", status("2026-05-04T10:50:00Z", none), "2026-05-04:start:08:00" },
        { "UTC day after the clinic's", status("2026-05-05T00:05:00Z", none), nullptr },
        { "punched 30 minutes before",
            status("2026-05-04T07:55:00-03:00", QJsonArray { clockEntry("in", "2026-05-04T07:30:00-03:00") }),
            nullptr },
        { "punched 30 and a half minutes before",
            status("2026-05-04T07:55:00-03:00", QJsonArray { clockEntry("in", "2026-05-04T07:29:30-03:00") }),
            nullptr },
        { "punched 31 minutes before",
            status("2026-05-04T07:55:00-03:00", QJsonArray { clockEntry("in", "2026-05-04T07:29:00-03:00") }),
            "2026-05-04:start:08:00" },
        { "an exit is not an entry",
            status("2026-05-04T07:55:00-03:00", QJsonArray { clockEntry("out", "2026-05-04T07:58:00-03:00") }),
            "2026-05-04:start:08:00" },
        { "exit after twelve", status("2026-05-04T12:05:00-03:00", none, "out"), "2026-05-04:end:12:00" },
        { "exit punched for lunch",
            status("2026-05-04T12:05:00-03:00", QJsonArray { clockEntry("lunch_out", "2026-05-04T12:01:00-03:00") },
                "out"),
            nullptr },
        { "second start of the day", status("2026-05-04T12:55:00-03:00", none), "2026-05-04:start:13:00" },
        { "Sunday reads key 0", status("2026-05-03T08:52:00-03:00", none), "2026-05-03:start:09:00" },
        { "entries not a list", status("2026-05-04T08:10:00-03:00", QJsonValue(QStringLiteral("x"))),
            "2026-05-04:start:08:00" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PunchReminder> reminder = pendingPunchReminder(c.status, clock);
        EXPECT_EQ(reminder ? reminder->id : QString(), c.id ? QString::fromLatin1(c.id) : QString());
    }
    EXPECT_EQ(pendingPunchReminder(status("2026-05-04T07:50:00-03:00", none), clock)->message,
        u"Está perto da sua entrada (08:00).");
    EXPECT_EQ(pendingPunchReminder(status("2026-05-04T12:05:00-03:00", none, "out"), clock)->message,
        u"Está perto da sua saída (12:00).");

    // Despite its name this status is due for a reminder. Each pass changes one key of a fresh
    // copy, so that key alone explains why the reminder goes away.
    QJsonObject off = status("2026-05-04T07:50:00-03:00", none);
    for (const auto& [key, value] : { std::pair { "schedule_type", QJsonValue("bank") },
             std::pair { "show_punch_reminder", QJsonValue(false) }, std::pair { "enabled", QJsonValue(false) } }) {
        QJsonObject changed = off;
        changed.insert(QLatin1String(key), value);
        EXPECT_FALSE(pendingPunchReminder(changed, clock)) << key;
    }
    // timeToMinutes accepts "8:00", yet the reminder does not treat it as a boundary: the two
    // readings differ on purpose of this check and should not be merged without noticing it.
    QJsonObject oneDigit = off;
    oneDigit.insert("schedule", QJsonObject { { "1", clockSegments({ { "8:00", "12:00" } }) } });
    EXPECT_FALSE(pendingPunchReminder(oneDigit, clock)) << "a one-digit hour is not a boundary";
    EXPECT_EQ(punchReminderPreferenceKey("1:7"), u"punch-reminder:1:7");
}

// The search drops outer spaces, ignores case and matches inside a name, which is why "ana" also
// finds Mariana. A blank search filters nothing.
TEST(KioskMembers, SearchAndPin)
{
    const JsonList members { { { "display_name", "Ana Souza" } }, { { "display_name", "João Pedro" } },
        { { "display_name", "Mariana Lima" } } };
    const auto names = [](const JsonList& list) {
        QStringList shown;
        for (const QJsonObject& member : list)
            shown.append(member.value(u"display_name").toString());
        return shown;
    };
    EXPECT_EQ(names(filteredKioskMembers(members, "  ANA ")), (QStringList { "Ana Souza", "Mariana Lima" }));
    EXPECT_EQ(names(filteredKioskMembers(members, "joão")), (QStringList { "João Pedro" }));
    EXPECT_TRUE(filteredKioskMembers(members, "joao").isEmpty()) << "accents compare as written";
    EXPECT_EQ(filteredKioskMembers(members, "   ").size(), 3);

    // The PIN takes up to six digits and counts as complete from four. Removing the last digit of
    // an empty PIN leaves it empty.
    QString pin;
    for (QChar digit : QStringLiteral("1234567"))
        pin = kioskPinWithDigit(pin, digit);
    EXPECT_EQ(pin, u"123456") << "a seventh digit is ignored";
    EXPECT_FALSE(kioskPinComplete("123"));
    EXPECT_TRUE(kioskPinComplete("1234"));
    EXPECT_EQ(kioskPinWithoutLast(""), QString());
    EXPECT_EQ(kioskRequirementLine(QJsonObject { { "require_selfie", true }, { "require_geolocation", true } }),
        u"Selfie obrigatória · Localização obrigatória");
    // The member has no "face_enrolled" key at all, and that counts as not enrolled.
    EXPECT_TRUE(kioskMemberNeedsFace(QJsonObject { { "require_face_recognition", true } }));
}

// Covers the place form from the text typed to the record sent: the errors per field, the radius
// drawn on the map meanwhile, and the list after saving.
TEST(TimeClockLocationForm, FieldsAndTheRecordSent)
{
    EXPECT_EQ(locationNameError("   ").value_or(QString()), u"Informe o nome do local.");
    // The limit of 120 characters is inclusive: 121 are refused and 120 pass.
    EXPECT_EQ(locationNameError(QString(121, u'a')).value_or(QString()), u"Use até 120 caracteres.");
    EXPECT_FALSE(locationNameError(QString(120, u'a')));
    // In order: below the minimum of 10, above the maximum of 5000, empty, a fraction, and no
    // number. Both limits themselves are accepted further down, with spaces around the number
    // allowed.
    for (const char* radius : { "5", "5001", "", "1.5", "abc" })
        EXPECT_TRUE(locationRadiusError(radius)) << radius;
    for (const char* radius : { "10", " 5000 " })
        EXPECT_FALSE(locationRadiusError(radius)) << radius;
    EXPECT_EQ(locationMapRadius("5"), 10.0) << "the map already draws the smallest circle";
    // The map clamps what the form refuses: "9000" is an error in the field but is drawn as 5000.
    // An empty field gives no circle at all.
    EXPECT_EQ(locationMapRadius("9000"), 5000.0);
    EXPECT_FALSE(locationMapRadius(""));
    EXPECT_FALSE(locationLatitudeError("-23,5"));
    EXPECT_TRUE(locationLongitudeError("200"));

    // The name is trimmed, a blank address is sent as null instead of an empty text, and the typed
    // texts become numbers, "-23,5" with its decimal comma included.
    const QJsonObject record = timeClockLocationRecord("id-1", { "  Clínica Centro ", "   ", "-23,5", "-46.6", "150" });
    EXPECT_EQ(record,
        (QJsonObject { { "id", "id-1" }, { "name", "Clínica Centro" }, { "address", QJsonValue() },
            { "latitude", -23.5 }, { "longitude", -46.6 }, { "radius_meters", 150 } }));
    const JsonList places { { { "id", "a" } }, { { "id", "b" } } };
    // Without an index the place is appended; with one it replaces the place at that position. The
    // capital "B" tells the replacement from the old entry.
    EXPECT_EQ(withTimeClockLocation(places, { { "id", "c" } }, std::nullopt).last().value("id"), "c");
    EXPECT_EQ(withTimeClockLocation(places, { { "id", "B" } }, 1).at(1).value("id"), "B");
    EXPECT_EQ(timeClockLocationFormOf(std::nullopt).radius, u"100");
}

TEST(TimeClockErrorText, FirstFieldErrorThenMessageThenFallback)
{
    const QString fallback = QStringLiteral("Não foi possível completar a operação. Tente novamente.");
    // A null text means that the caller's fallback is expected. That covers an empty body, a body
    // that is no object, a request without an answer and an error that is not a request failure.
    const struct
    {
        const char* name;
        std::exception_ptr error;
        const char* text;
    } cases[] = {
        { "field errors",
            clockFailure(422,
                QJsonObject { { "message", "Dados inválidos" },
                    { "errors", QJsonObject { { "geo", QJsonArray { "Fora do raio", "outro" } } } } }),
            "Fora do raio" },
        { "empty errors", clockFailure(422, QJsonObject { { "errors", QJsonObject {} }, { "message", "Recusado" } }),
            "Recusado" },
        { "no message", clockFailure(500, QJsonObject {}), nullptr },
        { "not a map", clockFailure(502, QJsonValue(QStringLiteral("Bad gateway"))), nullptr },
        { "no answer",
            std::make_exception_ptr(RequestFailure(RequestFailure::Kind::ConnectionError, ApiRequest::get("/v1/x"))),
            nullptr },
        { "something else", std::make_exception_ptr(PlainFailure(QStringLiteral("Resposta de upload inválida."))),
            nullptr },
    };
    for (const auto& c : cases)
        EXPECT_EQ(timeClockErrorText(c.error, fallback), c.text ? QString::fromUtf8(c.text) : fallback) << c.name;
    // The checks from here on pick cases by position: 4 is the connection error and 0 the 422 with
    // field errors. A row inserted earlier in the table shifts them.
    EXPECT_TRUE(timeClockFailedWithoutAnswer(cases[4].error));

    // A member's setting: a field error without its list of messages is told by the fallback, not the message.
    const std::exception_ptr bareField = clockFailure(
        422, QJsonObject { { "errors", QJsonObject { { "rep_pis", "inválido" } } }, { "message", "Recusado" } });
    EXPECT_EQ(timeClockErrorText(bareField, fallback), u"Recusado");
    EXPECT_EQ(timeClockSettingErrorText(bareField, fallback), fallback);
    // Apart from the bare field error both functions must agree. The indexes are written out, so a
    // row added to the table is not compared until its index is listed.
    for (const int c : { 0, 1, 2, 3, 4, 5 })
        EXPECT_EQ(timeClockSettingErrorText(cases[c].error, fallback), timeClockErrorText(cases[c].error, fallback))
            << cases[c].name;
    EXPECT_FALSE(timeClockFailedWithoutAnswer(cases[0].error));
    EXPECT_TRUE(timeClockFailedWithStatus(cases[0].error, 422));
}
