#pragma once

#include "features/appointment_form/models/appointment_form_values.h"
#include "features/appointment_form/money/models/additional_service.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace oravela {

// The main activity's label, then each further row's, trimmed, blanks left out.
QStringList appointmentBlockLabels(const QString& service, const QList<AdditionalService>& rows);
bool appointmentBlockHasActivity(const QList<AdditionalService>& rows);

// The whole block's minutes: the main activity's, then each further row's (its default when it has none).
int appointmentBlockMinutes(int mainMinutes, const QList<AdditionalService>& rows);
// The length the visit will take: a row still without an activity is not booked and adds nothing.
int appointmentBookedBlockMinutes(int mainMinutes, const QList<AdditionalService>& rows);

// "Bloco de N serviços · 09:00–10:15 (75 min)"; rows without an activity count their default minutes.
QString appointmentBlockLine(const QDateTime& start, int mainMinutes, const QList<AdditionalService>& rows);

// The excluded labels after a chip of "Quais atividades se repetem?" was set or cleared; the last
// repeating label cannot be cleared.
QStringList toggledRepeatingService(
    QStringList excluded, const QStringList& labels, const QString& label, bool repeats);

// Adds "recurrence_services" to a new repeating booking when some label of the block was left out.
void insertRecurrenceServices(
    QJsonObject& payload, const AppointmentFormValues& values, const QList<AdditionalService>& rows);

} // namespace oravela
