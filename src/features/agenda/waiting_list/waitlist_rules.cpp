/*
 * Decides which requests can be offered a freed slot and words the texts shown about them. The
 * functions keep no state and read their fields straight from the request JSON.
 */
#include "features/agenda/waiting_list/waitlist_rules.h"

namespace oravela {

JsonList waitlistCandidates(const JsonList& requests, const std::optional<QString>& freedByPatientId)
{
    JsonList candidates;
    for (const QJsonObject& request : requests) {
        if (readText(request, u"status") != u"requested")
            continue;
        const auto patientId = jsonIdAsString(request.value(u"patient").toObject().value(u"id"));
        // Without a known patient who freed the slot, this test is skipped and each "requested"
        // entry stays.
        if (freedByPatientId && patientId == freedByPatientId)
            continue;
        candidates.append(request);
    }
    return candidates;
}

QString waitlistRequestSubtitle(const QJsonObject& request)
{
    // Any source other than "clinic" is worded as a request made through the app.
    QString text = readText(request, u"source") == u"clinic" ? QStringLiteral("Lista de espera")
                                                             : QStringLiteral("Pediu pelo app");
    const QString note = readText(request, u"note").trimmed();
    if (!note.isEmpty())
        text += QString::fromUtf8(" · ") + note;
    return text;
}

QString freedSlotText(const QDateTime& clinicTime)
{
    return QString::fromUtf8("O horário de %1 às %2")
        .arg(clinicTime.toString(QStringLiteral("dd/MM")), clinicTime.toString(QStringLiteral("HH:mm")));
}

QString freedSlotMessage(const QString& slotText, int candidates)
{
    if (candidates == 1)
        return slotText + QString::fromUtf8(" ficou livre e 1 paciente está na lista de espera.");
    // Zero takes the plural too. The number is filled into this literal before the join, so a
    // percent sign in slotText is left alone.
    return slotText + QString::fromUtf8(" ficou livre e %1 pacientes estão na lista de espera.").arg(candidates);
}

QString waitlistPatientName(const QJsonObject& request)
{
    // A name made only of blanks trims to empty and also falls back to "Paciente".
    const QString name = readText(request.value(u"patient").toObject(), u"name").trimmed();
    return name.isEmpty() ? QStringLiteral("Paciente") : name;
}

} // namespace oravela
