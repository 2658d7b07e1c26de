// The time clock: the signed-in member's status and punches (the service picks the type), the place check
// and face enrolment, the allowed places, the journey summary, manual entries, excused days and the import of
// a clock file. The public kiosk and the map tiles are in time_clock_kiosk_routes.cpp, the period report in
// time_clock_report_routes.cpp.

#include "dev_context.h"
#include "routes/routes.h"
#include "routes/time_clock_records.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace oravela::dev {

namespace {

QString clockRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

// Worked minutes of one member's punches: from each "in"/"lunch_in" to the next "lunch_out"/"out".
int workedMinutes(const QJsonArray& punches)
{
    // Unlike the report's own sum, this one closes an interval only with a punch of the same day,
    // so an entry left open overnight does not pair with the next day's exit. An invalid start
    // means that nothing is open.
    int minutes = 0;
    QTime start;
    QString startDay;
    for (const QJsonValue& value : punches) {
        const QJsonObject punch = value.toObject();
        const QTime time = QTime::fromString(punch.value(u"time").toString(), QStringLiteral("HH:mm"));
        const QString type = punch.value(u"type").toString();
        if (type == u"in" || type == u"lunch_in") {
            start = time;
            startDay = punch.value(u"day").toString();
        } else if (start.isValid() && startDay == punch.value(u"day").toString()) {
            minutes += start.secsTo(time) / 60;
            start = QTime();
        }
    }
    return minutes;
}

// Takes a sum of minutes since midnight and the number of days behind it. Arrivals at 08:00 and
// 08:31 sum to 991, which over 2 days is 495 after integer division, answered as "08:15". Without
// days the answer is null, which also avoids a division by zero.
QJsonValue averageClockTime(int totalMinutes, int days)
{
    if (days == 0)
        return QJsonValue();
    const int minutes = totalMinutes / days;
    return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm"));
}

// One member's days from `from` to `to` (up to today) as the journey tab reads them, and their totals.
QJsonObject clockMonthSummary(const DemoStore& store, const QString& userId, const QString& from, const QString& to)
{
    const std::optional<QJsonObject> member = clockMember(store, userId);
    // A user who is not on the settings list still gets a summary: the empty setting counts as a
    // "fixed" schedule, and punches stored under that id are still summed.
    const QJsonObject setting = member ? clockSetting(*member) : QJsonObject();
    const bool bank = setting.value(u"schedule_type").toString() == u"bank";
    const QDate today = store.clock().today();
    // Days after today are cut off so that they add neither absences nor expected minutes. An
    // invalid `to` sorts before every valid date, so it leaves the list of days empty.
    const QDate last = std::min(QDate::fromString(to, Qt::ISODate), today);
    QJsonArray days;
    int worked = 0;
    int expected = 0;
    int workedDays = 0;
    int lateDays = 0;
    int absentDays = 0;
    int arrivals = 0;
    int departures = 0;
    for (QDate day = QDate::fromString(from, Qt::ISODate); day.isValid() && day <= last; day = day.addDays(1)) {
        const QJsonArray punches = clockEntriesOf(store, userId, day.toString(Qt::ISODate));
        const int dayWorked = workedMinutes(punches);
        // The remainder maps Qt's Sunday, 7, to the schedule's key "0". Under a "bank" schedule
        // the days expect nothing; the target is set as a whole after the loop.
        const int dayExpected = bank ? 0 : scheduledClockMinutes(setting, QString::number(day.dayOfWeek() % 7));
        const QJsonArray segments
            = setting.value(u"schedule").toObject().value(QString::number(day.dayOfWeek() % 7)).toArray();
        int late = 0;
        if (!punches.isEmpty() && !segments.isEmpty()) {
            const QTime start
                = QTime::fromString(segments.first().toObject().value(u"start").toString(), QStringLiteral("HH:mm"));
            const QTime arrival
                = QTime::fromString(punches.first().toObject().value(u"time").toString(), QStringLiteral("HH:mm"));
            // Compares the day's first punch with the start of the first segment. Arriving at
            // 08:12 for 08:00 with a tolerance of 10 gives 12 late minutes; 08:10 or an early
            // arrival gives 0. A time that does not parse also gives 0.
            const int minutes = start.isValid() && arrival.isValid() ? start.secsTo(arrival) / 60 : 0;
            late = minutes > setting.value(u"tolerance_minutes").toInt(10) ? minutes : 0;
        }
        const bool absent = punches.isEmpty() && dayExpected > 0 && day < today;
        // The averages take in just the days with worked minutes, the same days that workedDays
        // counts. Both conditions must stay alike, or the sums would be divided by the wrong
        // number of days. The day's first and last punches are used whatever their type.
        if (dayWorked > 0) {
            arrivals += QTime(0, 0).secsTo(QTime::fromString(
                            punches.first().toObject().value(u"time").toString(), QStringLiteral("HH:mm")))
                / 60;
            departures += QTime(0, 0).secsTo(QTime::fromString(
                              punches.last().toObject().value(u"time").toString(), QStringLiteral("HH:mm")))
                / 60;
        }
        worked += dayWorked;
        expected += dayExpected;
        workedDays += dayWorked > 0 ? 1 : 0;
        lateDays += late > 0 ? 1 : 0;
        absentDays += absent ? 1 : 0;
        // Here an odd number of punches marks the day as incomplete even when the day is today, so
        // a member who is at work now sees it set. The period report marks past days only.
        days.append(QJsonObject { { "date", day.toString(Qt::ISODate) }, { "punches", punches },
            { "late_minutes", late }, { "worked_minutes", dayWorked }, { "expected_minutes", dayExpected },
            { "excused", false }, { "absent", absent }, { "incomplete", punches.size() % 2 == 1 } });
    }
    const int quota = setting.value(u"bank_minutes").toInt(0);
    // The monthly quota is spread evenly over the month up to today's date: a quota of 9600 on day
    // 15 of 30 gives 9600 * 15 / 30 = 4800. Multiplying first keeps the integer division from
    // losing minutes, and the floor of 1 guards the divisor.
    if (bank)
        expected = quota * today.day() / std::max(1, today.daysInMonth());
    // The balance is negative when the member worked less than expected. The averages are null,
    // not 0, when no day had worked minutes, so a reader can tell "no data" from a real zero.
    return QJsonObject { { "schedule_type", bank ? "bank" : "fixed" }, { "worked_minutes", worked },
        { "expected_minutes", expected }, { "balance_minutes", worked - expected }, { "worked_days", workedDays },
        { "avg_worked_minutes", workedDays > 0 ? QJsonValue(worked / workedDays) : QJsonValue() },
        { "late_days", lateDays }, { "absent_days", absentDays }, { "bank_minutes", quota },
        { "avg_in", averageClockTime(arrivals, workedDays) }, { "avg_out", averageClockTime(departures, workedDays) },
        { "days", days } };
}

// The status of the signed-in member, in the shape the punch screen and the reminder read.
QJsonObject clockStatus(const DemoStore& store, const QJsonObject& user)
{
    const QString userId = DemoStore::idText(user.value(u"id"));
    const QJsonArray today = clockEntriesOf(store, userId, store.clock().todayText());
    QJsonObject status { { "server_time", store.clock().nowText() }, { "entries_today", today } };
    const std::optional<QJsonObject> member = clockMember(store, userId);
    // A user who is off the list or not enabled gets a short answer: the server time, today's
    // punches and enabled as false. The settings fields are absent, so a reader has to look at
    // enabled first.
    if (!member || !clockEnabled(*member)) {
        status.insert("enabled", false);
        return status;
    }
    const QJsonObject setting = clockSetting(*member);
    const QString last = today.isEmpty() ? QString() : today.last().toObject().value(u"type").toString();
    const QString weekday = QString::number(store.clock().today().dayOfWeek() % 7);
    // A flag missing from the setting is answered as false, so the reader finds all five of them
    // whenever enabled is true.
    for (const char* flag : { "require_geolocation", "capture_geolocation", "require_selfie",
             "require_face_recognition", "show_punch_reminder" })
        status.insert(QLatin1String(flag), setting.value(QLatin1String(flag)).toBool());
    status.insert("enabled", true);
    status.insert("location_policy", setting.value(u"location_policy").toString(QStringLiteral("any")));
    status.insert("face_enrolled", member->value(u"face_enrolled").toBool());
    status.insert("schedule_type", setting.value(u"schedule_type").toString(QStringLiteral("fixed")));
    status.insert("schedule", setting.value(u"schedule"));
    status.insert("expected_minutes_today", scheduledClockMinutes(setting, weekday));
    // After in or lunch_in the next punch is shown as "out"; after out, lunch_out or an empty day
    // as "in". This is a hint for the screen and does not tell lunch punches apart.
    status.insert("next_type", last == u"in" || last == u"lunch_in" ? QStringLiteral("out") : QStringLiteral("in"));
    return status;
}

// The order matters: membership and the member's rules are checked before anything is stored, so a
// refused punch leaves no entry. The simulated loss of the answer comes after the recording, so a
// client that sends the punch again meets one that already exists.
FakeAnswer clockPunch(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const QJsonObject body = request.json().toObject();
    const std::optional<QJsonObject> member = clockMember(store, DemoStore::idText(user.value(u"id")));
    if (!member)
        return DevContext::unprocessable(QStringLiteral("Você não participa do controle de ponto."));
    // The selfie counts as present when the body carries its file id as a string; the file itself
    // is not looked up here.
    const bool selfie = body.value(u"selfie_stored_file_id").isString();
    if (const std::optional<FakeAnswer> refusal = clockPunchRefusal(store, *member, body, selfie))
        return *refusal;
    const QJsonObject entry = recordClockPunch(store, *member, body, QStringLiteral("app"), selfie);
    // Recorded, then the answer lost on its way: what a connection that drops after the service did the work
    // looks like.
    if (clockSwitch(store, u"drop_punch_answer"))
        return FakeAnswer::dropped();
    // The message is built from the stored entry and not from the request, so it shows the type
    // and time that the service recorded. Coming back from lunch reads as an entry.
    const bool entering = entry.value(u"type").toString() == u"in" || entry.value(u"type").toString() == u"lunch_in";
    const QString message
        = (entering ? QStringLiteral("Entrada registrada às ") : QStringLiteral("Saída registrada às "))
        + entry.value(u"time").toString() + u'.';
    return FakeAnswer::json(QJsonObject { { "entry", entry }, { "message", message } });
}

// A whole set of allowed places as sent, or the reason it is refused.
std::optional<QString> clockLocationsRefusal(const QJsonArray& places)
{
    // An empty list passes this check and the loop below, so sending one is how all the places are
    // removed.
    if (places.size() > 50)
        return QStringLiteral("Cadastre no máximo 50 locais.");
    QSet<QString> names;
    for (const QJsonValue& value : places) {
        const QJsonObject place = value.toObject();
        const QString name = place.value(u"name").toString().trimmed();
        const double radius = place.value(u"radius_meters").toDouble();
        // The limits themselves are allowed: a radius of 10 or 5000, a latitude of 90, a longitude
        // of 180. A missing coordinate falls back to 999 and a missing radius to 0, so both fail
        // here instead of passing as a place at 0, 0.
        if (name.isEmpty() || name.size() > 120 || radius < 10 || radius > 5000
            || std::abs(place.value(u"latitude").toDouble(999)) > 90
            || std::abs(place.value(u"longitude").toDouble(999)) > 180)
            return QStringLiteral("Confira o nome, o raio e as coordenadas de cada local.");
        // Names are compared trimmed and in lower case, so "Centro" and " centro " clash. This
        // affects the check alone; the caller stores the list as it was sent.
        if (names.contains(name.toLower()))
            return QStringLiteral("Já existe um local chamado “") + name + QStringLiteral("”.");
        names.insert(name.toLower());
    }
    return std::nullopt;
}

void registerClockPlaceRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString locations = QStringLiteral("/v1/time-clock/locations");
    context.onAuthed("GET", locations, [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject { { "locations", store.all(clockLocationsKey) } });
    });
    context.onAuthed("PUT", locations, [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonValue sent = r.json().toObject().value(u"locations");
        // Without this check a body that lacks the list would turn into an empty array, pass the
        // validation and wipe the stored places.
        if (!sent.isArray())
            return DevContext::unprocessable(QStringLiteral("Envie a lista de locais."));
        // The whole list is judged before the replacement, so one bad place leaves the stored set
        // as it was.
        if (const std::optional<QString> refusal = clockLocationsRefusal(sent.toArray()))
            return DevContext::unprocessable(*refusal);
        store.replaceAll(clockLocationsKey, sent.toArray());
        return FakeAnswer::json(QJsonObject { { "locations", store.all(clockLocationsKey) } });
    });
    context.onAuthed("DELETE", QStringLiteral("/v1/time-clock/settings/{id}/face"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            // The id in the path is that of the member record, not the user's. Clearing a flag
            // that is already clear succeeds too; not-found is answered when the update finds no
            // record.
            const auto member = store.update(clockMembersKey, clockRouteId(r), { { "face_enrolled", false } });
            return member ? FakeAnswer::empty() : DevContext::notFound();
        });
}

void registerClockPunchRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/time-clock/");
    context.onAuthed("GET", base + "status", [&store](const RecordedRequest&, const QJsonObject& user) {
        return FakeAnswer::json(clockStatus(store, user));
    });
    context.onAuthed("POST", base + "punch",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return clockPunch(store, r, user); });
    // Lets a client ask about its position without recording a punch. The policy's refusal comes
    // first and ends the request; the verdict with name and distance is answered only when the
    // policy lets the position through.
    context.onAuthed("POST", base + "check-location", [&store](const RecordedRequest& r, const QJsonObject& user) {
        const QJsonObject body = r.json().toObject();
        const std::optional<QJsonObject> member = clockMember(store, DemoStore::idText(user.value(u"id")));
        if (!member)
            return DevContext::unprocessable(QStringLiteral("Você não participa do controle de ponto."));
        const QJsonValue latitude = body.value(u"geo_latitude");
        const QJsonValue longitude = body.value(u"geo_longitude");
        if (const std::optional<FakeAnswer> refusal = clockLocationRefusal(store, *member, latitude, longitude))
            return *refusal;
        const ClockPlaceVerdict verdict = clockPlaceVerdict(store, latitude, longitude);
        return FakeAnswer::json(QJsonObject { { "location_status", verdict.status }, { "location_name", verdict.name },
            { "distance_meters", verdict.distance } });
    });
    context.onAuthed("POST", base + "face-enrollment", [&store](const RecordedRequest& r, const QJsonObject& user) {
        const QJsonObject body = r.json().toObject();
        // Consent has to be a JSON true: a missing field or the text "true" is refused. It is
        // checked before the photo and the membership, so nothing is marked without it.
        if (!body.value(u"consent").toBool())
            return DevContext::unprocessable(QStringLiteral("Consentimento obrigatório."));
        if (!body.value(u"selfie_stored_file_id").isString())
            return DevContext::unprocessable(QStringLiteral("Envie a foto do cadastro."));
        const std::optional<QJsonObject> member = clockMember(store, DemoStore::idText(user.value(u"id")));
        if (!member)
            return DevContext::unprocessable(QStringLiteral("Você não participa do controle de ponto."));
        // The update goes by the member record's own id, which is why the member is looked up from
        // the user first. Enrolment here amounts to setting the flag; the photo's id is not saved.
        store.update(clockMembersKey, DemoStore::idText(member->value(u"id")), { { "face_enrolled", true } });
        return FakeAnswer::empty();
    });
}

