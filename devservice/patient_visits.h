#pragma once

#include "demo_store.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

namespace oravela::dev {

// A patient's appointments in one place, so that what a screen says of the last one and the history it lists
// beside it agree: the agenda's appointments and the past ones kept with the record ("patient_appointments").

// Every appointment of the patient, newest first.
QJsonArray patientAppointments(const DemoStore& store, const QString& patientId);

// The start of each patient's last appointment that took place (started by now, neither cancelled nor missed),
// by patient id, read in one pass.
QHash<QString, QDateTime> lastVisits(const DemoStore& store);

// The patient as answered: its "last_appointment_at" is that last appointment's start (null without one).
QJsonObject withLastVisit(QJsonObject patient, const QHash<QString, QDateTime>& visits);

// At start: a patient whose record names a last appointment that no appointment of the demo holds gets that
// appointment among its past ones.
void addRecordedLastVisits(DemoStore& store);

} // namespace oravela::dev
