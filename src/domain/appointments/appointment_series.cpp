/*
 * Walks through the requests of a series one by one. The caller alternates nextRequest and
 * recordCreated until finished() holds; the position moves only when an answer is recorded, so a
 * failed request is handed out again with the same key.
 */
#include "domain/appointments/appointment_series.h"

#include "core/json/json_read.h"

#include <QUuid>

#include <utility>

namespace oravela {

AppointmentSeries::AppointmentSeries(QList<AppointmentVisit> visits, QJsonObject source)
    : m_source(std::move(source))
{
    for (AppointmentVisit& visit : visits) {
        // Empty visits are dropped so that the current position never rests on a visit without a
        // request.
        if (visit.requests.isEmpty())
            continue;
        m_requestCount += int(visit.requests.size());
        m_visits.append(std::move(visit));
    }
    for (int i = 0; i < m_requestCount; ++i)
        m_keys.append(QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
}

std::optional<QString> AppointmentSeries::firstCreatedId() const
{
    for (const AppointmentVisit& visit : m_visits) {
        if (const std::optional<QString> id = jsonIdAsString(visit.id))
            return id;
    }
    return std::nullopt;
}

QJsonObject AppointmentSeries::nextRequest() const
{
    // Must not be called once finished() holds, as the position is then past the last visit.
    const AppointmentVisit& visit = m_visits.at(m_visit);
    QJsonObject body = visit.requests.at(m_request);
    if (visit.laterPointAtFirst && m_request > 0)
        body.insert("primary_appointment_id", visit.id);
    return body;
}

void AppointmentSeries::recordCreated(const QJsonObject& reply)
{
    AppointmentVisit& visit = m_visits[m_visit];
    const QJsonValue created = readMap(reply, u"appointment").value(u"id");
    // The first readable id stays; later answers do not replace it.
    if (!jsonIdAsString(visit.id) && jsonIdAsString(created))
        visit.id = created;
    ++m_sent;
    if (++m_request >= visit.requests.size()) {
        ++m_visit;
        m_request = 0;
    }
}

QString generateUuidV4() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toLower(); }

} // namespace oravela
