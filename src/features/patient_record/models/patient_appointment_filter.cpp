/*
 * Filters a patient's appointments by status and search text, and gives the texts that describe
 * one appointment. A single status table feeds both the chip options and the labels, so the two
 * can't drift apart. The filter orders its result with the timeline's sort, and the details text
 * is built from the same lines that are listed under a service.
 */
#include "features/patient_record/models/patient_appointment_filter.h"

#include "core/time/service_instant.h"
#include "core/utils/search_fold.h"
#include "features/patient_record/models/patient_timeline_filter.h"

#include <QPair>

namespace oravela {

namespace {

const QList<QPair<QString, QString>>& patientAppointmentStatuses()
{
    // The order here is the order of the chips; the first text is the value compared with an
    // appointment's stored status.
    static const QList<QPair<QString, QString>> statuses {
        { QStringLiteral("scheduled"), QStringLiteral("Agendado") },
        { QStringLiteral("confirmed"), QStringLiteral("Confirmado") },
        { QStringLiteral("waiting"), QStringLiteral("Aguardando atendimento") },
        { QStringLiteral("in_progress"), QStringLiteral("Em atendimento") },
        { QStringLiteral("completed"), QStringLiteral("Realizado") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") },
        { QStringLiteral("no_show"), QStringLiteral("Faltou") },
    };
    return statuses;
}

bool patientAppointmentMatches(const QJsonObject& appointment, const QString& needle)
{
    if (needle.isEmpty())
        return true;
    // One field must hold the whole needle; words spread over service, professional and room don't
    // match together. A missing field reads as empty text.
    for (const char* key : { "service", "professional_name", "room" }) {
        if (foldSearchText(appointment.value(QLatin1String(key)).toString()).contains(needle))
            return true;
    }
    return false;
}

} // namespace

JsonList filterPatientAppointments(const JsonList& appointments, const PatientAppointmentFilter& filter)
{
    // Folded once here, as each field is folded before the comparison; both sides need the same
    // form. Trimming makes a search of spaces match everything.
    const QString needle = foldSearchText(filter.search.trimmed());
    JsonList kept;
    for (const QJsonObject& appointment : appointments) {
        // The status is compared exactly, without folding, so an unknown status passes only when
        // no status is chosen.
        if (filter.status && appointment.value(u"status").toString() != *filter.status)
            continue;
        if (patientAppointmentMatches(appointment, needle))
            kept.append(appointment);
    }
    sortNewestFirst(kept, QStringLiteral("starts_at"));
    return kept;
}

QList<AppSelectOption> patientAppointmentStatusOptions()
{
    QList<AppSelectOption> options;
    const auto add = [&options](const QVariant& value, const QString& label) {
        AppSelectOption option;
        option.value = value;
        option.label = label;
        options.append(option);
    };
    // An invalid QVariant stands for no status, which keeps it apart from the text values of the
    // table.
    add(QVariant(), QStringLiteral("Todos status"));
    for (const auto& [value, label] : patientAppointmentStatuses())
        add(value, label);
    return options;
}

QString patientAppointmentStatusLabel(const QString& status)
{
    for (const auto& [value, label] : patientAppointmentStatuses()) {
        if (value == status)
            return label;
    }
    return status;
}

QList<PatientAppointmentLine> patientAppointmentLines(const QJsonObject& appointment)
{
    QList<PatientAppointmentLine> lines;
    // A start that can't be read adds no line, so the first line isn't always the date; the person
    // flag is what identifies the professional.
    if (const std::optional<QDateTime> starts = serviceClinicTime(appointment.value(u"starts_at")))
        lines.append({ starts->toString(QStringLiteral("dd/MM/yyyy HH:mm")) });
    if (const std::optional<QString> professional = readOptionalText(appointment, u"professional_name"))
        lines.append({ *professional, true });
    if (const std::optional<QString> room = readOptionalText(appointment, u"room"))
        lines.append({ QStringLiteral("Sala: ") + *room });
    return lines;
}

QString patientAppointmentDetails(const QJsonObject& appointment)
{
    QStringList parts;
    for (const PatientAppointmentLine& line : patientAppointmentLines(appointment))
        parts.append(line.text);
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
