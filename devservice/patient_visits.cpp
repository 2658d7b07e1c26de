/*
 * Reads the agenda and the past appointments as one set, both to list a patient's history and to
 * find each patient's last visit. lastVisits() builds a map that withLastVisit() then looks
 * patients up in. addRecordedLastVisits() adds to the past appointments, so it has to run before
 * the others for its rows to show.
 */
#include "patient_visits.h"

#include <QList>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString agendaKey = QStringLiteral("appointments");
const QString pastKey = QStringLiteral("patient_appointments");

QString patientOf(const QJsonObject& appointment) { return DemoStore::idText(appointment.value(u"patient_id")); }

QDateTime startOf(const QJsonObject& appointment)
{
    return QDateTime::fromString(appointment.value(u"starts_at").toString(), Qt::ISODate);
}

// A start that is no ISO date parses to an invalid time and counts as not having taken place.
bool tookPlace(const QJsonObject& appointment, const QDateTime& now)
{
    const QString status = appointment.value(u"status").toString();
    const QDateTime start = startOf(appointment);
    return start.isValid() && start <= now && status != u"cancelled" && status != u"no_show";
}

template <typename Visit> void forEachAppointment(const DemoStore& store, const Visit& visit)
{
    for (const QString& collection : { agendaKey, pastKey }) {
        for (const QJsonValue& value : store.all(collection))
            visit(value.toObject());
    }
}

} // namespace

QJsonArray patientAppointments(const DemoStore& store, const QString& patientId)
{
    QList<QJsonObject> rows;
    forEachAppointment(store, [&rows, &patientId](const QJsonObject& appointment) {
        if (patientOf(appointment) == patientId)
            rows.append(appointment);
    });
    // The sort is stable, so appointments with equal starts keep the order read, the agenda's
    // first. Invalid times compare as earliest and end up last.
    std::stable_sort(
        rows.begin(), rows.end(), [](const QJsonObject& a, const QJsonObject& b) { return startOf(a) > startOf(b); });
    QJsonArray list;
    for (const QJsonObject& row : rows)
        list.append(row);
    return list;
}

QHash<QString, QDateTime> lastVisits(const DemoStore& store)
{
    QHash<QString, QDateTime> visits;
    const QDateTime now = store.clock().now();
    forEachAppointment(store, [&visits, &now](const QJsonObject& appointment) {
        if (!tookPlace(appointment, now))
            return;
        // A patient's first entry begins as an invalid time, which is less than any valid one, so
        // max() takes the appointment.
        QDateTime& last = visits[patientOf(appointment)];
        last = std::max(last, startOf(appointment));
    });
    return visits;
}

QJsonObject withLastVisit(QJsonObject patient, const QHash<QString, QDateTime>& visits)
{
    const QDateTime last = visits.value(DemoStore::idText(patient.value(u"id")));
    // An explicit null overwrites a date stored in the record when no visit counts.
    patient.insert(QStringLiteral("last_appointment_at"),
        last.isValid() ? QJsonValue(last.toUTC().toString(Qt::ISODate)) : QJsonValue(QJsonValue::Null));
    return patient;
}

void addRecordedLastVisits(DemoStore& store)
{
    QHash<QString, QList<QDateTime>> held;
    for (const QJsonValue& value : store.all(pastKey))
        held[patientOf(value.toObject())].append(startOf(value.toObject()));
    for (const QJsonValue& value : store.all(QStringLiteral("patients"))) {
        const QJsonObject patient = value.toObject();
        // Wrapped as an appointment so that the record's date is parsed just like a start.
        const QDateTime last = startOf(QJsonObject { { "starts_at", patient.value(u"last_appointment_at") } });
        const QString id = DemoStore::idText(patient.value(u"id"));
        const QList<QDateTime>& starts = held.value(id);
        // Times compare as instants: 09:00 at -03:00 equals 12:00 UTC, so a different offset does
        // not cause a second row.
        if (!last.isValid()
            || std::any_of(starts.begin(), starts.end(), [&last](const QDateTime& s) { return s == last; }))
            continue;
        store.create(pastKey,
            QJsonObject { { "patient_id", patient.value(u"id") }, { "status", "completed" },
                { "starts_at", last.toUTC().toString(Qt::ISODate) }, { "service", "Consulta" },
                { "professional_name", "Dra. Helena Prado" }, { "room", "Sala 1" } });
    }
}

} // namespace oravela::dev
