#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonObject>

namespace oravela::dev {

void registerAgendaActionRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    // Only a video appointment has a room whose link can be sent; the others are refused like the
    // service refuses them, with its own words.
    context.onAuthed(
        "POST", "/v1/appointments/{id}/telemedicine/send-link", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto appointment = store.find("appointments", r.params.value("id"));
            if (!appointment)
                return DevContext::notFound();
            if (!appointment->value("telemedicine").isObject())
                return FakeAnswer::json(QJsonObject { { "status", "not_telemedicine" },
                                            { "message", QString::fromUtf8("Este agendamento não é por vídeo.") } },
                    409);
            return FakeAnswer::json(QJsonObject { { "sent", true } });
        });
}

} // namespace oravela::dev
