/*
 * Answers the demo's routes for online booking settings, professionals' work intervals and
 * temporary assignments, reading and writing JSON records in the DemoStore that the context owns.
 * Intervals are tied to a professional by name, so the routes that receive a user id first turn it
 * into a name through memberName. The same intervals supply the professionals in the booking reply
 * and the hours that professionalHoursWarnings checks a booking against. The handlers keep a
 * reference to the store, so it has to outlive them.
 */
#include "demo_clock.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString bookingCollection = QStringLiteral("online_booking_settings");
const QString intervalCollection = QStringLiteral("professional_work_intervals");

// Both the GET and the PUT answer with this, so a save shows what the store now holds, not an echo
// of the body. With no stored record the settings are an empty object, not an error.
QJsonObject bookingReply(const DemoStore& store)
{
    QJsonObject settings = store.find(bookingCollection, QStringLiteral("clinic")).value_or(QJsonObject());
    settings.remove(QStringLiteral("id"));
    QJsonArray categories;
    // With non-negative ids the durations come out as 30, 45 or 60 minutes: id 4 gives 30 + 15 *
    // (4 % 3) = 45. An id that is not a number counts as 0 and gives 30.
    for (const QJsonValue& category : store.all(QStringLiteral("procedure_categories"))) {
        const QJsonObject record = category.toObject();
        // The demo's categories carry no duration: one is made up from the id, so the chips differ.
        categories.append(QJsonObject { { "id", record.value("id") }, { "name", record.value("name") },
            { "duration_minutes", 30 + 15 * (record.value("id").toInt() % 3) } });
    }
    QJsonArray professionals;
    // Names come from the intervals, not from the members, so a professional without any interval
    // is not listed. The contains check keeps one entry per name, in order of first appearance.
    for (const QJsonValue& interval : store.all(intervalCollection)) {
        const QJsonValue name = interval.toObject().value("professional_name");
        if (name.isString() && !professionals.contains(name))
            professionals.append(name);
    }
    return QJsonObject { { "settings", settings }, { "categories", categories }, { "professionals", professionals },
        { "url", "https://agendar.oravela.dev/clinica-demo" },
        { "embed", "<script src=\"https://agendar.oravela.dev/botao.js\" data-clinica=\"clinica-demo\"></script>" } };
}

// The member's name: the intervals of a user are those of the name the agenda shows.
std::optional<QString> memberName(const DemoStore& store, const QString& userId)
{
    // The first member with the id wins. A member whose name is missing gives an empty string, not
    // nullopt, so callers treat it as found.
    for (const QJsonValue& member : store.all(QStringLiteral("members"))) {
        const QJsonObject record = member.toObject();
        if (DemoStore::idText(record.value("user_id")) == userId)
            return record.value("name").toString();
    }
    return std::nullopt;
}

void registerOnlineBooking(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/online-booking-settings",
        [&store](const RecordedRequest&, const QJsonObject&) { return FakeAnswer::json(bookingReply(store)); });
    context.onAuthed("PUT", "/v1/online-booking-settings", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        // Only a JSON boolean passes: a missing value or the text "true" is refused before the
        // store is touched.
        if (!body.value("enabled").isBool())
            return DevContext::unprocessable("Informe se o agendamento online está ativo.");
        store.update(bookingCollection, QStringLiteral("clinic"), body);
        return FakeAnswer::json(bookingReply(store));
    });
}

void registerUserWorkIntervals(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/professionals/{user}/work-intervals", [&store](const RecordedRequest& r, const QJsonObject&) {
            // An unknown user gets not found, while a known user without intervals gets an empty
            // list.
            const std::optional<QString> name = memberName(store, r.params.value("user"));
            if (!name)
                return DevContext::notFound();
            QJsonArray intervals;
            for (const QJsonValue& interval : store.all(intervalCollection)) {
                if (interval.toObject().value("professional_name").toString() == *name)
                    intervals.append(interval);
            }
            return FakeAnswer::json(QJsonObject { { "intervals", intervals } });
        });
    context.onAuthed(
        "POST", "/v1/professionals/{user}/work-intervals", [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QString> name = memberName(store, r.params.value("user"));
            if (!name)
                return DevContext::notFound();
            QJsonObject interval = r.json().toObject();
            // Replaces a name sent in the body, so the user in the path decides whose interval
            // this is.
            interval.insert("professional_name", *name);
            // A missing or non-boolean flag becomes true; an explicit false is kept, and the hours
            // check then skips the interval.
            if (!interval.value(u"is_available").isBool())
                interval.insert("is_available", true);
            return FakeAnswer::json(QJsonObject { { "interval", store.create(intervalCollection, interval) } }, 201);
        });
    context.onAuthed(
        "POST", "/v1/agenda/professional-work-intervals", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject interval = r.json().toObject();
            // Here the name comes from the body and is not looked up among the members. It is
            // trimmed only for this test and stored as sent.
            if (interval.value("professional_name").toString().trimmed().isEmpty())
                return DevContext::unprocessable("Informe o profissional.");
            return FakeAnswer::json(QJsonObject { { "interval", store.create(intervalCollection, interval) } }, 201);
        });
    context.onAuthed(
        "DELETE", "/v1/professionals/work-intervals/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!store.remove(intervalCollection, r.params.value("id")))
                return DevContext::notFound();
            return FakeAnswer::empty(204);
        });
}

