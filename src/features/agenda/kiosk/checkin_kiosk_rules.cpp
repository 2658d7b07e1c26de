/*
 * Holds the kiosk's decisions apart from requests and widgets: how a CPF is shown, which patients
 * it identifies, which appointment is offered, and the name and time displayed. The ids from
 * checkinKioskCandidates() narrow the day's list in checkinKioskMatch().
 */
#include "features/agenda/kiosk/checkin_kiosk_rules.h"

#include "core/time/clinic_clock.h"
#include "core/utils/mask_pattern.h"
#include "domain/appointments/service_instants.h"

#include <QRegularExpression>

#include <algorithm>

namespace oravela {

namespace {

// The stored text is reduced to its digits first, so 123.456.789-01 equals 12345678901; a match in
// either field is enough.
bool checkinKioskDocumentIs(const QJsonObject& patient, const QString& digits)
{
    for (const QStringView key : { QStringView(u"document"), QStringView(u"cpf") }) {
        if (digitsOf(readText(patient, key)) == digits)
            return true;
    }
    return false;
}

// Takes the first in list order, so the list must be sorted before the call.
std::optional<QJsonObject> checkinKioskFirstWith(const JsonList& appointments, const QStringList& statuses)
{
    for (const QJsonObject& appointment : appointments) {
        if (statuses.contains(readText(appointment, u"status")))
            return appointment;
    }
    return std::nullopt;
}

} // namespace

QString checkinKioskMasked(const QString& digits)
{
    QString shown;
    // A separator is written only in front of a digit that exists: 123 stays 123, 1234 becomes
    // 123.4 and 1234567890 becomes 123.456.789-0.
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i == 3 || i == 6)
            shown += u'.';
        else if (i == 9)
            shown += u'-';
        shown += digits.at(i);
    }
    return shown;
}

QSet<QString> checkinKioskCandidates(const QList<JsonList>& patientLists, const QString& digits)
{
    // A set, so a patient found by both searches counts once.
    QSet<QString> ids;
    // Without this check, empty digits would equal the document of a patient who has none.
    if (digits.size() != checkinKioskCpfLength)
        return ids;
    for (const JsonList& patients : patientLists) {
        for (const QJsonObject& patient : patients) {
            const std::optional<QString> id = jsonIdAsString(patient.value(u"id"));
            if (id && checkinKioskDocumentIs(patient, digits))
                ids.insert(*id);
        }
    }
    return ids;
}

std::optional<CheckinKioskMatch> checkinKioskMatch(JsonList appointments, const QSet<QString>& candidates)
{
    // The list is this function's own copy, free to be cut and sorted. Appointments without a
    // readable patient id drop out.
    appointments.removeIf([&candidates](const QJsonObject& appointment) {
        const std::optional<QString> patient = jsonIdAsString(appointment.value(u"patient_id"));
        return !patient || !candidates.contains(*patient);
    });
    // Compared as text, which is time order as long as the values share one ISO format and offset;
    // equal starts keep their order.
    std::stable_sort(appointments.begin(), appointments.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return readText(a, u"starts_at") < readText(b, u"starts_at");
    });
    // An open appointment wins even over an earlier one already waiting: with waiting at 09:00 and
    // confirmed at 15:00, the 15:00 one is offered. Other statuses are never offered.
    if (const auto open
        = checkinKioskFirstWith(appointments, { QStringLiteral("scheduled"), QStringLiteral("confirmed") }))
        return CheckinKioskMatch { *open, false };
    if (const auto waiting = checkinKioskFirstWith(appointments, { QStringLiteral("waiting") }))
        return CheckinKioskMatch { *waiting, true };
    return std::nullopt;
}

QString checkinKioskFirstName(const QJsonObject& appointment)
{
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    const QStringList parts = readText(appointment, u"patient_name").trimmed().split(spaces, Qt::SkipEmptyParts);
    // A blank name leaves no parts, so first() must not be called on it.
    return parts.isEmpty() ? QString() : parts.first();
}

QString checkinKioskTime(const ClinicClock& clock, const QJsonObject& appointment)
{
    const std::optional<QDateTime> start = clinicTimeOf(clock, appointment, u"starts_at");
    return start ? start->toString(QStringLiteral("HH:mm")) : QString();
}

} // namespace oravela
