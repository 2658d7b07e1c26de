// The time clock: the signed-in member's state and punches, the period report computed from the punches
// (with its CSV), manual entries, excused days and the import of a clock file.

#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QTime>

#include <cmath>

namespace oravela::dev {

namespace {

const QString punchesKey = QStringLiteral("time_clock_entries");
const QString excusesKey = QStringLiteral("time_clock_day_excuses");

QString clockRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QJsonArray punchesOf(const DemoStore& store, const QString& userId, const QString& from, const QString& to)
{
    QJsonArray kept;
    for (const QJsonValue& value : store.all(punchesKey)) {
        const QJsonObject punch = value.toObject();
        const QString day = punch.value(u"day").toString();
        if ((userId.isEmpty() || DemoStore::idText(punch.value(u"user_id")) == userId)
            && (from.isEmpty() || day >= from) && (to.isEmpty() || day <= to))
            kept.append(punch);
    }
    return kept;
}

// Worked minutes of one member's punches: from each "in"/"lunch_in" to the next "lunch_out"/"out".
int workedMinutes(const QJsonArray& punches)
{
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

QJsonArray clockReport(const DemoStore& store, const RecordedRequest& request)
{
    const QString from = request.queryValue(QStringLiteral("from"));
    const QString to = request.queryValue(QStringLiteral("to"));
    QJsonArray rows;
    for (const QJsonValue& member : store.all(QStringLiteral("time_clock_settings"))) {
        const QString userId = DemoStore::idText(member.toObject().value(u"user_id"));
        const QJsonArray punches = punchesOf(store, userId, from, to);
        rows.append(QJsonObject { { "user_id", member.toObject().value(u"user_id") },
            { "name", member.toObject().value(u"name") }, { "worked_minutes", workedMinutes(punches) },
            { "punches", punches } });
    }
    return rows;
}

FakeAnswer punch(DemoStore& store, const RecordedRequest& request, const QJsonObject& user)
{
    const QJsonObject body = request.json().toObject();
    const QString userId = DemoStore::idText(user.value(u"id"));
    const QJsonArray today = punchesOf(store, userId, store.clock().todayText(), store.clock().todayText());
    const bool lunch = body.value(u"kind").toString() == u"lunch";
    const QString last = today.isEmpty() ? QString() : today.last().toObject().value(u"type").toString();
    const QString type = lunch ? (last == u"lunch_out" ? QStringLiteral("lunch_in") : QStringLiteral("lunch_out"))
                               : (last.isEmpty() || last == u"out" ? QStringLiteral("in") : QStringLiteral("out"));
    const QJsonObject created = store.create(punchesKey,
        { { "user_id", user.value(u"id") }, { "day", store.clock().todayText() },
            { "time", store.clock().clinicNow().toString(QStringLiteral("HH:mm")) }, { "type", type },
            { "source", QStringLiteral("app") }, { "manual", false },
            { "selfie_stored_file_id", body.value(u"selfie_stored_file_id") } });
    return FakeAnswer::json(QJsonObject { { "entry", created } });
}

void registerClockPunchRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/time-clock/");
    context.onAuthed("GET", base + "status", [&store](const RecordedRequest&, const QJsonObject& user) {
        const QJsonArray today = punchesOf(
            store, DemoStore::idText(user.value(u"id")), store.clock().todayText(), store.clock().todayText());
        const QString last = today.isEmpty() ? QString() : today.last().toObject().value(u"type").toString();
        return FakeAnswer::json(QJsonObject { { "enabled", true }, { "today", today },
            { "clocked_in", !last.isEmpty() && last != u"out" }, { "last_type", last }, { "face_enrolled", false } });
    });
    context.onAuthed("POST", base + "punch",
        [&store](const RecordedRequest& r, const QJsonObject& user) { return punch(store, r, user); });
    context.onAuthed("POST", base + "check-location", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        if (body.value(u"geo_latitude").isNull() || body.value(u"geo_longitude").isNull())
            return FakeAnswer::json(
                QJsonObject { { "allowed", false }, { "reason", QStringLiteral("Sem localização.") } });
        for (const QJsonValue& place : store.all(QStringLiteral("time_clock_places"))) {
            // About 111 km per degree: close enough for a radius of a few hundred metres.
            const double dLat
                = (body.value(u"geo_latitude").toDouble() - place.toObject().value(u"latitude").toDouble()) * 111000;
            const double dLon
                = (body.value(u"geo_longitude").toDouble() - place.toObject().value(u"longitude").toDouble()) * 111000;
            if (std::hypot(dLat, dLon) <= place.toObject().value(u"radius_m").toDouble())
                return FakeAnswer::json(QJsonObject { { "allowed", true }, { "place", place } });
        }
        return FakeAnswer::json(
            QJsonObject { { "allowed", false }, { "reason", QStringLiteral("Fora do local permitido.") } });
    });
    context.onAuthed("POST", base + "face-enrollment", [](const RecordedRequest& r, const QJsonObject&) {
        return r.json().toObject().value(u"consent").toBool()
            ? FakeAnswer::empty()
            : DevContext::unprocessable(QStringLiteral("Consentimento obrigatório."));
    });
}

void registerClockReportRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/time-clock/");
    context.onAuthed("GET", base + "report", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "members", clockReport(store, r) }, { "excuses", store.all(excusesKey) } });
    });
    context.onAuthed("GET", base + "report/export", [&store](const RecordedRequest& r, const QJsonObject&) {
        return csvAnswer(clockReport(store, r), { "user_id", "name", "worked_minutes" });
    });
    context.onAuthed("GET", base + "summary", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonArray punches = punchesOf(store, r.queryValue(QStringLiteral("user_id")),
            r.queryValue(QStringLiteral("from")), r.queryValue(QStringLiteral("to")));
        return FakeAnswer::json(
            QJsonObject { { "worked_minutes", workedMinutes(punches) }, { "punches", punches.size() } });
    });
}

void registerClockEntryRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString entries = QStringLiteral("/v1/time-clock/entries");
    const auto manual = [](const QJsonObject& body) {
        const QDateTime at = QDateTime::fromString(body.value(u"punched_at").toString(), Qt::ISODate);
        return QJsonObject { { "day", at.date().toString(Qt::ISODate) },
            { "time", at.time().toString(QStringLiteral("HH:mm")) }, { "type", body.value(u"type") },
            { "note", body.value(u"note") }, { "manual", true } };
    };
    context.onAuthed("POST", entries, [&store, manual](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject entry = manual(r.json().toObject());
        entry.insert("user_id", r.json().toObject().value(u"user_id"));
        return FakeAnswer::json(QJsonObject { { "entry", store.create(punchesKey, entry) } }, 201);
    });
    context.onAuthed("PUT", entries + "/{id}", [&store, manual](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.update(punchesKey, clockRouteId(r), manual(r.json().toObject()));
        return entry ? FakeAnswer::json(QJsonObject { { "entry", *entry } }) : DevContext::notFound();
    });
    context.onAuthed("DELETE", entries + "/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        if (r.json().toObject().value(u"reason").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o motivo."));
        return store.remove(punchesKey, clockRouteId(r)) ? FakeAnswer::empty() : DevContext::notFound();
    });
    const QString excuses = QStringLiteral("/v1/time-clock/day-excuses");
    context.onAuthed("POST", excuses, [&store](const RecordedRequest& r, const QJsonObject&) {
        store.create(excusesKey, r.json().toObject());
        return FakeAnswer::empty(201);
    });
    context.onAuthed("DELETE", excuses, [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        for (const QJsonValue& excuse : store.all(excusesKey)) {
            const QJsonObject record = excuse.toObject();
            if (DemoStore::idText(record.value(u"user_id")) == DemoStore::idText(body.value(u"user_id"))
                && record.value(u"date") == body.value(u"date"))
                store.remove(excusesKey, DemoStore::idText(record.value(u"id")));
        }
        return FakeAnswer::empty();
    });
    context.onAuthed(
        "POST", QStringLiteral("/v1/time-clock/import-afd"), [](const RecordedRequest& r, const QJsonObject&) {
            const bool hasFile = !r.parts.isEmpty() && !r.parts.first().body.isEmpty();
            if (!hasFile)
                return DevContext::unprocessable(QStringLiteral("Envie o arquivo do relógio."));
            return FakeAnswer::json(QJsonObject { { "imported", r.parts.first().body.count('\n') }, { "skipped", 0 } });
        });
}

} // namespace

void registerTimeClockRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("time_clock"));
    registerClockPunchRoutes(context);
    registerClockReportRoutes(context);
    registerClockEntryRoutes(context);
}

} // namespace oravela::dev
