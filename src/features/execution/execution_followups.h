#pragma once

#include "core/json/json_read.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// A patient just seen with nothing booked after this visit.
struct NextSessionOffer
{
    QString patientId;
    QString patientName;
    QString professionalName;
};

// Nothing for an extra service of a visit, a record without a patient, or when another live appointment
// of the patient starts later (`now` stands in for a start that does not parse).
std::optional<NextSessionOffer> nextSessionOfferFrom(
    const QJsonObject& appointment, const JsonList& patientAppointments, const QDateTime& now);
// The same after loading the patient's appointments; nothing when that load fails.
QCoro::Task<std::optional<NextSessionOffer>> nextSessionOfferAfterCompletion(QJsonObject appointment);

// The open amount of a financial entry in cents: its remaining amount, else amount minus what was paid.
qint64 remainingCentsOf(const QJsonObject& entry);
// The first entry of the appointment still to be received.
std::optional<QJsonObject> receivableForAppointment(const JsonList& entries, const QString& appointmentId);

} // namespace oravela
