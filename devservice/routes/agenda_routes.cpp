/*
 * Serves the demo clinic's appointments, time blocks and availability checks from one shared
 * store. Appointments without a status get one from the clock while the routes are registered, and
 * later requests work on those stored records. Answers join the patient's current data into a copy
 * through withPatient, so a name changed in the patients area shows on the next read. The conflict
 * checks share overlappingAppointments, which leaves out cancelled and missed visits. Series of
 * blocks stay stored as one record and are expanded into days only when a period is listed.
 */
#include "dev_context.h"
#include "financial_entries.h"
#include "routes/agenda_kiosk_routes.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QList>

#include <algorithm>
#include <functional>
#include <optional>

namespace oravela::dev {

namespace {

// The name points at a string literal, so entries can be copied without owning the text.
struct Professional
{
    int userId;
    const char* name;
};

// Besides the name, a booking takes its color from here; fillReferences copies both into the
// record.
struct Procedure
{
    int id;
    const char* name;
    int minutes;
    const char* color;
};

// The names the ids of a new appointment stand for, as the clinic settings hold them.
const QList<Professional>& professionals()
{
    // Built once and kept for the whole run, which is what lets professionalById hand out a
    // pointer into it.
    static const QList<Professional> list {
        { 1, "Dra. Ana Souza" },
        { 2, "Dr. Bruno Lima" },
        { 3, "Dra. Carla Mendes" },
        { 4, "Dr. Diego Rocha" },
    };
    return list;
}

const QList<Procedure>& procedures()
{
    // The ids have a gap (110 is followed by 112), so a procedure has to be found by its id and
    // not by its position.
    static const QList<Procedure> list {
        { 101, "Consulta de avaliação", 30, "#0F766E" },
        { 102, "Limpeza (profilaxia)", 45, "#14B8A6" },
        { 103, "Restauração em resina", 60, "#0EA5E9" },
        { 104, "Tratamento de canal", 90, "#6366F1" },
        { 105, "Extração simples", 45, "#64748B" },
        { 106, "Clareamento dental", 60, "#F59E0B" },
        { 107, "Manutenção de aparelho", 30, "#8B5CF6" },
        { 108, "Instalação de aparelho fixo", 90, "#A855F7" },
        { 109, "Toxina botulínica (terço superior)", 40, "#EC4899" },
        { 110, "Preenchimento labial", 60, "#F43F5E" },
        { 112, "Limpeza de pele", 60, "#84CC16" },
    };
    return list;
}

const QStringList& roomNames()
{
    // The order matters: a room's id is its position counted from 1, so inserting a name in the
    // middle changes what the ids after it mean.
    static const QStringList names { "Consultório 1", "Consultório 2", "Sala de estética" };
    return names;
}

// The pointer leads into the static list, so it stays valid and must not be deleted. An unknown id
// gives null, which the caller has to test.
const Procedure* procedureById(int id)
{
    const auto& list = procedures();
    const auto it = std::find_if(list.begin(), list.end(), [id](const Procedure& p) { return p.id == id; });
    return it == list.end() ? nullptr : &*it;
}

const Professional* professionalById(int userId)
{
    const auto& list = professionals();
    const auto it
        = std::find_if(list.begin(), list.end(), [userId](const Professional& p) { return p.userId == userId; });
    return it == list.end() ? nullptr : &*it;
}

// Writes the instant with the clinic's offset. The moment stays the same; only the local time and
// offset in the text change.
QString isoText(const QDateTime& instant)
{
    return instant.toOffsetFromUtc(DemoClock::clinicOffsetSeconds).toString(Qt::ISODate);
}

// The clinic date of an ISO instant; invalid when it does not parse.
QDate clinicDate(const QJsonValue& instant)
{
    const QDateTime parsed = QDateTime::fromString(instant.toString(), Qt::ISODate);
    return parsed.isValid() ? parsed.toOffsetFromUtc(DemoClock::clinicOffsetSeconds).date() : QDate();
}

// The same index gives the same status on each run. Six ids in a row yield four completed visits,
// one missed and one cancelled.
QString pastStatus(int index)
{
    static const QStringList cycle { "completed", "completed", "completed", "no_show", "completed", "cancelled" };
    return cycle.at(index % cycle.size());
}

// Six ids in a row yield three scheduled, two confirmed and one cancelled, so the demo also has
// cancelled visits ahead.
QString futureStatus(int index)
{
    static const QStringList cycle { "scheduled", "confirmed", "scheduled", "confirmed", "scheduled", "cancelled" };
    return cycle.at(index % cycle.size());
}

// Statuses follow the clock: what ended is completed (or missed), what runs now is in progress, the
// patients of the next 45 minutes wait at the reception, the rest is booked.
QString demoStatus(const QDateTime& start, const QDateTime& end, const QDateTime& now, int index)
{
    // The order of the tests matters, as each relies on the ones before having failed. At 10:00, a
    // visit that ended at 10:00 is past, one that starts at 10:00 is in progress, one at 10:45 is
    // waiting and one at 10:46 takes its status from the cycle.
    if (end <= now)
        return pastStatus(index);
    if (start <= now)
        return QStringLiteral("in_progress");
    if (now.secsTo(start) <= 45 * 60)
        return QStringLiteral("waiting");
    return futureStatus(index);
}

// Ids arrive as numbers or texts.
int idOf(const QJsonValue& value) { return value.toVariant().toInt(); }

// Names of the professional, room and procedure the record points at.
void fillReferences(QJsonObject& appointment)
{
    // An unknown or absent id leaves the fields as they are. This matters for updates, where the
    // payload may hold only the changed fields: an absent id reads as 0, which matches no entry.
    if (const Professional* professional = professionalById(idOf(appointment.value("professional_user_id"))))
        appointment.insert("professional_name", professional->name);
    // Room 2 is the second name, hence the minus one. The lower bound turns away the 0 that a
    // missing or unreadable id produces.
    const qsizetype roomId = idOf(appointment.value("room_id"));
    if (roomId >= 1 && roomId <= roomNames().size())
        appointment.insert("room", roomNames().at(roomId - 1));
    if (const Procedure* procedure = procedureById(idOf(appointment.value("procedure_id")))) {
        appointment.insert("service", procedure->name);
        appointment.insert("color", procedure->color);
    }
}

// The Sunday that starts the agenda's week of `date`.
QDate weekStart(const QDate& date) { return date.addDays(-(date.dayOfWeek() % 7)); }

// The demo week's records carry no status: it follows the clock, like the waiting room's start.
QJsonArray withClockStatuses(const QJsonArray& records, const QDateTime& now)
{
    QJsonArray updated;
    for (const QJsonValue& item : records) {
        QJsonObject appointment = item.toObject();
        const QDateTime start = QDateTime::fromString(appointment.value("starts_at").toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(appointment.value("ends_at").toString(), Qt::ISODate);
        // A status already in the record wins over the clock, and a record whose times do not
        // parse passes through without one.
        if (!appointment.contains("status") && start.isValid() && end.isValid()) {
            // An executed visit is done, whatever the hour: a booked one with an execution says two things.
            const QString status = appointment.value("has_execution").toBool()
                ? QStringLiteral("completed")
                : demoStatus(start, end, now, idOf(appointment.value("id")));
            appointment.insert("status", status);
            // A waiting visit that got here has not started yet, so the earlier of the two times
            // is now, and the wait began ten minutes ago.
            if (status == u"waiting")
                appointment.insert("waiting_started_at", isoText(std::min(now, start).addSecs(-600)));
        }
        updated.append(appointment);
    }
    return updated;
}

// "today" or "week" when the birthday falls on the clinic's day or in its Sunday-to-Saturday week; else nothing.
QString birthdayMark(const QDate& birth, const QDate& today)
{
    if (!birth.isValid())
        return {};
    for (int offset = 0; offset < 7; ++offset) {
        const QDate day = weekStart(today).addDays(offset);
        // Only month and day are compared, within dates taken from the real week. A week that
        // crosses New Year therefore works: seen from 30 December, a birthday on 2 January can
        // still be marked "week".
        if (day.month() == birth.month() && day.day() == birth.day())
            return day == today ? QStringLiteral("today") : QStringLiteral("week");
    }
    return {};
}

// The patient's plan sessions in their final stretch that fall on the appointment's day.
QJsonArray sameDayFinalStretch(const DemoStore& store, const QString& patientId, const QDateTime& start)
{
    QJsonArray rows;
    if (!start.isValid())
        return rows;
    for (const QJsonValue& item : store.all("plan_final_stretch")) {
        const QJsonObject row = item.toObject();
        // Each session is moved to the appointment's own offset before the dates are compared, so
        // a session stored in UTC is not put on the wrong day near midnight.
        const QDateTime at = QDateTime::fromString(row.value(u"starts_at").toString(), Qt::ISODate);
        if (DemoStore::idText(row.value(u"patient_id")) == patientId && at.isValid()
            && at.toOffsetFromUtc(start.offsetFromUtc()).date() == start.date())
            rows.append(row);
    }
    return rows;
}

// The patient's own data as the patients area holds it (names may change there).
QJsonObject withPatient(const DemoStore& store, QJsonObject appointment)
{
    // The id passes through a number, so 7 and "7" find the same patient; a missing or unreadable
    // id is looked up as "0".
    const QString patientId = QString::number(idOf(appointment.value("patient_id")));
    const auto patient = store.find("patients", patientId);
    // Without a patient record the appointment is still answered, under a label such as "Paciente
    // 7" and without the birthday, overdue and plan fields.
    if (!patient) {
        appointment.insert("patient_name", QStringLiteral("Paciente %1").arg(patientId));
        return appointment;
    }
    const QString name = patient->value("name").toString(patient->value("full_name").toString());
    appointment.insert("patient_name", name);
    appointment.insert("patient", QJsonObject { { "id", patient->value("id") }, { "full_name", name } });
    // A phone field is copied only when the patient has it, so its absence stays visible to the
    // reader of the answer.
    for (const char* key : { "phone", "whatsapp" }) {
        if (patient->contains(key))
            appointment.insert(QStringLiteral("patient_") + key, patient->value(key));
    }
    // The store's clock supplies today, so the mark follows the same clock as the demo statuses.
    const QString birthday
        = birthdayMark(QDate::fromString(patient->value("birth_date").toString(), Qt::ISODate), store.clock().today());
    if (!birthday.isEmpty())
        appointment.insert("patient_birthday", birthday);
    // What reception should notice when the patient arrives.
    appointment.insert("patient_has_overdue", demoPatientOverdueCents(store, patientId) > 0);
    // This needs the appointment's start. When that does not parse the list is empty, and the
    // field is left out.
    const QJsonArray stretch = sameDayFinalStretch(
        store, patientId, QDateTime::fromString(appointment.value("starts_at").toString(), Qt::ISODate));
    if (!stretch.isEmpty())
        appointment.insert("plan_final_stretch", stretch);
    return appointment;
}

// The dates a view shows: the day, its Sunday-to-Saturday week, or its month.
std::pair<QDate, QDate> viewRange(const QDate& date, const QString& view)
{
    // For Wednesday 8 May 2024 this is Sunday the 5th to Saturday the 11th.
    if (view == u"week")
        return { weekStart(date), weekStart(date).addDays(6) };
    if (view == u"month") {
        // Going to the next month's first day and back one finds the month's length: February 2024
        // ends on the 29th.
        const QDate first(date.year(), date.month(), 1);
        return { first, first.addMonths(1).addDays(-1) };
    }
    // A missing or unknown view falls back to the single day.
    return { date, date };
}

// The range of a list request: from/to when given, else the view around `date`, else everything.
std::pair<QDate, QDate> requestedRange(const RecordedRequest& request)
{
    const QDate from = QDate::fromString(request.queryValue("from"), Qt::ISODate);
    // A valid "from" takes precedence over "date" and "view". Without a valid "to" the period
    // stays open up to the last date used here.
    if (from.isValid()) {
        const QDate to = QDate::fromString(request.queryValue("to"), Qt::ISODate);
        return { from, to.isValid() ? to : QDate(9999, 12, 31) };
    }
    const QDate date = QDate::fromString(request.queryValue("date"), Qt::ISODate);
    if (date.isValid())
        return viewRange(date, request.queryValue("view"));
    // With neither date the limits are wide enough to let the stored appointments through, though
    // inRange still drops those whose start does not parse.
    return { QDate(1, 1, 1), QDate(9999, 12, 31) };
}

// The list filters of one request, read once rather than once per appointment.
struct AppointmentListFilters
{
    // The text filters are trimmed here, so a value of blanks alone counts as no filter.
    explicit AppointmentListFilters(const RecordedRequest& request)
        : range(requestedRange(request))
        , statuses(statusesOf(request))
        , professional(request.queryValue("professional_name").trimmed())
        , room(request.queryValue("room").trimmed())
        , search(request.queryValue("q").trimmed())
    {
    }

    static std::optional<QStringList> statusesOf(const RecordedRequest& request)
    {
        // "scheduled,waiting" becomes two accepted statuses. An empty value must not be split:
        // that would give a list with one empty text, and only records without a status would
        // match it.
        const QString status = request.queryValue("status");
        return status.isEmpty() ? std::nullopt : std::optional(status.split(u','));
    }

    // Decided on the stored record, before its patient is joined.
    bool inRange(const QJsonObject& appointment) const
    {
        // Both ends of the range count. An unreadable start is rejected explicitly, since a null
        // date has no day to compare.
        const QDate day = clinicDate(appointment.value("starts_at"));
        return day.isValid() && day >= range.first && day <= range.second;
    }

    // Expects the record after withPatient, because the search looks into "patient_name".
    bool matches(const QJsonObject& appointment) const
    {
        // Status, professional and room must be equal to the filter, case included.
        if (statuses && !statuses->contains(appointment.value("status").toString()))
            return false;
        if (!professional.isEmpty() && appointment.value("professional_name").toString() != professional)
            return false;
        if (!room.isEmpty() && appointment.value("room").toString() != room)
            return false;
        // The search accepts part of the patient's name or of the procedure, in any case: "ana"
        // finds "Mariana".
        return search.isEmpty() || appointment.value("patient_name").toString().contains(search, Qt::CaseInsensitive)
            || appointment.value("service").toString().contains(search, Qt::CaseInsensitive);
    }

    // First and last day, both included.
    std::pair<QDate, QDate> range;
    std::optional<QStringList> statuses; // none: any status
    QString professional;
    QString room;
    QString search;
};

// Orders by the text of "starts_at"; records with the same text keep the order they came in.
QJsonArray sortedByStart(const QJsonArray& records)
{
    QList<QJsonValue> list(records.begin(), records.end());
    std::stable_sort(list.begin(), list.end(), [](const QJsonValue& a, const QJsonValue& b) {
        return a.toObject().value("starts_at").toString() < b.toObject().value("starts_at").toString();
    });
    QJsonArray sorted;
    for (const QJsonValue& value : list)
        sorted.append(value);
    return sorted;
}

bool overlaps(const QJsonObject& a, const QDateTime& start, const QDateTime& end)
{
    const QDateTime otherStart = QDateTime::fromString(a.value("starts_at").toString(), Qt::ISODate);
    const QDateTime otherEnd = QDateTime::fromString(a.value("ends_at").toString(), Qt::ISODate);
    // Touching slots do not overlap: 09:00 to 09:30 and 09:30 to 10:00 can both be booked. A
    // record with an unreadable time overlaps nothing.
    return otherStart.isValid() && otherEnd.isValid() && otherStart < end && start < otherEnd;
}

// The live appointments (not cancelled or missed) of the slot that `concerns` picks, with their patient.
QJsonArray overlappingAppointments(const DemoStore& store, const QDateTime& start, const QDateTime& end,
    const QString& ignoredId, const std::function<bool(const QJsonObject&)>& concerns)
{
    QJsonArray found;
    // Without a readable slot there is nothing to compare, so the answer is empty; a caller that
    // wants an error has to check the times first.
    if (!start.isValid() || !end.isValid())
        return found;
    for (const QJsonValue& item : store.all("appointments")) {
        const QJsonObject appointment = withPatient(store, item.toObject());
        // Cancelled and missed visits free their slot. The ignored id keeps an appointment being
        // edited from conflicting with itself.
        const QString status = appointment.value("status").toString();
        if (status == u"cancelled" || status == u"no_show"
            || appointment.value("id").toVariant().toString() == ignoredId)
            continue;
        // The cheap test of professional or room goes first and spares the date parsing in
        // overlaps for other records.
        if (concerns(appointment) && overlaps(appointment, start, end))
            found.append(appointment);
    }
    return found;
}

// What the form's payload must hold before anything is stored; none when it is complete.
std::optional<QString> appointmentPayloadProblem(const QJsonObject& record)
{
    // The checks run in order and the first problem found is the one reported.
    const QDateTime start = QDateTime::fromString(record.value("starts_at").toString(), Qt::ISODate);
    const QDateTime end = QDateTime::fromString(record.value("ends_at").toString(), Qt::ISODate);
    if (record.value("patient_id").isNull() || record.value("patient_id").isUndefined() || !start.isValid()
        || !end.isValid())
        return QStringLiteral("Informe o paciente, o início e o fim do agendamento.");
    // Only an end before the start is refused here; an equal start and end passes.
    if (end < start)
        return QStringLiteral("O fim do agendamento vem antes do início.");
    if (record.contains("occurrences")) {
        const QJsonArray occurrences = record.value("occurrences").toArray();
        // A series has to carry exactly as many dates as it announces: a count of 4 with 3 dates
        // is refused, and so is an empty list.
        if (occurrences.isEmpty() || occurrences.size() != record.value("recurrence_count").toInt())
            return QStringLiteral("As repetições não batem com a quantidade pedida.");
        for (const QJsonValue& item : occurrences)
            if (!QDateTime::fromString(item.toString(), Qt::ISODate).isValid())
                return QStringLiteral("Data de repetição inválida.");
    }
    // Ignoring conflicts needs at least one confirmed warning in the payload.
    if (record.value("ignore_conflicts").toBool() && record.value("confirmed_warnings").toArray().isEmpty())
        return QStringLiteral("Conflitos ignorados sem aviso confirmado.");
    return std::nullopt;
}

// One stored appointment per occurrence of a series, each keeping the booking's length.
QList<QJsonObject> occurrenceRecords(const QJsonObject& record)
{
    const QJsonArray occurrences = record.value("occurrences").toArray();
    // A plain booking comes back as a list of one, so the caller can treat both cases alike and
    // the list is not empty.
    if (occurrences.isEmpty())
        return { record };
    const QDateTime start = QDateTime::fromString(record.value("starts_at").toString(), Qt::ISODate);
    // The length is measured once on the original booking: one from 09:00 to 09:45 gives 2700
    // seconds, which is added to each occurrence's start.
    const qint64 length = start.secsTo(QDateTime::fromString(record.value("ends_at").toString(), Qt::ISODate));
    QList<QJsonObject> records;
    for (const QJsonValue& item : occurrences) {
        const QDateTime at = QDateTime::fromString(item.toString(), Qt::ISODate);
        QJsonObject occurrence = record;
        // The list of dates describes the whole series, so it is not repeated in the single
        // records.
        occurrence.remove("occurrences");
        occurrence.insert("starts_at", at.toUTC().toString(Qt::ISODateWithMs));
        occurrence.insert("ends_at", at.addSecs(length).toUTC().toString(Qt::ISODateWithMs));
        records.append(occurrence);
    }
    return records;
}

QString idParam(const RecordedRequest& request, const char* name = "id") { return request.params.value(name); }

FakeAnswer wrapped(const QString& key, const QJsonValue& value, int status = 200)
{
    return FakeAnswer::json(QJsonObject { { key, value } }, status);
}

void registerAppointmentRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // Runs once, at registration. The statuses are then stored values that do not move on with the
    // clock, and requests can change them.
    store.replaceAll("appointments", withClockStatuses(store.all("appointments"), store.clock().now()));

    context.onAuthed("GET", "/v1/appointments", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonArray found;
        const AppointmentListFilters filters(r);
        for (const QJsonValue& item : store.all("appointments")) {
            // The date test comes first because withPatient looks up the patient, the overdue
            // amount and the plan sessions, a cost spared for records outside the range.
            if (!filters.inRange(item.toObject()))
                continue;
            const QJsonObject appointment = withPatient(store, item.toObject());
            if (filters.matches(appointment))
                found.append(appointment);
        }
        return wrapped("appointments", sortedByStart(found));
    });
    // The record with who booked it and, apart, the photos of its execution.
    context.onAuthed("GET", "/v1/appointments/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        // A patient's history lists the past visits kept with the record too: each one opens from it.
        auto appointment = store.find("appointments", idParam(r));
        // Tried second, so a record in the live agenda wins when both collections hold the id.
        if (!appointment)
            appointment = store.find("patient_appointments", idParam(r));
        if (!appointment)
            return DevContext::notFound();
        QJsonObject full = withPatient(store, *appointment);
        // Taking the photos removes them from the record, so they are sent once, beside it. A
        // record without photos answers an empty list.
        const QJsonValue photos = full.take("execution_photos");
        return FakeAnswer::json(QJsonObject {
            { "appointment", full }, { "execution_photos", photos.isArray() ? photos : QJsonValue(QJsonArray()) } });
    });
    context.onAuthed("POST", "/v1/appointments", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject record = r.json().toObject();
        // The payload's own id is dropped before anything is stored.
        record.remove("id");
        if (const std::optional<QString> problem = appointmentPayloadProblem(record))
            return DevContext::unprocessable(*problem);
        if (!record.contains("status"))
            record.insert("status", "scheduled");
        // Done before the series is split, so each occurrence inherits the names and the color.
        fillReferences(record);
        QJsonArray created;
        for (const QJsonObject& occurrence : occurrenceRecords(record))
            created.append(withPatient(store, store.create("appointments", occurrence)));
        // The first created record is answered in the same place for single bookings and series;
        // the full list is added only for more than one.
        QJsonObject answer { { "appointment", created.first() } };
        if (created.size() > 1)
            answer.insert("appointments", created);
        return FakeAnswer::json(answer, 201);
    });
    context.onAuthed("PUT", "/v1/appointments/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject changes = r.json().toObject();
        fillReferences(changes);
        // The stored record has to be read before the update: afterwards its old status would be
        // gone, and the move into "waiting" could not be recognised.
        if (const auto before = store.find("appointments", idParam(r)))
            stampArrival(changes, *before, store.clock().nowText());
        const auto record = store.update("appointments", idParam(r), changes);
        return record ? wrapped("appointment", withPatient(store, *record)) : DevContext::notFound();
    });
    context.onAuthed("DELETE", "/v1/appointments/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove("appointments", idParam(r)) ? FakeAnswer::empty(204) : DevContext::notFound();
    });

    // Conflicts: another live appointment of the same professional or room overlapping the slot.
    context.onAuthed(
        "POST", "/v1/appointments/validate-availability", [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject body = r.json().toObject();
            const QDateTime start = QDateTime::fromString(body.value("starts_at").toString(), Qt::ISODate);
            const QDateTime end = QDateTime::fromString(body.value("ends_at").toString(), Qt::ISODate);
            // A slot has to have a length here, so an equal start and end is refused.
            if (!start.isValid() || !end.isValid() || end <= start)
                return DevContext::unprocessable("Horário inválido.");
            // Values are compared as text, so the room ids 2 and "2" match. A key the request
            // leaves out matches nothing.
            const auto sameKey = [&body](const QJsonObject& other, const char* key) {
                return body.contains(key)
                    && other.value(key).toVariant().toString() == body.value(key).toVariant().toString();
            };
            // Sharing either the professional or the room is enough for a conflict.
            const QJsonArray conflicts = overlappingAppointments(store, start, end,
                body.value("ignore_appointment_id").toVariant().toString(), [&sameKey](const QJsonObject& other) {
                    return sameKey(other, "professional_user_id") || sameKey(other, "room_id");
                });
            return FakeAnswer::json(
                QJsonObject { { "conflicts", conflicts }, { "warnings", professionalHoursWarnings(store, body) } });
        });

    // Sent by the confirmation automation while the automations page shows it on; without it the client falls back
    // to a manual WhatsApp message.
    context.onAuthed(
        "POST", "/v1/appointments/{id}/send-confirmation", [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!store.find("appointments", idParam(r)))
                return DevContext::notFound();
            // The automation is checked before the record is changed, so a refused request leaves
            // no "confirmation_sent_at" behind.
            if (!confirmationAutomationOn(store))
                return FakeAnswer::json(QJsonObject { { "status", "no_automation" },
                                            { "message", "Nenhuma automação de confirmação está ativa." } },
                    409);
            store.update(
                "appointments", idParam(r), QJsonObject { { "confirmation_sent_at", store.clock().nowText() } });
            return FakeAnswer::json(
                QJsonObject { { "status", "sent" }, { "message", "Confirmação enviada pelo WhatsApp." } });
        });
    context.onAuthed(
        "GET", "/v1/appointments/{id}/confirmation-link", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto appointment = store.find("appointments", idParam(r));
            if (!appointment)
                return DevContext::notFound();
            // The patient is joined first, since the number and the name in the message come from
            // the fields withPatient adds. The WhatsApp number is preferred, with the phone as
            // fallback.
            const QJsonObject full = withPatient(store, *appointment);
            const QString url = QStringLiteral("https://oravela.dev/confirmar/") + idParam(r);
            return FakeAnswer::json(QJsonObject {
                { "url", url },
                { "whatsapp_number", full.value("patient_whatsapp").toString(full.value("patient_phone").toString()) },
                { "message",
                    QStringLiteral("Olá, %1! Confirme seu horário pelo link: %2")
                        .arg(full.value("patient_name").toString(), url) },
            });
        });
    context.onAuthed("POST", "/v1/appointments/{id}/call", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto appointment = store.find("appointments", idParam(r));
        if (!appointment)
            return DevContext::notFound();
        // panelCallOf reads "patient_name", so the patient must be joined before the call is
        // recorded. Each request adds a new call, which lets a patient be called again.
        const QJsonObject full = withPatient(store, *appointment);
        store.create("patient_calls", panelCallOf(full, store.clock().nowText()));
        return FakeAnswer::json(QJsonObject { { "message", "Paciente chamado no painel." } });
    });
}