void registerTemporaryAssignments(DevContext& context)
{
    DemoStore& store = context.store();
    // Captured by value below, because this local is gone by the time a handler runs.
    const QString collection = QStringLiteral("temporary_assignments");
    context.onAuthed(
        "GET", "/v1/agenda/temporary-assignments", [&store, collection](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "assignments", store.all(collection) } });
        });
    context.onAuthed(
        "POST", "/v1/agenda/temporary-assignments", [&store, collection](const RecordedRequest& r, const QJsonObject&) {
            QJsonObject body = r.json().toObject();
            // Going through QVariant accepts an id sent as a number or as text: 7 and "7" both
            // become "7".
            const auto original = memberName(store, body.value("original_user_id").toVariant().toString());
            const auto substitute = memberName(store, body.value("substitute_user_id").toVariant().toString());
            const QDate start = QDate::fromString(body.value("start_date").toString(), Qt::ISODate);
            const QDate end = QDate::fromString(body.value("end_date").toString(), Qt::ISODate);
            if (!original || !substitute)
                return DevContext::unprocessable("Profissional não encontrado.");
            // A missing or unreadable date parses as invalid and is refused here. Equal dates
            // pass, so a one-day period is allowed.
            if (!start.isValid() || !end.isValid() || end < start)
                return DevContext::unprocessable("Período inválido.");
            // The names are stored with the assignment, so the GET can return the records as they
            // are, without a member lookup.
            body.insert("original_user_name", *original);
            body.insert("substitute_user_name", *substitute);
            return FakeAnswer::json(QJsonObject { { "assignment", store.create(collection, body) } }, 201);
        });
    context.onAuthed("DELETE", "/v1/agenda/temporary-assignments/{id}",
        [&store, collection](const RecordedRequest& r, const QJsonObject&) {
            return store.remove(collection, r.params.value("id")) ? FakeAnswer::empty(204) : DevContext::notFound();
        });
}

} // namespace

// Gives at most one warning. The array is empty when the booking fits an available interval, and
// also when there is nothing to judge by: unknown professional, unreadable times or no available
// hours on record.
QJsonArray professionalHoursWarnings(const DemoStore& store, const QJsonObject& booking)
{
    const std::optional<QString> name = memberName(store, booking.value("professional_user_id").toVariant().toString());
    const QDateTime start = QDateTime::fromString(booking.value("starts_at").toString(), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(booking.value("ends_at").toString(), Qt::ISODate);
    if (!name || !start.isValid() || !end.isValid())
        return {};
    // After the shift, date() and time() read as the clinic's wall clock, whatever zone the text
    // carried. The value is still marked as UTC, so it serves only for these comparisons and must
    // not be converted again.
    const QDateTime from = start.toUTC().addSecs(DemoClock::clinicOffsetSeconds);
    const QDateTime to = end.toUTC().addSecs(DemoClock::clinicOffsetSeconds);
    bool hasHours = false;
    for (const QJsonValue& item : store.all(intervalCollection)) {
        const QJsonObject interval = item.toObject();
        // Only an explicit false skips the interval; a record without the flag counts as
        // available.
        if (interval.value("professional_name").toString() != *name || interval.value("is_available") == false)
            continue;
        // Set before the day and time are compared, so someone who works only on Mondays gets a
        // warning for a Tuesday booking.
        hasHours = true;
        // Keeps hours and minutes only, so "08:30:00" and "08:30" read the same.
        const QTime open = QTime::fromString(interval.value("start_time").toString().left(5), "HH:mm");
        const QTime close = QTime::fromString(interval.value("end_time").toString().left(5), "HH:mm");
        // Qt numbers Monday 1 to Sunday 7; the remainder turns Sunday into 0, the numbering the
        // intervals are matched on. The whole booking must fit one interval, limits included: with
        // 08:00-12:00 and 13:00-18:00, a booking of 11:00-12:00 fits but 11:30-13:30 does not. One
        // that crosses midnight never fits.
        if (interval.value("day_of_week").toInt() == from.date().dayOfWeek() % 7 && from.date() == to.date()
            && open <= from.time() && to.time() <= close)
            return {};
    }
    if (!hasHours)
        return {};
    const QString message = *name + QStringLiteral(" não atende neste horário.");
    return QJsonArray { QJsonObject { { "type", "professional_outside_hours" }, { "message", message } } };
}

void registerAgendaSettingsRoutes(DevContext& context)
{
    // The agenda area (its records included) was loaded by registerAgendaRoutes.
    registerOnlineBooking(context);
    registerUserWorkIntervals(context);
    registerTemporaryAssignments(context);
}

} // namespace oravela::dev
