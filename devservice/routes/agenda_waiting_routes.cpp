/*
 * Registers the route that records a clinic-made appointment request for an existing patient. The
 * patient is looked up first, and the stored request takes its id and name from that record, not
 * from the body.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>

namespace oravela::dev {

void registerAgendaWaitingRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/appointment-requests", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        const QString patientId = DemoStore::idText(body.value("patient_id"));
        if (patientId.isEmpty())
            return DevContext::unprocessable("Informe o paciente.");
        const auto patient = store.find("patients", patientId);
        if (!patient)
            return DevContext::unprocessable("Paciente não encontrado.");
        // The name falls back to full_name when the record has no text under name.
        QJsonObject request { { "patient_id", patient->value("id") },
            { "patient",
                QJsonObject { { "id", patient->value("id") },
                    { "name", patient->value("name").toString(patient->value("full_name").toString()) } } },
            { "status", "requested" }, { "source", "clinic" }, { "note", body.value("note").toString() },
            { "created_at", store.clock().nowText() } };
        // The toString above turns an absent note into empty text; this stores null instead, so a
        // note never sent differs from one sent empty.
        if (!body.contains("note"))
            request.insert("note", QJsonValue::Null);
        return FakeAnswer::json(QJsonObject { { "request", store.create("appointment_requests", request) } }, 201);
    });
}

} // namespace oravela::dev