// Whether a block series falls on `day`: its weekdays (named "monday"…, or numbered from Sunday = 0 in
// older records), every other week for "biweekly", and the day number or the weekday of the same week
// of the month for "monthly".
bool blockSeriesFallsOn(const QJsonObject& pattern, const QDate& first, const QDate& day)
{
    // Any other pattern type takes in each day of the range.
    if (pattern.value("type").toString() != u"weekdays_in_range")
        return true;
    const QString frequency = pattern.value("frequency").toString();
    if (frequency == u"monthly") {
        // Whole weeks since the month's first day number the weekday: the 9th gives 8 / 7 = 1 and
        // the 16th gives 2, so a series that starts on the second Tuesday falls only on second
        // Tuesdays.
        if (pattern.value("monthly_mode").toString() == u"weekday_of_month")
            return day.dayOfWeek() == first.dayOfWeek() && (day.day() - 1) / 7 == (first.day() - 1) / 7;
        // A series that starts on the 31st has no occurrence in shorter months.
        return day.day() == first.day();
    }
    static const QStringList names { "monday", "tuesday", "wednesday", "thursday", "friday", "saturday", "sunday" };
    const QJsonArray weekdays = pattern.value("weekdays").toArray();
    // Qt numbers Monday 1 to Sunday 7. The remainder turns Sunday into 0 for the numbered form,
    // and minus one gives the position in the names. An empty list accepts each weekday.
    const bool listed = weekdays.isEmpty() || weekdays.contains(day.dayOfWeek() % 7)
        || weekdays.contains(names.at(day.dayOfWeek() - 1));
    if (!listed)
        return false;
    if (frequency != u"biweekly")
        return true;
    // Both dates are moved back to their Monday, so the difference is a whole number of weeks. For
    // a start on Wednesday 3 January 2024, Friday the 12th is 1 week on and left out, while Monday
    // the 15th is 2 weeks on and kept.
    const qint64 weeks = first.addDays(1 - first.dayOfWeek()).daysTo(day.addDays(1 - day.dayOfWeek())) / 7;
    return weeks % 2 == 0;
}

