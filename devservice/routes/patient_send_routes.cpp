/*
 * Answers the requests that send a medical record or a document to a patient. Each handler looks
 * up its item in the demo store, then hands the patient's id and the request body to one shared
 * method, which checks the channel and the patient's contact data and builds the reply. No message
 * leaves from here: a success is just a text naming the item and the channel. The store can change
 * in two places, the patient's e-mail and the document's status.
 */
#include "dev_context.h"
#include "routes/routes.h"

namespace oravela::dev {

namespace {

// Answers 422 when the patient lacks the contact needed. The "code" key is left out unless one is
// given.
FakeAnswer refusedDelivery(const QString& message, const QString& code = {})
{
    QJsonObject body { { "message", message } };
    if (!code.isEmpty())
        body.insert("code", code);
    return FakeAnswer::json(body, 422);
}

// A WhatsApp goes to the patient's number (a blank WhatsApp counts as none: the phone is used); an e-mail
// to the address sent, else the one on record, and "save_email" keeps a sent address on the patient.
FakeAnswer deliverToPatient(DemoStore& store, const QString& patientId, const QJsonObject& body, const QString& what)
{
    const QString channel = body.value(u"channel").toString();
    if (channel != u"whatsapp" && channel != u"email")
        return DevContext::unprocessable(QStringLiteral("Canal de envio inválido."));
    const auto patient = store.find(QStringLiteral("patients"), patientId);
    if (!patient)
        return DevContext::notFound();
    if (channel == u"whatsapp") {
        const QString whatsapp = patient->value(u"whatsapp").toString().trimmed();
        if (whatsapp.isEmpty() && patient->value(u"phone").toString().trimmed().isEmpty())
            return refusedDelivery(QStringLiteral("Paciente sem WhatsApp cadastrado."));
        return FakeAnswer::json(
            QJsonObject { { "message", QString(what + QStringLiteral(" enviado por WhatsApp.")) } });
    }
    // Trimming makes an address of blanks count as none. With neither a typed nor a recorded
    // address, the refusal carries a code, so a client can tell it from the others without reading
    // the message.
    const QString typed = body.value(u"email").toString().trimmed();
    if (typed.isEmpty() && patient->value(u"email").toString().trimmed().isEmpty())
        return refusedDelivery(
            QStringLiteral("Paciente sem e-mail cadastrado."), QStringLiteral("patient_email_missing"));
    if (!typed.isEmpty() && body.value(u"save_email").toBool())
        store.update(QStringLiteral("patients"), patientId, QJsonObject { { "email", typed } });
    return FakeAnswer::json(QJsonObject { { "message", QString(what + QStringLiteral(" enviado por e-mail.")) } });
}

// Another patient's item gives the same empty result as a missing one, and the caller answers 404
// to both. The stored patient_id goes through idText because the path parameter it is compared
// with is text.
std::optional<QJsonObject> itemOfPatient(const DemoStore& store, const QString& collection, const RecordedRequest& r)
{
    const auto item = store.find(collection, r.params.value(QStringLiteral("item")));
    return item && DemoStore::idText(item->value(u"patient_id")) == r.params.value(QStringLiteral("id")) ? item
                                                                                                         : std::nullopt;
}

} // namespace

void registerPatientSendRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("POST", "/v1/patients/{id}/medical-records/{item}/send",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            if (!itemOfPatient(store, QStringLiteral("medical_records"), r))
                return DevContext::notFound();
            return deliverToPatient(
                store, r.params.value(QStringLiteral("id")), r.json().toObject(), QStringLiteral("Registro"));
        });
    context.onAuthed("POST", "/v1/documents/{id}/send", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto document = store.find(QStringLiteral("documents"), r.params.value(QStringLiteral("id")));
        if (!document)
            return DevContext::notFound();
        // A document sent to the patient is in the patient's record.
        store.update(QStringLiteral("documents"), r.params.value(QStringLiteral("id")), { { "status", "published" } });
        // This path names no patient, so the owner is read from the document itself.
        return deliverToPatient(
            store, DemoStore::idText(document->value(u"patient_id")), r.json().toObject(), QStringLiteral("Documento"));
    });
}

} // namespace oravela::dev
