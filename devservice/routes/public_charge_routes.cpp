// The page a patient pays a charge on, without a session: read by the charge's public token; a payment
// method chosen on it fixes the charge, which is paid on the third read after that.

#include "dev_context.h"
#include "financial_entries.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

// Reads and settles a charge found by scanning the store for its token; both handlers answer with
// the same reduced view, so the page can treat the reply to paying like a read. Payment is
// simulated through one stored counter, reads_after_pay: paying sets it to 0, and reading raises
// it until the charge turns received. The GET handler therefore writes to the store as well. A
// charge that has no counter yet is not changed by being read.
const QString publicChargesKey = QStringLiteral("patient_charges");

std::optional<QJsonObject> chargeByPublicToken(const DemoStore& store, const QString& token)
{
    // A stored charge without a public_token reads as empty text, so an empty token would match it
    // if the scan ran.
    if (token.isEmpty())
        return std::nullopt;
    for (const QJsonValue& value : store.all(publicChargesKey)) {
        if (value.toObject().value(u"public_token").toString() == token)
            return value.toObject();
    }
    return std::nullopt;
}

QJsonObject publicChargeView(const DemoStore& store, const QJsonObject& charge)
{
    // Neither lookup has to succeed: the clinic falls back to a generic name and the description
    // to empty text, so the charge can still be shown.
    const auto organization = store.find(QStringLiteral("organization"), QStringLiteral("1"));
    const auto entry = store.find(financialEntriesKey, DemoStore::idText(charge.value(u"entry_id")));
    QJsonObject view { { "clinic_name", organization ? organization->value(u"name") : QJsonValue("Clínica") },
        { "description", entry ? entry->value(u"description") : QJsonValue("") },
        { "amount_cents", charge.value(u"amount_cents") },
        { "paid", charge.value(u"status").toString() == u"received" },
        { "billing_type", charge.value(u"billing_type") }, { "methods", charge.value(u"methods") },
        { "max_installments", charge.value(u"max_installments") } };
    // A key that is missing or null is left out of the view, so the page can tell by its presence
    // which payment data exists.
    for (const char* key : { "pix_payload", "boleto_line", "hosted_url" }) {
        if (charge.value(QLatin1String(key)).isString())
            view.insert(QLatin1String(key), charge.value(QLatin1String(key)));
    }
    return view;
}

FakeAnswer readPublicCharge(DemoStore& store, const RecordedRequest& request)
{
    auto charge = chargeByPublicToken(store, request.params.value(QStringLiteral("token")));
    if (!charge)
        return DevContext::notFound();
    const QString id = DemoStore::idText(charge->value(u"id"));
    // The read is counted before it is compared: the counter goes 0 to 1, 2, then 3, and the third
    // read already answers paid because charge is replaced by the updated record. Once received,
    // the counter stops.
    if (charge->contains(u"reads_after_pay") && charge->value(u"status").toString() != u"received") {
        const int reads = charge->value(u"reads_after_pay").toInt() + 1;
        QJsonObject changes { { "reads_after_pay", reads } };
        if (reads >= 3)
            changes.insert("status", QStringLiteral("received"));
        charge = store.update(publicChargesKey, id, changes);
    }
    return FakeAnswer::json(publicChargeView(store, *charge));
}

FakeAnswer payPublicCharge(DemoStore& store, const RecordedRequest& request)
{
    const auto charge = chargeByPublicToken(store, request.params.value(QStringLiteral("token")));
    if (!charge)
        return DevContext::notFound();
    const QJsonObject body = request.json().toObject();
    const QString method = body.value(u"method").toString();
    // The charge's own list decides what is accepted; this check also stops a body without a
    // method before anything is written.
    if (!charge->value(u"methods").toArray().contains(method))
        return DevContext::unprocessable(QStringLiteral("Forma de pagamento indisponível para esta cobrança."));
    const QString id = DemoStore::idText(charge->value(u"id"));
    // Setting the counter to 0 starts the wait again. Installments that are missing or not a whole
    // number become 1, and zero or a negative number is raised to 1.
    QJsonObject changes { { "billing_type", method }, { "reads_after_pay", 0 },
        { "installment_count", std::max(1, body.value(u"installments").toInt(1)) } };
    if (method == u"pix")
        changes.insert(
            "pix_payload", QString(u"00020126580014br.gov.bcb.pix0136demo-" + id + u"5204000053039865802BR6304ABCD"));
    if (method == u"boleto") {
        changes.insert("boleto_line", QStringLiteral("23793.38128 60000.000003 00000.000700 3 84340000018000"));
        changes.insert("hosted_url", QString(u"https://pagar.exemplo/boleto/" + id));
    }
    if (method == u"credit_card")
        changes.insert("hosted_url", QString(u"https://pagar.exemplo/cartao/" + id));
    return FakeAnswer::json(publicChargeView(store, *store.update(publicChargesKey, id, changes)));
}

} // namespace

void registerPublicChargeRoutes(DevContext& context)
{
    // The handlers keep a reference to this store, so it must outlive the routes registered here.
    DemoStore& store = context.store();
    const QString path = QStringLiteral("/v1/public/patient-charges/{token}");
    context.server().on("GET", path, [&store](const RecordedRequest& r) { return readPublicCharge(store, r); });
    context.server().on(
        "POST", path + "/pay", [&store](const RecordedRequest& r) { return payPublicCharge(store, r); });
}

} // namespace oravela::dev