// A series of blocks answers one record per day of its range (its weekdays only, when it names them),
// less the days removed one by one; a single block answers as stored.
QJsonArray blockOccurrences(const QJsonArray& blocks)
{
    QJsonArray occurrences;
    for (const QJsonValue& item : blocks) {
        const QJsonObject block = item.toObject();
        const QJsonObject pattern = block.value("recurrence_pattern").toObject();
        const QDate first = QDate::fromString(pattern.value("start_date").toString(), Qt::ISODate);
        const QDate last = QDate::fromString(pattern.value("end_date").toString(), Qt::ISODate);
        const QDateTime start = QDateTime::fromString(block.value("starts_at").toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(block.value("ends_at").toString(), Qt::ISODate);
        // A series with an unreadable date or time is treated like a single block, so it stays in
        // the list instead of vanishing.
        if (!block.value("is_recurring").toBool() || !first.isValid() || !last.isValid() || !start.isValid()
            || !end.isValid()) {
            occurrences.append(block);
            continue;
        }
        const QJsonArray skipped = block.value("exception_dates").toArray();
        const QDate startDay = clinicDate(block.value("starts_at"));
        for (QDate day = first; day <= last && day.isValid(); day = day.addDays(1)) {
            const QString text = day.toString(Qt::ISODate);
            // The removed days are matched as ISO text, so the stored dates must keep that form.
            if (skipped.contains(text) || !blockSeriesFallsOn(pattern, first, day))
                continue;
            // The copy keeps the block's other fields, so the occurrences share one id;
            // "occurrence_date" is what tells them apart.
            QJsonObject occurrence = block;
            // Start and end move by the same number of days, which keeps the length even for a
            // block that crosses midnight. For a block stored on 3 January, the occurrence of the
            // 10th moves both by 7.
            const qint64 shift = startDay.daysTo(day);
            occurrence.insert("starts_at", isoText(start.addDays(shift)));
            occurrence.insert("ends_at", isoText(end.addDays(shift)));
            occurrence.insert("occurrence_date", text);
            occurrences.append(occurrence);
        }
    }
    return occurrences;
}

void registerAgendaResourceRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/agenda/time-blocks", [&store](const RecordedRequest& r, const QJsonObject&) {
        const bool all = r.queryValue("all") == u"1";
        QJsonArray found;
        // The whole list (a room's or a professional's blocks) names each series once.
        const QJsonArray blocks = all ? store.all("time_blocks") : blockOccurrences(store.all("time_blocks"));
        for (const QJsonValue& item : blocks) {
            const QJsonObject block = item.toObject();
            // The whole list ignores the dates of the request; only the professional and room
            // filters still apply to it.
            const auto [from, to] = all ? std::pair { QDate(1, 1, 1), QDate(9999, 12, 31) } : requestedRange(r);
            const QDate day = clinicDate(block.value("starts_at"));
            const QString professional = r.queryValue("professional_name").trimmed();
            const QString room = r.queryValue("room").trimmed();
            // A block whose start does not parse has a null date, which sorts before the range and
            // is left out, even from the whole list.
            if (day < from || day > to
                || (!professional.isEmpty() && block.value("professional_name").toString() != professional)
                || (!room.isEmpty() && block.value("room").toString() != room)) {
                continue;
            }
            found.append(block);
        }
        return wrapped("time_blocks", found);
    });
    context.onAuthed("POST", "/v1/agenda/time-blocks", [&store](const RecordedRequest& r, const QJsonObject& user) {
        QJsonObject block = r.json().toObject();
        const QDateTime start = QDateTime::fromString(block.value("starts_at").toString(), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(block.value("ends_at").toString(), Qt::ISODate);
        if (!start.isValid() || !end.isValid() || end <= start)
            return DevContext::unprocessable("Horário inválido.");
        // A block of the whole agenda covers everyone; else the professional's or the room's appointments.
        const QString professional = block.value("professional_name").toString();
        const QString room = block.value("room").toString();
        // Passes no id to ignore, as a new block has no appointment of its own to leave out.
        const QJsonArray conflicts
            = overlappingAppointments(store, start, end, {}, [&professional, &room](const QJsonObject& appointment) {
                  if (professional.isEmpty() && room.isEmpty())
                      return true;
                  return (!professional.isEmpty() && appointment.value("professional_name").toString() == professional)
                      || (!room.isEmpty() && appointment.value("room").toString() == room);
              });
        // A dry run answers the conflicts and stores nothing. Taking the flag also removes it from
        // the record, so it is not saved with a real block.
        if (block.take("dry_run").toBool())
            return FakeAnswer::json(QJsonObject { { "conflicts", conflicts } });
        // This flag belongs to the request and not to the block. The author and the time are set
        // here, over whatever the payload held for them.
        block.remove("ignore_conflicts");
        block.insert("created_by_name", user.value("name"));
        block.insert("created_at", store.clock().nowText());
        return wrapped("time_block", store.create("time_blocks", block), 201);
    });
    context.onAuthed("GET", "/v1/agenda/availability", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QDateTime start = QDateTime::fromString(r.queryValue("starts_at"), Qt::ISODate);
        const QDateTime end = QDateTime::fromString(r.queryValue("ends_at"), Qt::ISODate);
        const QString professional = r.queryValue("professional_name");
        const QString room = r.queryValue("room");
        const QString ignored = r.queryValue("ignore_appointment_id");
        // An empty professional or room is skipped rather than compared, since it would otherwise
        // match records that have no value for it.
        const QJsonArray conflicts
            = overlappingAppointments(store, start, end, ignored, [&professional, &room](const QJsonObject& other) {
                  return (!professional.isEmpty() && other.value("professional_name").toString() == professional)
                      || (!room.isEmpty() && other.value("room").toString() == room);
              });
        QJsonArray blockConflicts;
        for (const QJsonValue& item : store.all("time_blocks")) {
            const QJsonObject block = item.toObject();
            if (!professional.isEmpty() && block.value("professional_name").toString() == professional
                && start.isValid() && end.isValid() && overlaps(block, start, end)) {
                blockConflicts.append(block);
            }
        }
        // The slot is available only when both lists are empty; they are sent apart so the client
        // can tell an appointment from a block.
        return FakeAnswer::json(QJsonObject { { "available", conflicts.isEmpty() && blockConflicts.isEmpty() },
            { "conflicts", conflicts }, { "block_conflicts", blockConflicts } });
    });
}

} // namespace

void registerAgendaRoutes(DevContext& context)
{
    // The area is loaded first because registerAppointmentRoutes reads and rewrites the stored
    // appointments while it registers; records that arrived later would miss their clock status.
    context.loadArea(QStringLiteral("agenda"));
    registerAppointmentRoutes(context);
    registerAgendaResourceRoutes(context);
    registerAgendaPageRoutes(context);
    registerAgendaReportRoutes(context);
}

} // namespace oravela::dev
