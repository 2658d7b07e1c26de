#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// One visit: the appointments booked back to back on one date, one request per service, in sending order.
struct AppointmentVisit
{
    QList<QJsonObject> requests {};
    // The requests after the first point at the id created for the first ("primary_appointment_id").
    bool laterPointAtFirst = false;
    // The visit's id: given when the services are added to a stored visit, else learned from the first
    // request's answer.
    QJsonValue id = QJsonValue::Null;
};

// Visits to create one request at a time, with the progress kept: sending again after a failure goes on
// with the request that failed, so nothing is created twice and every id drawn for the series stays.
class AppointmentSeries final
{
public:
    // `source`: what the series was cut from, to tell a booking sent again from a new one.
    explicit AppointmentSeries(QList<AppointmentVisit> visits, QJsonObject source = {});

    const QJsonObject& source() const { return m_source; }
    const QList<AppointmentVisit>& visits() const { return m_visits; }
    int requestCount() const { return m_requestCount; }
    int sentCount() const { return m_sent; }
    bool finished() const { return m_sent >= m_requestCount; }
    // The id of the first visit that has one (its primary appointment), once known.
    std::optional<QString> firstCreatedId() const;

    // The next request to send, pointing at its visit's first appointment where it should.
    QJsonObject nextRequest() const;
    // The next request's idempotency key, drawn once with the series: sent again after a lost answer, the
    // request meets the appointment it made the first time.
    QByteArray nextRequestKey() const { return m_keys.at(m_sent); }
    // Records the answer of `nextRequest`.
    void recordCreated(const QJsonObject& reply);

private:
    QList<AppointmentVisit> m_visits;
    QJsonObject m_source;
    int m_requestCount = 0;
    int m_sent = 0;
    int m_visit = 0;
    int m_request = 0;
    QList<QByteArray> m_keys;
};

// A random version-4 UUID in lower case: the ids that tie a visit's or a series' appointments together.
QString generateUuidV4();

} // namespace oravela
