// What the development service says of a patient's last appointment and the history it lists beside it come
// from the same appointments: the appointment detail never shows a last visit its history lacks.

#include "core/api/appointment/appointment_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"

#include "api_areas.h"
#include "screen_fixture.h"
#include "wait_for.h"

#include <QDateTime>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The start of the newest appointment of the history that took place, as the service's text.
QString newestVisit(const JsonList& history, const QDateTime& now)
{
    QDateTime newest;
    for (const QJsonObject& appointment : history) {
        const QDateTime start = QDateTime::fromString(appointment.value("starts_at").toString(), Qt::ISODate);
        const QString status = appointment.value("status").toString();
        if (start.isValid() && start <= now && status != u"cancelled" && status != u"no_show")
            newest = std::max(newest, start);
    }
    return newest.isValid() ? newest.toUTC().toString(Qt::ISODate) : QString();
}

} // namespace

TEST_F(DemoClinicTest, APatientsLastAppointmentIsTheNewestOneOfTheHistoryItLists)
{
    // 1: a past appointment kept with the record; 5: a last visit the record names alone; 8 and 4: the agenda's
    // appointments of this week, past or ahead depending on the day.
    for (const char* id : { "1", "5", "8", "4" }) {
        SCOPED_TRACE(id);
        const JsonList history = waitForTask(api().patientRecords().getPatientAppointments(id));
        const QJsonObject patient = waitForTask(api().patients().getPatient(id));
        const QString last = patient.value("last_appointment_at").toString();
        EXPECT_EQ(last.toStdString(), newestVisit(history, devService().clock().now()).toStdString());
        if (QString(id) == u"1" || QString(id) == u"5") {
            EXPECT_FALSE(last.isEmpty());
        }
    }
}

TEST_F(DemoClinicTest, AnAppointmentJustDoneIsThePatientsLastAndInItsHistory)
{
    const QString now = devService().clock().now().addSecs(-60).toUTC().toString(Qt::ISODate);
    devService().store().create("appointments",
        QJsonObject { { "patient_id", 4 }, { "status", "completed" }, { "starts_at", now }, { "service", "Retorno" } });
    const JsonList history = waitForTask(api().patientRecords().getPatientAppointments("4"));
    EXPECT_TRUE(std::any_of(history.begin(), history.end(),
        [](const QJsonObject& appointment) { return appointment.value("service").toString() == u"Retorno"; }));
    EXPECT_EQ(waitForTask(api().patients().getPatient("4")).value("last_appointment_at").toString().toStdString(),
        now.toStdString());
}

TEST_F(DemoClinicTest, EveryAppointmentOfAPatientsHistoryOpensByItsId)
{
    // 1 holds both the agenda's appointments and the visits kept with the record.
    const JsonList history = waitForTask(api().patientRecords().getPatientAppointments("1"));
    ASSERT_FALSE(history.isEmpty());
    for (const QJsonObject& listed : history) {
        const QString id = QString::number(listed.value("id").toInteger());
        SCOPED_TRACE(id.toStdString());
        const QJsonObject opened = waitForTask(api().appointments().getAppointment(id));
        EXPECT_EQ(opened.value("appointment").toObject().value("id").toInteger(), listed.value("id").toInteger());
    }
}
