// What the patient form asks of the service besides the patient itself: its field settings, the AI
// reading of an identity document, the photo, the self-registration link, and a stand-in for the two public postcode
// services (area "postcode": one record per CEP, in the primary service's shape).

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Photos are kept apart from the patients, under the patient's own id, so patient answers carry
// only the address and not the image.
const QString patientFormPhotosKey = QStringLiteral("patient_photos");

// Returns the first `photo` part that has content. An empty part is passed over, so it gives the
// same result as no part at all.
std::optional<QByteArray> photoPart(const RecordedRequest& request)
{
    for (const auto& part : request.parts) {
        if (part.name == u"photo" && !part.body.isEmpty())
            return part.body;
    }
    return std::nullopt;
}

FakeAnswer savePhoto(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    const std::optional<QByteArray> bytes = photoPart(request);
    // Checked before the photo, so an unknown patient is answered as not found even when the
    // upload is empty as well.
    if (!store.find(QStringLiteral("patients"), id))
        return DevContext::notFound();
    if (!bytes)
        return DevContext::unprocessable(QStringLiteral("Envie a foto no campo \"photo\"."));
    // Removing first leaves one photo per patient: the new record takes the same id the old one
    // had.
    store.remove(patientFormPhotosKey, id);
    // Base64 lets the raw bytes live in a JSON text, at four characters for every three bytes. The
    // photo route below decodes them, so both ends must change together.
    store.create(
        patientFormPhotosKey, QJsonObject { { "id", id }, { "bytes", QString::fromLatin1(bytes->toBase64()) } });
    // The address uses the host the client itself called, so it works under whatever name and port
    // the client reaches the service. The path is the same for every photo of a patient; the hash
    // after `v` changes with the bytes, so a client that caches by address loads the new picture.
    // The photo route ignores `v`.
    const QString url = QStringLiteral("http://") + QString::fromUtf8(request.header("Host"))
        + QStringLiteral("/dev/patient-photos/") + id + QStringLiteral("?v=") + QString::number(qHash(*bytes));
    store.update(QStringLiteral("patients"), id, QJsonObject { { "photo_url", url } });
    return FakeAnswer::json(QJsonObject { { "photo_url", url } });
}

FakeAnswer removePhoto(DemoStore& store, const RecordedRequest& request)
{
    const QString id = request.params.value(QStringLiteral("id"));
    if (!store.find(QStringLiteral("patients"), id))
        return DevContext::notFound();
    // Whether a photo exists isn't checked, so a patient without one gets the same answer.
    store.remove(patientFormPhotosKey, id);
    // Must go along with the removal, or the patient would keep an address that leads to no photo.
    store.update(QStringLiteral("patients"), id, QJsonObject { { "photo_url", QJsonValue::Null } });
    return FakeAnswer::json(QJsonObject { { "message", "Foto removida." } });
}

// The AI reading is canned: any non-empty file reads as the same demo document.
FakeAnswer readDocument(const RecordedRequest& request)
{
    // The part must be named `file`; its type and file name play no role.
    const bool hasFile = std::any_of(request.parts.cbegin(), request.parts.cend(),
        [](const auto& part) { return part.name == u"file" && !part.body.isEmpty(); });
    if (!hasFile)
        return DevContext::unprocessable(QStringLiteral("Envie o documento no campo \"file\"."));
    return FakeAnswer::json(QJsonObject { { "fields",
        QJsonObject { { "first_name", "Joana" }, { "last_name", "Prado Lima" }, { "document", "52998224725" },
            { "rg", "12.345.678-9" }, { "birth_date", "1990-05-21" } } } });
}

void servePostcodes(DevContext& context)
{
    DemoStore& store = context.store();
    context.server().on(
        "GET", QStringLiteral("/dev/postcode/primary/ws/{cep}/json"), [&store](const RecordedRequest& r) {
            // The CEP in the path is compared with the record's id as it stands; a hyphen isn't
            // taken out.
            const auto address = store.find(QStringLiteral("postcodes"), r.params.value(QStringLiteral("cep")));
            // The two services report an unknown CEP differently: this one with `erro` in the
            // body, the fallback with a 404. A client has to handle both.
            if (!address)
                return FakeAnswer::json(QJsonObject { { "erro", true } });
            QJsonObject answer = *address;
            // The record is stored under its CEP as `id`. take() removes that key from the copy
            // and returns its value, so the answer has `cep` and no `id`.
            answer.insert("cep", answer.take(QStringLiteral("id")));
            return FakeAnswer::json(answer);
        });
    context.server().on(
        "GET", QStringLiteral("/dev/postcode/fallback/api/cep/v1/{cep}"), [&store](const RecordedRequest& r) {
            const auto address = store.find(QStringLiteral("postcodes"), r.params.value(QStringLiteral("cep")));
            if (!address)
                return FakeAnswer::json(QJsonObject { { "message", "CEP não encontrado" } }, 404);
            // The same record in the other service's shape: `logradouro` becomes `street`,
            // `bairro` becomes `neighborhood`, and so on. Both routes thus agree on every address.
            return FakeAnswer::json(QJsonObject { { "street", address->value(u"logradouro") },
                { "neighborhood", address->value(u"bairro") }, { "city", address->value(u"localidade") },
                { "state", address->value(u"uf") } });
        });
}

} // namespace

void registerPatientFormRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("postcode"));
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/patient-field-settings"), [&store](const RecordedRequest&, const QJsonObject&) {
            // Both lists are read at each request, so settings changed in the store show up
            // without registering the routes again.
            return FakeAnswer::json(
                QJsonObject { { "fields", store.allWithoutIds(QStringLiteral("patient_field_settings")) },
                    { "custom_fields", store.allWithoutIds(QStringLiteral("patient_custom_fields")) } });
        });
    context.onAuthed("POST", QStringLiteral("/v1/patients/read-document"),
        [](const RecordedRequest& r, const QJsonObject&) { return readDocument(r); });
    context.onAuthed("POST", QStringLiteral("/v1/patients/{id}/photo"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return savePhoto(store, r); });
    context.onAuthed("DELETE", QStringLiteral("/v1/patients/{id}/photo"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return removePhoto(store, r); });
    // The address savePhoto writes into `photo_url` leads here. It is outside onAuthed, so the
    // picture is fetched by its address alone, without a user.
    context.server().on("GET", QStringLiteral("/dev/patient-photos/{id}"), [&store](const RecordedRequest& r) {
        const auto photo = store.find(patientFormPhotosKey, r.params.value(QStringLiteral("id")));
        if (!photo)
            return DevContext::notFound();
        return FakeAnswer::text(
            QByteArray::fromBase64(photo->value(u"bytes").toString().toLatin1()), 200, "image/jpeg");
    });
    servePostcodes(context);
    // The settings routes are registered from here, so whoever calls this function must not
    // register them a second time.
    registerPatientSettingsRoutes(context);
}

} // namespace oravela::dev
