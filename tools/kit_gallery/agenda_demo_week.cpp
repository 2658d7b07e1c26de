/*
 * Builds a repeatable week of agenda records as JSON, with no randomness: one running serial,
 * taken modulo small numbers, picks each appointment's length, status, patient, service and
 * optional flags. The builder walks days, then professionals, then appointments, and a
 * minute-of-day cursor places each appointment after the one before. Wall times pass through
 * demoInstant(), which turns them into UTC text, so the caller's offset must be the one its clock
 * reads them back with. Changing a day's count or the loop order shifts the serial, and with it
 * the details of the records that follow.
 */
#include "agenda_demo_week.h"

#include "domain/appointments/appointment_recurrence.h"
#include "features/agenda/models/week_layout.h"

#include <QJsonArray>

namespace oravela::gallery {

namespace {

// The builder indexes these five arrays with literal bounds (4, 12, 8, 4 and 10), so an array made
// shorter without its bound is read past its end. Professionals and rooms share one index: each
// professional keeps one room all week.
const char* const demoProfessionals[] = { "Dra. Ana Souza", "Dr. Bruno Lima", "Carla Mendes", "Diego Rocha" };
const char* const demoPatients[] = { "Maria Aparecida da Silva", "José Carlos Pereira", "Ana Beatriz Souza",
    "Pedro Henrique Alves", "Juliana Costa", "Rafael Oliveira", "Fernanda Lima Rocha", "Lucas Martins",
    "Beatriz Nogueira", "Gabriel Teixeira", "Camila Ribeiro", "Thiago Fernandes" };
const char* const demoServices[] = { "Limpeza de pele", "Botox", "Drenagem linfática", "Peeling químico",
    "Fisioterapia", "Pilates", "Avaliação", "Retorno" };
const char* const demoRooms[] = { "Sala 1", "Sala 2", "Sala 3", "Consultório A" };
const char* const demoStatuses[] = { "scheduled", "confirmed", "waiting", "in_progress", "completed", "cancelled",
    "no_show", "confirmed", "scheduled", "completed" };

// The wall time is labelled UTC only to do the arithmetic, so the machine's own time zone plays no
// part. With an offset of -180, 09:00 (minute 540) gains 180 minutes and comes out as 12:00 with a
// trailing Z. `minute` must stay below 1440, since QTime takes hours 0 to 23.
QString demoInstant(const QDate& day, int minute, int offsetMinutes)
{
    const QDateTime wall(day, QTime(minute / 60, minute % 60), Qt::UTC);
    return wall.addSecs(-qint64(offsetMinutes) * 60).toString(Qt::ISODate);
}

} // namespace

AgendaDemoWeek buildAgendaDemoWeek(const QDate& day, int offsetMinutes)
{
    AgendaDemoWeek week;
    // Ids run from 1 to 4 and match the professional_user_id (p + 1) set on the appointments
    // below.
    for (int i = 0; i < 4; ++i)
        week.members.append(QJsonObject { { "id", i + 1 }, { "name", QString::fromUtf8(demoProfessionals[i]) } });
    const QDate sunday = weekFirstDay(day);
    int serial = 0;
    for (int d = 0; d < 7; ++d) {
        const QDate date = sunday.addDays(d);
        // One appointment per professional on the first day, three on the last, seven on the
        // others: 4 + 5 * 28 + 12 = 156 serials.
        const int perProfessional = d == 0 ? 1 : (d == 6 ? 3 : 7);
        for (int p = 0; p < 4; ++p) {
            // Staggers the first start between 07:00, 07:30 and 08:00; professional 1 on day 1
            // starts at 420 + 60 = 480, which is 08:00.
            int minute = 7 * 60 + 30 * ((p + d) % 3);
            for (int k = 0; k < perProfessional; ++k, ++serial) {
                // The test for 5 comes first, so serial 15 lasts 90 minutes although it also
                // divides by 3; serial 9 lasts 45 and serial 7 lasts 30.
                const int length = (serial % 5 == 0) ? 90 : (serial % 3 == 0 ? 45 : 30);
                QJsonObject appointment { { "id", QStringLiteral("demo-%1").arg(serial) },
                    { "starts_at", demoInstant(date, minute, offsetMinutes) },
                    { "ends_at", demoInstant(date, minute + length, offsetMinutes) },
                    { "status", QString::fromLatin1(demoStatuses[(serial + d) % 10]) },
                    { "patient_id", QStringLiteral("p%1").arg(serial) },
                    { "patient_name", QString::fromUtf8(demoPatients[serial % 12]) },
                    { "patient_phone", serial % 4 == 0 ? QString() : QStringLiteral("11987654321") },
                    { "service", QString::fromUtf8(demoServices[serial % 8]) },
                    { "room", QString::fromUtf8(demoRooms[p]) },
                    { "professional_name", QString::fromUtf8(demoProfessionals[p]) },
                    { "professional_user_id", p + 1 } };
                if (serial % 7 == 2)
                    appointment.insert("patient_has_overdue", true);
                if (serial % 11 == 4)
                    appointment.insert("patient_adrift_services", QJsonArray { "Botox" });
                // Both values occur: serial 1 is odd and gives "today", serial 10 is even and
                // gives "week".
                if (serial % 9 == 1)
                    appointment.insert("patient_birthday", QString::fromLatin1(serial % 2 ? "today" : "week"));
                // Read back from the record, as the status depends on serial and day together.
                // Waits run from 5 to 44 minutes; serial 11 on day 1 gets 16 minutes, 960 seconds.
                if (appointment.value("status").toString() == u"waiting")
                    appointment.insert("waiting_elapsed_seconds", 60 * (5 + serial % 40));
                if (serial % 13 == 5)
                    appointment.insert("color", "#EC4899");
                week.appointments.append(appointment);
                // Back-to-back services of one booking form a package.
                if (serial % 10 == 3) {
                    // Copied after the optional fields went in, so the second service keeps the
                    // same patient, professional, room, status and flags. Serial 3 runs 07:00 to
                    // 07:45 and its copy, "demo-3b", 07:45 to 08:15.
                    QJsonObject second = appointment;
                    second.insert("id", QStringLiteral("demo-%1b").arg(serial));
                    second.insert("starts_at", demoInstant(date, minute + length, offsetMinutes));
                    second.insert("ends_at", demoInstant(date, minute + length + 30, offsetMinutes));
                    second.insert("service", QStringLiteral("Drenagem linfática"));
                    week.appointments.append(second);
                    // Moves the cursor past the second service too, or the next appointment would
                    // start on top of it.
                    minute += 30;
                }
                // Some overlap on purpose, as double bookings do.
                minute += serial % 6 == 0 ? 15 : length + (serial % 4 == 1 ? 30 : 0);
            }
        }
        // Lunch names no professional, while the course on day 3 names one. Appointments are
        // placed without looking at blocks, so they can run into them.
        week.blocks.append(QJsonObject { { "id", QStringLiteral("lunch-%1").arg(d) },
            { "starts_at", demoInstant(date, 12 * 60, offsetMinutes) },
            { "ends_at", demoInstant(date, 13 * 60, offsetMinutes) }, { "reason", QString::fromUtf8("Almoço") } });
        if (d == 3)
            week.blocks.append(
                QJsonObject { { "id", "course" }, { "starts_at", demoInstant(date, 16 * 60, offsetMinutes) },
                    { "ends_at", demoInstant(date, 18 * 60, offsetMinutes) }, { "reason", "Curso" },
                    { "professional_name", QString::fromUtf8(demoProfessionals[1]) } });
    }
    return week;
}

} // namespace oravela::gallery
