#pragma once

#include "core/json/json_read.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace oravela {

// What the duration rule falls back on when a service has no minutes of its own.
struct AppointmentSeriesCatalog
{
    JsonList procedures {};
    int intervalMinutes = 30;
};

// One POST of a series, in sending order.
struct AppointmentSeriesStep
{
    QJsonObject body {};
    int occurrence = 0;
    // Rows after the first of a visit point at the id created for the visit's first row.
    bool takesVisitPrimary = false;
};

// A random version-4 UUID in lower case.
QString generateUuidV4();
// The catalogue minutes of an activity; the slot interval for a blank or unknown label.
int durationForServiceLabel(const QString& label, const AppointmentSeriesCatalog& catalog);

void applyBlockPlanLink(QJsonObject& request, const std::optional<QJsonObject>& link, bool keepAdditional);
void applyBlockAssignment(QJsonObject& request, const QJsonArray& assignments, int index);
QJsonObject withAppointmentRequestLink(
    QJsonObject request, const std::optional<QString>& appointmentRequestId, int index);

// The form's payload (several services, several dates) cut into single appointments that share a
// series id and, per date, a visit id. The ids are drawn once, so sending again after a failure goes on
// with the same series instead of starting another one.
class AppointmentSeries final
{
public:
    // Throws PlainFailure for a payload without a readable start or with an unreadable date.
    AppointmentSeries(QJsonObject payload, const AppointmentSeriesCatalog& catalog);

    const QJsonObject& payload() const { return m_payload; }
    const QList<AppointmentSeriesStep>& steps() const { return m_steps; }
    int occurrenceCount() const { return int(m_occurrenceIds.size()); }
    int sentCount() const { return m_sent; }
    bool finished() const { return m_sent >= m_steps.size(); }
    // The id of the first appointment of the series (its first visit's primary), once known.
    std::optional<QString> firstCreatedId() const;

    // The next request to send, with its visit's primary id filled in.
    QJsonObject nextRequest() const;
    // Records the answer of `nextRequest`.
    void recordCreated(const QJsonObject& reply);

private:
    QJsonObject m_payload;
    QList<AppointmentSeriesStep> m_steps;
    // Per date: the visit's primary id (several services) or the created id (one service), null until known.
    QList<QJsonValue> m_occurrenceIds;
    qsizetype m_sent = 0;
};

// Sends what is left of `series`, one request at a time; a failure keeps the progress and rethrows.
QCoro::Task<std::optional<QString>> sendAppointmentSeries(std::shared_ptr<AppointmentSeries> series);
// Sends every appointment of `payload`; answers the id of the first one created.
QCoro::Task<std::optional<QString>> createAppointmentsFromPayload(
    QJsonObject payload, AppointmentSeriesCatalog catalog);

} // namespace oravela
