/*
 * Judges whether an availability answer can be used and turns conflicts and warnings into the
 * texts of the banner. Conflicts are listed ahead of warnings and the title quotes the first
 * message, so a conflict is quoted whenever there is one.
 */
#include "features/appointment_form/models/availability_check.h"

#include "core/time/clinic_clock.h"
#include "features/agenda/utils/agenda_time.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>

namespace oravela {

bool isReadableAvailabilityAnswer(const QJsonObject& answer)
{
    const QJsonValue conflicts = answer.value(u"conflicts");
    if (!conflicts.isArray())
        return false;
    // Only an explicit false counts as busy. Such an answer with no conflicts and no warnings
    // gives no reason, so it is treated as unreadable.
    const bool saysBusy = answer.value(u"available") == QJsonValue(false);
    const bool explains = !conflicts.toArray().isEmpty() || !answer.value(u"warnings").toArray().isEmpty();
    return !saysBusy || explains;
}

QString availabilityConflictLabel(const QJsonObject& conflict, const ClinicClock& clock)
{
    const QString patient = readText(conflict, u"patient_name", QStringLiteral("Paciente"));
    const QString professional = readText(conflict, u"professional_name").trimmed();
    const QString room = readText(conflict, u"room");
    QString times;
    const std::optional<QDateTime> start = clinicTimeOf(clock, conflict, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, conflict, u"ends_at");
    // The times appear only when both ends could be read.
    if (start && end)
        times = QStringLiteral(" (%1\u2013%2)").arg(start->toString(u"HH:mm"), end->toString(u"HH:mm"));
    QStringList details;
    if (!professional.isEmpty())
        details.append(professional);
    details.append(room.isEmpty() ? QStringLiteral("sem sala") : room);
    // Without names or room, a 14:00 to 14:30 conflict reads "Conflito: Paciente (14:00–14:30) —
    // sem sala".
    return QStringLiteral("Conflito: ") + patient + times + QStringLiteral(" \u2014 ")
        + details.join(QStringLiteral(" \u00b7 "));
}

QStringList availabilityMessages(const AvailabilityState& state, const ClinicClock& clock)
{
    QStringList messages;
    for (const QJsonObject& conflict : state.conflicts)
        messages.append(availabilityConflictLabel(conflict, clock));
    for (const QJsonObject& warning : state.warnings)
        messages.append(readText(warning, u"message"));
    // Warnings without text are dropped here, so they do not inflate the count in the title.
    messages.removeIf([](const QString& text) { return text.trimmed().isEmpty(); });
    return messages;
}

QString availabilityBannerTitle(const AvailabilityState& state, const QStringList& messages)
{
    QString title = state.conflicts.isEmpty() ? QStringLiteral("Atenção neste horário")
                                              : QStringLiteral("Este horário já está ocupado");
    if (!messages.isEmpty())
        title += QStringLiteral(" \u00b7 ") + messages.first();
    // Counts the messages not quoted: three in total show "(+2)".
    if (messages.size() > 1)
        title += QStringLiteral(" (+%1)").arg(messages.size() - 1);
    return title;
}

} // namespace oravela
