/*
 * Works out the labels, minutes and summary line of a visit made of a main activity plus further
 * rows, and which of its services a recurrence repeats. The functions keep no state: each takes
 * the rows and returns a fresh result, except the last, which writes into the payload it is
 * handed. Labels are compared as trimmed text, so the excluded list has to hold them in that same
 * form to match.
 */
#include "features/appointment_form/models/appointment_block.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

QStringList appointmentBlockLabels(const QString& service, const QList<AdditionalService>& rows)
{
    QStringList labels;
    if (!service.trimmed().isEmpty())
        labels.append(service.trimmed());
    for (const AdditionalService& row : rows)
        if (!row.label.trimmed().isEmpty())
            labels.append(row.label.trimmed());
    return labels;
}

bool appointmentBlockHasActivity(const QList<AdditionalService>& rows)
{
    return std::any_of(
        rows.begin(), rows.end(), [](const AdditionalService& row) { return row.procedureId.has_value(); });
}

int appointmentBlockMinutes(int mainMinutes, const QList<AdditionalService>& rows)
{
    int total = mainMinutes;
    for (const AdditionalService& row : rows)
        total += additionalRoomMinutes(row);
    return total;
}

// With 30 main minutes and two rows of 15, one of them without a label, this gives 45 where
// appointmentBlockMinutes gives 60.
int appointmentBookedBlockMinutes(int mainMinutes, const QList<AdditionalService>& rows)
{
    int total = mainMinutes;
    for (const AdditionalService& row : rows)
        if (!row.label.trimmed().isEmpty())
            total += additionalRoomMinutes(row);
    return total;
}

QString appointmentBlockLine(const QDateTime& start, int mainMinutes, const QList<AdditionalService>& rows)
{
    const int total = appointmentBlockMinutes(mainMinutes, rows);
    const QDateTime end = start.addSecs(qint64(total) * 60);
    // The main activity is not in rows, hence the + 1. Only clock times are shown, so a block of
    // 60 minutes from 23:30 reads 23:30–00:30.
    return QStringLiteral("Bloco de %1 serviços · %2–%3 (%4 min)")
        .arg(rows.size() + 1)
        .arg(start.toString(u"HH:mm"), end.toString(u"HH:mm"))
        .arg(total);
}

QStringList toggledRepeatingService(QStringList excluded, const QStringList& labels, const QString& label, bool repeats)
{
    if (repeats) {
        excluded.removeAll(label);
        return excluded;
    }
    // Counted before anything is excluded: with labels A and B and A already excluded, the count
    // is 1, so clearing B changes nothing.
    const auto stillRepeating = std::count_if(
        labels.begin(), labels.end(), [&excluded](const QString& each) { return !excluded.contains(each); });
    if (stillRepeating > 1 && !excluded.contains(label))
        excluded.append(label);
    return excluded;
}

void insertRecurrenceServices(
    QJsonObject& payload, const AppointmentFormValues& values, const QList<AdditionalService>& rows)
{
    if (values.editing || values.recurrence == u"none" || !appointmentBlockHasActivity(rows))
        return;
    const QStringList labels = appointmentBlockLabels(values.service, rows);
    QJsonArray repeating;
    for (const QString& label : labels)
        if (!values.recurrenceExcludedServices.contains(label))
            repeating.append(label);
    // The key is left out when every label repeats, so its presence always means a shorter list
    // than the block's.
    if (repeating.size() < labels.size())
        payload.insert(QStringLiteral("recurrence_services"), repeating);
}

} // namespace oravela
