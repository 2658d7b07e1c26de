// The partner network: the catalogue (with the switches that block new requests or answer 404), the
// requests per box with the city filter, the accept/complete/cancel/rate changes, creation with the
// consent check and the fee worked out like the service does, and the shared exams' addresses.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace oravela::dev {

namespace {

// A missing switches record gives an empty object, so each switch then reads as off.
QJsonObject sorvenaSwitches(const DemoStore& store)
{
    return store.find(QStringLiteral("sorvena_switches"), QStringLiteral("demo")).value_or(QJsonObject());
}

// Takes the stored catalogue without its id and adds the block reason from the switches when that
// is a string. The route that creates requests uses the same string test, so the notice and the
// refusal appear together.
QJsonObject sorvenaCatalogue(const DemoStore& store)
{
    QJsonObject catalogue
        = store.find(QStringLiteral("sorvena_meta"), QStringLiteral("catalogue")).value_or(QJsonObject());
    catalogue.remove(QStringLiteral("id"));
    const QJsonValue blocked = sorvenaSwitches(store).value(u"blocked_reason");
    if (blocked.isString())
        catalogue.insert(QStringLiteral("blocked_reason"), blocked);
    return catalogue;
}

// The fee in integers: the percentage in ten-thousandths, halves away from zero, capped at 90 %.
qint64 sorvenaDemoFee(const QJsonObject& catalogue, bool referral, qint64 payout)
{
    // Anything but a patient referral pays the flat material fee, and neither the percentage nor
    // the minimum applies.
    if (!referral)
        return catalogue.value(u"material_fee_cents").toInteger();
    if (catalogue.value(u"fee_mode").toString() != u"percent")
        return catalogue.value(u"fee_cents").toInteger();
    // A percentage of 10 becomes 100000 units out of 1000000. The upper limit of 900000 also keeps
    // the denominator below at 100000 or more, so the division never meets zero.
    const qint64 units
        = std::clamp<qint64>(std::llround(catalogue.value(u"fee_percent").toDouble() * 10000), 0, 900000);
    // The percentage is of the total, not of the payout, hence payout * units / (1000000 - units).
    // A payout of 10000 cents at 10 % gives 10000 * 100000 / 900000 = 1111.1, so 1111 cents, and
    // the total of 11111 holds a fee of about a tenth. Doubling both sides and adding the
    // denominator does the rounding without floating point.
    const qint64 denominator = 1000000 - units;
    const qint64 computed = units == 0 ? 0 : (2 * payout * units + denominator) / (2 * denominator);
    // The minimum also applies when the percentage is zero.
    return std::max(computed, catalogue.value(u"fee_min_cents").toInteger());
}

// "sent" and "accepted" ignore the city. "available" leaves out the demo's own requests and those
// no longer open, where a missing status counts as open. Any other box name, an empty one
// included, matches nothing.
bool sorvenaInBox(const QJsonObject& request, const QString& box, const QString& city)
{
    const bool mine = request.value(u"is_mine").toBool();
    if (box == u"sent")
        return mine;
    if (box == u"accepted")
        return request.value(u"accepted_by_me").toBool();
    if (box != u"available" || mine || request.value(u"status").toString(QStringLiteral("open")) != u"open")
        return false;
    return city.isEmpty() || request.value(u"city").toString().compare(city, Qt::CaseInsensitive) == 0;
}

FakeAnswer sorvenaRequestAnswer(const QJsonObject& request)
{
    return FakeAnswer::json(QJsonObject { { "request", request } });
}

// Applies one step of a request's life: open to accepted to completed, or open to cancelled, with
// rating allowed once completed. Each branch checks status and, for the first three actions, who
// owns or accepted the request, then only fills `changes`. The single update at the end writes
// them, so a refused action alters nothing.
FakeAnswer sorvenaChange(DemoStore& store, const QJsonObject& request, const QString& action, const QJsonObject& body)
{
    const QString id = DemoStore::idText(request.value("id"));
    const QString status = request.value(u"status").toString(QStringLiteral("open"));
    QJsonObject changes;
    if (action == u"accept") {
        if (status != u"open" || request.value(u"is_mine").toBool())
            return DevContext::unprocessable(QStringLiteral("Esse pedido já não está aberto."));
        changes = { { "status", "accepted" }, { "accepted_by_me", true },
            { "accepted_by", QJsonObject { { "name", "Clínica Demo Oravela" }, { "phone", "(11) 4000-1234" } } } };
        // A request may carry just a count of shared exams. Accepting it then adds one sample
        // entry, whatever the count, with an id such as "7-exam-1" for request 7. A list already
        // present is kept.
        if (request.value(u"shared_attachments_count").toInt() > 0
            && request.value(u"shared_attachments").toArray().isEmpty())
            changes.insert("shared_attachments",
                QJsonArray { QJsonObject { { "id", QString(id + "-exam-1") }, { "file_name", "Exame enviado.pdf" } } });
    } else if (action == u"complete") {
        if (status != u"accepted" || !request.value(u"accepted_by_me").toBool())
            return DevContext::unprocessable(QStringLiteral("Só quem aceitou marca como feito."));
        changes
            = { { "status", "completed" }, { "patient_rating_url", QString("https://avaliar.oravela.dev/r/" + id) } };
    } else if (action == u"cancel") {
        if (status != u"open" || !request.value(u"is_mine").toBool())
            return DevContext::unprocessable(QStringLiteral("Só um pedido seu em aberto pode ser cancelado."));
        changes = { { "status", "cancelled" } };
    } else if (action == u"rate") {
        // toInt gives 0 for a missing, textual or fractional rating, so 4.5 is refused by the
        // range test like 0 or 6.
        const int rating = body.value(u"rating").toInt();
        if (status != u"completed" || rating < 1 || rating > 5)
            return DevContext::unprocessable(QStringLiteral("A avaliação vai de 1 a 5, depois de feito."));
        changes = { { "my_rating", rating }, { "my_review", body.value(u"review") } };
    } else {
        return DevContext::notFound();
    }
    // Answers with the record the update returns, or with the request as it was found if the
    // update returns nothing.
    return sorvenaRequestAnswer(store.update("sorvena_requests", id, changes).value_or(request));
}

// Builds the record without saving it; the route stores the result. It expects the route's checks
// on consent, patient and city to have passed already.
QJsonObject sorvenaCreated(const DemoStore& store, const QJsonObject& body)
{
    const bool referral = body.value(u"kind").toString() == u"patient";
    const QJsonObject catalogue = sorvenaCatalogue(store);
    const qint64 payout = body.value(u"payout_cents").toInteger();
    const qint64 fee = sorvenaDemoFee(catalogue, referral, payout);
    // The body is copied first, so status, ownership, fee and total overwrite whatever the caller
    // sent under those names. The consent flag is dropped and not stored.
    QJsonObject request = body;
    request.remove("consent");
    request.insert("status", "open");
    request.insert("is_mine", true);
    request.insert("accepted_by_me", false);
    request.insert("requested_by", "Demo Oravela");
    request.insert("fee_cents", fee);
    request.insert("total_cents", payout + fee);
    request.insert("created_at", store.clock().nowText());
    if (referral) {
        const auto patient = store.find("patients", DemoStore::idText(body.value("patient_id")));
        if (patient)
            request.insert("patient",
                QJsonObject { { "full_name", patient->value("full_name") }, { "phone", patient->value("phone") } });
        // Only the numbers of shared items are added here, and sorvenaChange later reads the
        // attachment count when the request is accepted.
        request.insert("shared_attachments_count", body.value(u"attachment_ids").toArray().size());
        request.insert("shared_records_count", body.value(u"record_ids").toArray().size());
    }
    for (const QJsonValue& clinic : catalogue.value(u"clinics").toArray()) {
        // Compares JSON values, so the type has to agree too: the text "3" does not match a clinic
        // whose id is the number 3. Without a match the request has no `target`.
        if (clinic.toObject().value(u"id") == body.value(u"target_tenant_id"))
            request.insert("target", QJsonObject { { "name", clinic.toObject().value(u"name") } });
    }
    return request;
}

} // namespace

void registerSorvenaRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("sorvena"));
    DemoStore& store = context.store();
    context.onAuthed("GET", "/v1/sorvena/meta", [&store](const RecordedRequest&, const QJsonObject&) {
        // This switch hides the catalogue alone; the request routes below do not consult it.
        if (sorvenaSwitches(store).value(u"not_released").toBool())
            return DevContext::notFound();
        return FakeAnswer::json(sorvenaCatalogue(store));
    });
    context.onAuthed("GET", "/v1/sorvena/requests", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QString box = r.queryValue("box");
        const QString city = r.queryValue("city").trimmed();
        QJsonArray requests;
        for (const QJsonValue& value : store.all("sorvena_requests")) {
            if (sorvenaInBox(value.toObject(), box, city))
                requests.append(value);
        }
        return FakeAnswer::json(QJsonObject { { "requests", requests } });
    });
    context.onAuthed("POST", "/v1/sorvena/requests", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject body = r.json().toObject();
        // The block comes before the checks on the body, so even an incomplete request is answered
        // with the block reason.
        if (sorvenaSwitches(store).value(u"blocked_reason").isString())
            return DevContext::unprocessable(sorvenaSwitches(store).value(u"blocked_reason").toString());
        const bool referral = body.value(u"kind").toString() == u"patient";
        // Consent must be the JSON value true; a text "true" or the number 1 is refused. Material
        // requests skip this check and the patient lookup.
        if (referral && body.value(u"consent") != QJsonValue(true))
            return DevContext::unprocessable(QStringLiteral("O paciente precisa autorizar o envio dos dados."));
        if (referral && !store.find("patients", DemoStore::idText(body.value("patient_id"))))
            return DevContext::unprocessable(QStringLiteral("Paciente não encontrado."));
        if (body.value(u"city").toString().trimmed().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe a cidade."));
        return FakeAnswer::json(
            QJsonObject { { "request", store.create("sorvena_requests", sorvenaCreated(store, body)) } }, 201);
    });
    context.onAuthed(
        "POST", "/v1/sorvena/requests/{id}/{action}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto request = store.find("sorvena_requests", r.params.value("id"));
            if (!request)
                return DevContext::notFound();
            // The action name goes on unchecked, and sorvenaChange answers 404 for one it does not
            // know.
            return sorvenaChange(store, *request, r.params.value("action"), r.json().toObject());
        });
    context.onAuthed("GET", "/v1/sorvena/requests/{id}/attachments/{attachment}",
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto request = store.find("sorvena_requests", r.params.value("id"));
            // An unknown request and one not accepted by the demo clinic get the same 404, so
            // exams have an address only after acceptance.
            if (!request || !request->value(u"accepted_by_me").toBool())
                return DevContext::notFound();
            const QString address = "https://files.oravela.dev/sorvena/" + r.params.value("id") + "/"
                + r.params.value("attachment") + ".pdf";
            return FakeAnswer::json(QJsonObject { { "download_url", address } });
        });
}

} // namespace oravela::dev