// A member whose schedule is to be near now gets today's segment starting a few minutes after the service
// starts, so entering the program shows the punch reminder.
void placeScheduleNearNow(DemoStore& store)
{
    const QTime now = store.clock().clinicNow().time();
    // Rounds down to five minutes and adds five, so the start lies one to five minutes ahead: at
    // 10:12 it is 612 / 5 * 5 + 5 = 615, or 10:15. The cap at 23:30 leaves room for a segment
    // before midnight.
    const int start = std::min(23 * 60 + 30, (now.hour() * 60 + now.minute()) / 5 * 5 + 5);
    // Four hours, cut at 23:59, because hm cannot format a time of 24:00 or later: QTime would be
    // invalid and the text empty. A start at 21:00 therefore ends at 23:59.
    const int end = std::min(23 * 60 + 59, start + 4 * 60);
    const auto hm = [](int minutes) { return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm")); };
    const QString weekday = QString::number(store.clock().today().dayOfWeek() % 7);
    for (const QJsonValue& value : store.all(clockMembersKey)) {
        QJsonObject setting = value.toObject().value(u"setting").toObject();
        if (!setting.value(u"demo_schedule_near_now").toBool())
            continue;
        QJsonObject schedule = setting.value(u"schedule").toObject();
        // Replaces all of today's segments with this one; the other weekdays keep theirs.
        schedule.insert(weekday, QJsonArray { QJsonObject { { "start", hm(start) }, { "end", hm(end) } } });
        setting.insert("schedule", schedule);
        // The schedule sits inside setting, so the complete changed copy is written back rather
        // than the schedule alone.
        store.update(clockMembersKey, DemoStore::idText(value.toObject().value(u"id")), { { "setting", setting } });
    }
}

void registerClockSummaryRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/time-clock/");
    context.onAuthed("GET", base + "summary", [&store](const RecordedRequest& r, const QJsonObject&) {
        // With this switch on, the summary is refused with 403 whoever asks, which lets a client
        // show its state without permission. Otherwise can_manage is answered as true for every
        // user.
        if (clockSwitch(store, u"refuse_management"))
            return FakeAnswer::json(QJsonObject { { "message", "Você não tem permissão para ver este ponto." } }, 403);
        return FakeAnswer::json(QJsonObject { { "can_manage", true },
            { "summary",
                clockMonthSummary(store, r.queryValue(QStringLiteral("user_id")), r.queryValue(QStringLiteral("from")),
                    r.queryValue(QStringLiteral("to"))) } });
    });
}

