/*
 * Turns an appointment into the record shown on the call panel, stamps the start of a patient's
 * wait, and lists the stored calls. panelCallOf and stampArrival only build or change JSON and
 * store nothing, so the caller writes their result; the route reads the "patient_calls" collection
 * without changing it.
 */
#include "routes/agenda_kiosk_routes.h"

#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

QJsonObject panelCallOf(const QJsonObject& appointment, const QString& calledAt)
{
    return QJsonObject { { "appointment_id", appointment.value("id") },
        { "patient", appointment.value("patient_name") }, { "location", appointment.value("room") },
        { "professional", appointment.value("professional_name") }, { "called_at", calledAt } };
}

void stampArrival(QJsonObject& changes, const QJsonObject& before, const QString& now)
{
    // The stored status must be the one from before the update: saving "waiting" again over
    // "waiting" adds no new time, and a time sent by the client is kept.
    if (changes.value("status").toString() == u"waiting" && before.value("status").toString() != u"waiting"
        && !changes.contains("waiting_started_at"))
        changes.insert("waiting_started_at", now);
}

// The call queue, newest call first: the panel shows the first one as the current call.
void registerAgendaKioskRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/agenda/calls"), [&store](const RecordedRequest&, const QJsonObject&) {
        // Read from the last stored, so calls of the same second keep the newest first too.
        const QJsonArray stored = store.all("patient_calls");
        QList<QJsonObject> calls;
        for (qsizetype i = stored.size() - 1; i >= 0; --i)
            calls.append(stored.at(i).toObject());
        // Stable, so equal times keep the reversed order built above: stored A, B at 10:00 and C
        // at 10:05 answer as C, B, A.
        std::stable_sort(calls.begin(), calls.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return QDateTime::fromString(a.value("called_at").toString(), Qt::ISODate)
                > QDateTime::fromString(b.value("called_at").toString(), Qt::ISODate);
        });
        QJsonArray newestFirst;
        for (const QJsonObject& call : calls)
            newestFirst.append(call);
        return FakeAnswer::json(QJsonObject { { "calls", newestFirst } });
    });
}

} // namespace oravela::dev
