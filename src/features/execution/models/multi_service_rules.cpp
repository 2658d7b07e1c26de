/*
 * Works out when a service added to a visit starts, builds its booking and words a few labels. The
 * instant from addedServiceStart goes into addedServiceRecord, which derives the end from it and
 * writes both as UTC text. The label functions fall back to fixed Portuguese wording when a name
 * or title is missing.
 */
#include "features/execution/models/multi_service_rules.h"

#include "core/time/service_instant.h"

namespace oravela {

QDateTime addedServiceStart(const JsonList& visit, const QDateTime& now)
{
    // Beginning at now keeps the result out of the past, and an end that does not parse is passed
    // over. With now at 10:00 and ends at 09:30 and 10:45, the result is 10:45.
    QDateTime start = now;
    for (const QJsonObject& appointment : visit)
        if (const std::optional<QDateTime> end = parseServiceInstant(appointment.value(u"ends_at"));
            end && *end > start)
            start = *end;
    return start;
}

QJsonObject addedServiceRecord(const QJsonObject& first, const QJsonObject& procedure, const QDateTime& start)
{
    QString service = readText(procedure, u"label");
    if (service.isEmpty())
        service = readText(procedure, u"name");
    if (service.isEmpty())
        service = QStringLiteral("Serviço");
    // Without a usable duration the booking lasts 50 minutes: a start at 14:00 ends at 14:50.
    const qint64 minutes = jsonWholePart(procedure.value(u"duration_minutes")).value_or(50);
    QJsonObject record { { "patient_id", first.value(u"patient_id") },
        { "professional_name", readText(first, u"professional_name") }, { "service", service },
        { "room", first.value(u"room") }, { "starts_at", start.toUTC().toString(Qt::ISODate) },
        { "ends_at", start.addSecs(minutes * 60).toUTC().toString(Qt::ISODate) }, { "status", "scheduled" } };
    // These keys are left out when the first service lacks them, rather than written as null.
    for (const char* key : { "professional_user_id", "service_group_id" })
        if (const QJsonValue value = first.value(QLatin1String(key)); !value.isNull() && !value.isUndefined())
            record.insert(QLatin1String(key), value);
    return record;
}

QString multiServiceLabel(const QJsonObject& appointment)
{
    const QString service = readText(appointment, u"service").trimmed();
    return service.isEmpty() ? QStringLiteral("Procedimento") : service;
}

QString batchSigningTitle(const JsonList& signatures)
{
    if (signatures.size() == 1)
        return readText(signatures.front(), u"title", QStringLiteral("Guia do atendimento"));
    return QStringLiteral("%1 documentos do atendimento").arg(signatures.size());
}

} // namespace oravela