// A clock file's punch lines (NSR, "3", ddMMyyyy, HHmm, then the PIS or CPF): each kept for the member
// whose `rep_pis` it names, from the day `from` on, once; the other identifiers answered as unmatched.
FakeAnswer importClockFile(DemoStore& store, const RecordedRequest& request)
{
    QString from;
    QByteArray content;
    // Reads the two form parts by name and ignores others. If a name is repeated, the last part
    // wins.
    for (const auto& part : request.parts) {
        if (part.name == u"from")
            from = QString::fromUtf8(part.body);
        else if (part.name == u"file")
            content = part.body;
    }
    if (content.isEmpty())
        return DevContext::unprocessable(QStringLiteral("Envie o arquivo do relógio."));
    int imported = 0;
    int duplicates = 0;
    int beforeFrom = 0;
    QMap<QString, int> unmatched;
    for (const QByteArray& raw : content.split('\n')) {
        // Trimming removes the carriage return of files with Windows line ends, which would
        // otherwise count towards the length.
        const QString line = QString::fromLatin1(raw).trimmed();
        // The fixed columns add up to 9 + 1 + 8 + 4 + 12 = 34 characters, so a shorter line cannot
        // hold a punch, and the length test must come before at(9). Lines skipped here appear in
        // none of the counts.
        if (line.size() < 34 || line.at(9) != u'3')
            continue;
        const QDate day = QDate::fromString(line.mid(10, 8), QStringLiteral("ddMMyyyy"));
        const QTime time = QTime::fromString(line.mid(18, 4), QStringLiteral("HHmm"));
        // The field is 12 wide while the identifiers have 11 digits. The pattern drops leading
        // zeros just as far as leaves 11: "012345678901" becomes "12345678901", and "001234567890"
        // becomes "01234567890", which keeps the zero that belongs to the identifier.
        const QString id = line.mid(22, 12).remove(QRegularExpression(QStringLiteral("^0+(?=\\d{11}$)")));
        std::optional<QJsonObject> member;
        // The search does not stop at a match, so if two members share a rep_pis, the later one in
        // the list receives the punch.
        for (const QJsonValue& value : store.all(clockMembersKey)) {
            if (!id.isEmpty() && clockSetting(value.toObject()).value(u"rep_pis").toString() == id)
                member = value.toObject();
        }
        if (!member || !day.isValid() || !time.isValid()) {
            unmatched[id] += 1;
            continue;
        }
        const QString dayText = day.toString(Qt::ISODate);
        // ISO dates sort as text in calendar order, so a plain string comparison is enough as long
        // as `from` has that form too. The day `from` itself is imported, and an empty `from` sets
        // no limit.
        if (!from.isEmpty() && dayText < from) {
            ++beforeFrom;
            continue;
        }
        const QString timeText = time.toString(QStringLiteral("HH:mm"));
        const QString userId = DemoStore::idText(member->value(u"user_id"));
        // Read again for each line because earlier lines of the same file may have added punches
        // to this day. Both the duplicate test and the choice of type depend on seeing them.
        const QJsonArray sameDay = clockEntriesOf(store, userId, dayText);
        // A punch at the same minute counts as a duplicate whatever its source or type, so
        // importing a file a second time adds nothing for the punches it already brought in.
        if (std::any_of(sameDay.begin(), sameDay.end(),
                [&timeText](const QJsonValue& e) { return e.toObject().value(u"time").toString() == timeText; })) {
            ++duplicates;
            continue;
        }
        store.create(punchesKey,
            { { "user_id", member->value(u"user_id") }, { "day", dayText }, { "time", timeText },
                { "type", nextClockType(sameDay, false) }, { "source", "rep" }, { "manual", false },
                { "note", QJsonValue() } });
        ++imported;
    }
    // QMap keeps its keys sorted, so the unmatched identifiers come out in a stable order, each
    // with its number of lines. The kind is told from the first digit alone: "1" gives "pis",
    // anything else "cpf".
    QJsonArray strangers;
    for (auto entry = unmatched.constBegin(); entry != unmatched.constEnd(); ++entry)
        strangers.append(QJsonObject { { "kind", entry.key().startsWith(u'1') ? "pis" : "cpf" }, { "id", entry.key() },
            { "name", QJsonValue() }, { "punches", entry.value() } });
    return FakeAnswer::json(QJsonObject { { "result",
        QJsonObject { { "imported", imported }, { "duplicates", duplicates }, { "before_from", beforeFrom },
            { "unmatched", strangers } } } });
}

void registerClockEntryRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString entries = QStringLiteral("/v1/time-clock/entries");
    // A manual moment is the clinic's wall clock ("yyyy-MM-dd HH:mm:ss", no offset).
    const auto manual = [](const QJsonObject& body) {
        // Splits the moment into the day and time texts that stored punches use; the seconds are
        // dropped, so 08:30:45 becomes "08:30". It must run after `refusal` has accepted the body,
        // since a moment that does not parse would give empty texts.
        const QDateTime at
            = QDateTime::fromString(body.value(u"punched_at").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return QJsonObject { { "day", at.date().toString(Qt::ISODate) },
            { "time", at.time().toString(QStringLiteral("HH:mm")) }, { "type", body.value(u"type") },
            { "note", body.value(u"note") }, { "manual", true } };
    };
    // Shared by creating and changing an entry, so both ask for the same things: a note that is
    // more than blanks, and a moment that is a real date in the exact format, seconds included.
    const auto refusal = [](const QJsonObject& body) -> std::optional<FakeAnswer> {
        if (body.value(u"note").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o motivo."));
        if (!QDateTime::fromString(body.value(u"punched_at").toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                 .isValid())
            return DevContext::unprocessable(QStringLiteral("Data ou horário inválido."));
        return std::nullopt;
    };
    // The two helpers are captured by value because the handlers live on after this function
    // returns, when its locals are gone. The store is captured by reference, since it belongs to
    // the context.
    context.onAuthed("POST", entries, [&store, manual, refusal](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        if (const std::optional<FakeAnswer> refused = refusal(body))
            return *refused;
        // The type comes from the request here, while the import derives it from the day's
        // punches.
        QJsonObject entry = manual(body);
        entry.insert("user_id", body.value(u"user_id"));
        entry.insert("source", "manual");
        return FakeAnswer::json(QJsonObject { { "entry", store.create(punchesKey, entry) } }, 201);
    });
    context.onAuthed(
        "PUT", entries + "/{id}", [&store, manual, refusal](const RecordedRequest& r, const QJsonObject& user) {
            const QJsonObject body = r.json().toObject();
            if (const std::optional<FakeAnswer> refused = refusal(body))
                return *refused;
            // The change holds neither user_id nor source, so an edit does not set a new owner or
            // origin. The name of who adjusted it comes from the signed-in user, not from the
            // body.
            QJsonObject change = manual(body);
            change.insert("adjusted", true);
            change.insert("adjusted_by_name", user.value(u"name"));
            const auto entry = store.update(punchesKey, clockRouteId(r), change);
            return entry ? FakeAnswer::json(QJsonObject { { "entry", *entry } }) : DevContext::notFound();
        });
    context.onAuthed("DELETE", entries + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        // The reason is checked before the entry is looked up, so a request without one is refused
        // even if the id does not exist.
        if (r.json().toObject().value(u"reason").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o motivo."));
        return store.remove(punchesKey, clockRouteId(r)) ? FakeAnswer::empty() : DevContext::notFound();
    });
    const QString excuses = QStringLiteral("/v1/time-clock/day-excuses");
    context.onAuthed("POST", excuses, [&store](const RecordedRequest& r, const QJsonObject&) {
        if (r.json().toObject().value(u"reason").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o motivo."));
        // The body is stored as sent, and the period report later reads user_id, date and reason
        // from it. A renamed field would go unnoticed here and leave the day unexcused there.
        store.create(clockExcusesKey, r.json().toObject());
        return FakeAnswer::empty(201);
    });
    context.onAuthed("DELETE", excuses, [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        // Goes through the whole list instead of stopping at the first match: the same day may
        // have been excused twice, and one record left behind would keep it excused in the report.
        // When nothing matches, the answer is still an empty success.
        for (const QJsonValue& excuse : store.all(clockExcusesKey)) {
            const QJsonObject record = excuse.toObject();
            if (DemoStore::idText(record.value(u"user_id")) == DemoStore::idText(body.value(u"user_id"))
                && record.value(u"date") == body.value(u"date"))
                store.remove(clockExcusesKey, DemoStore::idText(record.value(u"id")));
        }
        return FakeAnswer::empty();
    });
    context.onAuthed("POST", QStringLiteral("/v1/time-clock/import-afd"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return importClockFile(store, r); });
}

} // namespace

void registerTimeClockRoutes(DevContext& context)
{
    // The area is loaded first because the next step edits its member records. That step runs
    // once, at registration, so the segment placed near the current time stays put while the
    // service runs.
    context.loadArea(QStringLiteral("time_clock"));
    placeScheduleNearNow(context.store());
    registerClockPunchRoutes(context);
    registerClockPlaceRoutes(context);
    registerTimeClockKioskRoutes(context);
    registerTimeClockSettingsRoutes(context);
    registerMapTileRoutes(context);
    registerClockSummaryRoutes(context);
    registerTimeClockReportRoutes(context);
    registerClockEntryRoutes(context);
}

} // namespace oravela::dev
