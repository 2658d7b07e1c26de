/*
 * Answers the agenda's actions on an appointment: sending its video link, and listing, creating
 * and resending the signature of its execution guide, singly or for several appointments. Each
 * handler reads the demo store by reference and finds its records by the appointment's id,
 * compared as text. Creating a signature adds a record that the list and resend routes then find,
 * while the video link and batch routes store nothing. Unknown appointments are refused before
 * anything is written.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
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
            // The appointment counts as a video one only if "telemedicine" is an object; a missing
            // or null value gets the 409. Its "status" text lets the client tell this case from
            // other failures.
            if (!appointment->value("telemedicine").isObject())
                return FakeAnswer::json(QJsonObject { { "status", "not_telemedicine" },
                                            { "message", QString::fromUtf8("Este agendamento não é por vídeo.") } },
                    409);
            // Nothing is recorded, so the link can be sent any number of times with the same
            // answer.
            return FakeAnswer::json(QJsonObject { { "sent", true } });
        });

    // The execution guide's signature: generated once per appointment, its signing address ready at once.
    context.onAuthed(
        "GET", "/v1/appointments/execution-signatures", [&store](const RecordedRequest& r, const QJsonObject&) {
            // The ids come as a repeated query key, one value each. With none given, nothing
            // matches and the list is empty.
            const QStringList ids = r.queryValues("appointment_ids[]");
            QJsonArray found;
            for (const QJsonValue& signature : store.all("execution_signatures")) {
                // The stored id may be a number or text, so it is turned into text before the
                // comparison: 12 and "12" both match a requested "12".
                if (ids.contains(signature.toObject().value("appointment_id").toVariant().toString()))
                    found.append(signature);
            }
            return FakeAnswer::json(QJsonObject { { "signatures", found } });
        });
    // Sending the guide again: the signature goes back to waiting, sent now.
    context.onAuthed("POST", "/v1/appointments/{id}/execution-signature/resend",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value("id");
            for (const QJsonValue& value : store.all("execution_signatures")) {
                const QJsonObject signature = value.toObject();
                if (signature.value("appointment_id").toVariant().toString() != id)
                    continue;
                // A signed guide is final. Without this check the update below would put it back
                // to "pending" and its signed state would be lost.
                if (signature.value("status").toString() == u"signed")
                    return DevContext::unprocessable(QStringLiteral("Esta guia já foi assinada."));
                // The viewing mark is cleared along with the new sending time, since the patient
                // has not opened this new sending yet.
                store.update("execution_signatures", DemoStore::idText(signature.value("id")),
                    { { "status", "pending" }, { "sent_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate) },
                        { "viewed_at", QJsonValue::Null } });
                return FakeAnswer::json(QJsonObject { { "message", QStringLiteral("Guia reenviada ao paciente.") } });
            }
            // Reached when no signature belongs to the appointment: the guide must have been
            // created before it can be sent again.
            return DevContext::notFound();
        });
    context.onAuthed("POST", "/v1/appointments/{id}/execution-term-signature",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QString id = r.params.value("id");
            if (!store.find("appointments", id))
                return DevContext::notFound();
            // The appointment's id is stored as the text from the path, and it also ends the
            // signing address. The record starts without "sent_at", which is set by a resend.
            const QJsonObject signature = store.create("execution_signatures",
                QJsonObject { { "appointment_id", id }, { "status", "pending" },
                    { "sign_url", QString(QStringLiteral("https://oravela.dev/assinar/guia-") + id) } });
            return FakeAnswer::json(QJsonObject { { "signature", signature } }, 201);
        });
    // One signing address for the documents of several executed services of a visit.
    context.onAuthed(
        "POST", "/v1/appointments/execution-batch-signature", [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonArray signatures;
            QStringList ids;
            for (const QJsonValue& value : r.json().toObject().value("appointment_ids").toArray()) {
                const QString id = value.toVariant().toString();
                const auto appointment = store.find("appointments", id);
                // One unknown appointment refuses the whole batch, so the client never gets an
                // address that covers only part of what it asked for.
                if (!appointment)
                    return DevContext::notFound();
                ids.append(id);
                signatures.append(QJsonObject { { "appointment_id", id },
                    { "title",
                        QString(
                            QString::fromUtf8("Guia de execução — ") + appointment->value("service").toString()) } });
            }
            // A body with no "appointment_ids", or with something other than a list, gives an
            // empty array above, so the loop does not run and the request ends here.
            if (ids.isEmpty())
                return DevContext::unprocessable(QStringLiteral("Informe os atendimentos."));
            // The address is made from the ids in the order they were sent: 4 and 7 end it with
            // "lote-4-7", and the same list gives the same address again.
            return FakeAnswer::json(QJsonObject {
                { "batch_url", QString(QStringLiteral("https://oravela.dev/assinar/lote-") + ids.join(u'-')) },
                { "signatures", signatures } });
        });
}

} // namespace oravela::dev
