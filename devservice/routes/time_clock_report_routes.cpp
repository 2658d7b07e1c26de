// The time clock's period report: one entry per member with the days the service computes from the punches
// (worked against the schedule, lateness, absence, excuses) and the member's totals, and its CSV.

#include "csv_field.h"
#include "dev_context.h"
#include "routes/routes.h"
#include "routes/time_clock_records.h"

#include <QDate>
#include <QJsonArray>
#include <QTime>

namespace oravela::dev {

namespace {

// The punch's "HH:mm" time as minutes since midnight, so "08:30" gives 510. A time that is missing
// or does not parse counts as 0.
int reportMinutesOf(const QJsonObject& punch)
{
    const QTime time = QTime::fromString(punch.value(u"time").toString(), QStringLiteral("HH:mm"));
    return time.isValid() ? time.hour() * 60 + time.minute() : 0;
}

// From each "in"/"lunch_in" to the next punch that closes it.
int reportWorkedMinutes(const QJsonArray& punches)
{
    int minutes = 0;
    // -1 means that no interval is open. An entry left without an exit adds nothing, and a second
    // entry in a row replaces the first as the start. With in 08:00, lunch_out 12:00, lunch_in
    // 13:00 and out 17:30 the sum is 240 + 270 = 510.
    int start = -1;
    for (const QJsonValue& value : punches) {
        const QJsonObject punch = value.toObject();
        const QString type = punch.value(u"type").toString();
        if (type == u"in" || type == u"lunch_in")
            start = reportMinutesOf(punch);
        else if (start >= 0) {
            // The floor of 0 keeps an exit earlier than its entry from taking minutes off the rest
            // of the day.
            minutes += std::max(0, reportMinutesOf(punch) - start);
            start = -1;
        }
    }
    return minutes;
}

// Looks through the stored excuses for one of this user and day, with ids compared as text; if
// several fit, the first one supplies the reason.
std::optional<QJsonObject> reportExcuse(const DemoStore& store, const QString& userId, const QString& day)
{
    for (const QJsonValue& value : store.all(clockExcusesKey)) {
        const QJsonObject excuse = value.toObject();
        if (DemoStore::idText(excuse.value(u"user_id")) == userId && excuse.value(u"date").toString() == day)
            return excuse;
    }
    return std::nullopt;
}

// Running sums for one member, handed by reference to reportDay for each day of the period.
// scheduled, extra and expected hold minutes; the other four count days.
struct ReportTotals
{
    int scheduled = 0;
    int extra = 0;
    int expected = 0;
    int late = 0;
    int incomplete = 0;
    int absent = 0;
    int excused = 0;
};

// Builds the row of one day and adds the day to totals in the same pass, so it must run once per
// member and day: a second call would count the day twice.
QJsonObject reportDay(
    const DemoStore& store, const QJsonObject& setting, const QString& userId, QDate day, ReportTotals& totals)
{
    const QString dayText = day.toString(Qt::ISODate);
    // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, the form of the
    // schedule's keys.
    const QString weekday = QString::number(day.dayOfWeek() % 7);
    const bool bank = setting.value(u"schedule_type").toString() == u"bank";
    const QJsonArray punches = clockEntriesOf(store, userId, dayText);
    const int worked = reportWorkedMinutes(punches);
    // A "bank" schedule has no daily target. With 0 expected, such a day cannot be absent, and its
    // worked minutes go to totals.extra unless it is excused.
    const int expected = bank ? 0 : scheduledClockMinutes(setting, weekday);
    const QJsonArray segments = setting.value(u"schedule").toObject().value(weekday).toArray();
    int late = 0;
    if (!punches.isEmpty() && !segments.isEmpty()) {
        const QTime start
            = QTime::fromString(segments.first().toObject().value(u"start").toString(), QStringLiteral("HH:mm"));
        const int minutes = reportMinutesOf(punches.first().toObject()) - (start.hour() * 60 + start.minute());
        // Past the tolerance the whole delay counts, not just the part above it. With a start at
        // 08:00 and the default of 10, an arrival at 08:10 gives 0 and one at 08:11 gives 11.
        late = minutes > setting.value(u"tolerance_minutes").toInt(10) ? minutes : 0;
    }
    const std::optional<QJsonObject> excuse = reportExcuse(store, userId, dayText);
    // Today is still running, so a missing punch or an open entry is not yet held against the
    // member.
    const bool past = day < store.clock().today();
    const bool absent = !excuse && punches.isEmpty() && expected > 0 && past;
    const bool incomplete = !excuse && punches.size() % 2 == 1 && past;
    // An excused day raises its own count and nothing else: its worked and expected minutes stay
    // out of the totals, although the row below still shows them.
    if (excuse)
        ++totals.excused;
    else {
        totals.expected += expected;
        (expected > 0 ? totals.scheduled : totals.extra) += worked;
        totals.late += late > 0 ? 1 : 0;
        totals.absent += absent ? 1 : 0;
        totals.incomplete += incomplete ? 1 : 0;
    }
    return QJsonObject { { "date", dayText }, { "punches", punches }, { "worked_minutes", worked },
        { "expected_minutes", expected }, { "late_minutes", excuse ? 0 : late }, { "excused", excuse.has_value() },
        { "excuse_reason", excuse ? excuse->value(u"reason") : QJsonValue() },
        { "outside_schedule", !bank && expected == 0 && worked > 0 }, { "absent", absent },
        { "incomplete", incomplete } };
}

// A member of the report: the days with a schedule, a punch or an excuse, up to today.
QJsonObject reportUser(const DemoStore& store, const QJsonObject& member, QDate from, QDate to)
{
    const QJsonObject setting = clockSetting(member);
    const QString userId = DemoStore::idText(member.value(u"user_id"));
    ReportTotals totals;
    QJsonArray days;
    // An invalid from or to yields no days. Stopping at today keeps the expected minutes of days
    // to come out of the totals.
    for (QDate day = from; day.isValid() && day <= to && day <= store.clock().today(); day = day.addDays(1)) {
        const QJsonObject row = reportDay(store, setting, userId, day, totals);
        // The totals already include this day, but a row dropped here has no expected minutes,
        // punches or excuse and so added 0 to each of them.
        if (row.value(u"expected_minutes").toInt() > 0 || !row.value(u"punches").toArray().isEmpty()
            || row.value(u"excused").toBool())
            days.append(row);
    }
    QJsonObject sums { { "extra_worked_minutes", totals.extra }, { "expected_minutes", totals.expected },
        { "late_days", totals.late }, { "incomplete_days", totals.incomplete }, { "absent_days", totals.absent },
        { "excused_days", totals.excused } };
    // One demo member stands for an older service that leaves the minutes to the client.
    if (!setting.value(u"demo_report_days_only").toBool())
        sums.insert("scheduled_worked_minutes", totals.scheduled);
    return QJsonObject { { "user_id", member.value(u"user_id") }, { "name", member.value(u"name") },
        { "avatar_url", member.value(u"avatar_url") }, { "totals", sums }, { "days", days } };
}

// Both routes build on this list, so the JSON and the CSV agree for the same period. Members whose
// clock is not enabled are left out.
QJsonArray reportUsers(const DemoStore& store, const RecordedRequest& request)
{
    const QDate from = QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
    QJsonArray users;
    for (const QJsonValue& value : store.all(clockMembersKey)) {
        if (clockEnabled(value.toObject()))
            users.append(reportUser(store, value.toObject(), from, to));
    }
    return users;
}

// A cell a spreadsheet would read as a formula starts with a quote instead.
QString neutralCell(const QString& text)
{
    static const QString formulaStarts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && formulaStarts.contains(text.front()) ? u'\'' + text : text;
}

// Writes one line per member and day. A member without days appears in the JSON but gets no line
// here.
QByteArray reportCsv(const QJsonArray& users)
{
    QByteArray csv = "colaborador;data;batidas;trabalhado_min;esperado_min;atraso_min;situacao\n";
    for (const QJsonValue& user : users) {
        const QString name = neutralCell(user.toObject().value(u"name").toString());
        for (const QJsonValue& value : user.toObject().value(u"days").toArray()) {
            const QJsonObject day = value.toObject();
            QStringList times;
            for (const QJsonValue& punch : day.value(u"punches").toArray())
                times.append(punch.toObject().value(u"time").toString());
            // At most one of the three holds: reportDay clears the other two on an excused day,
            // and absence needs no punches while an incomplete day has an odd number of them.
            const QString state = day.value(u"excused").toBool() ? QStringLiteral("descartado")
                : day.value(u"absent").toBool()                  ? QStringLiteral("falta")
                : day.value(u"incomplete").toBool()              ? QStringLiteral("incompleto")
                                                                 : QString();
            const QList<QByteArray> cells { csvField(name), csvField(day.value(u"date").toString()),
                csvField(times.join(u' ')), QByteArray::number(day.value(u"worked_minutes").toInt()),
                QByteArray::number(day.value(u"expected_minutes").toInt()),
                QByteArray::number(day.value(u"late_minutes").toInt()), csvField(state) };
            csv += cells.join(';') + '\n';
        }
    }
    return csv;
}

} // namespace

void registerTimeClockReportRoutes(DevContext& context)
{
    // The handlers keep this reference and compute the report on each request, so the store must
    // outlive them.
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/time-clock/report"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "users", reportUsers(store, r) } });
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/time-clock/report/export"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return FakeAnswer::text(reportCsv(reportUsers(store, r)), 200, "text/csv");
        });
}

} // namespace oravela::dev
