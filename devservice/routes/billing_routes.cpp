// Patient charges and the patient-payment settings. Saved cards keep only what a payment provider would
// give back (brand and last digits), never the number or the security code; a connected gateway keeps
// only the last characters of its API key, never the key or the webhook token.

#include "dev_context.h"
#include "financial_entries.h"
#include "routes/routes.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString cardsKey = QStringLiteral("patient_saved_cards");
const QString chargesKey = QStringLiteral("patient_charges");
const QString paymentAccountsKey = QStringLiteral("patient_payment_accounts");

QString billingId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QJsonArray chargeRecordsWhere(
    const DemoStore& store, const QString& collection, const QString& field, const QJsonValue& value)
{
    QJsonArray kept;
    for (const QJsonValue& record : store.all(collection)) {
        if (DemoStore::idText(record.toObject().value(field)) == DemoStore::idText(value))
            kept.append(record);
    }
    return kept;
}

FakeAnswer chargeEntry(DemoStore& store, const RecordedRequest& request)
{
    const auto entry = store.find(QStringLiteral("financial_entries"), billingId(request));
    if (!entry)
        return DevContext::notFound();
    const QJsonObject body = request.json().toObject();
    const qint64 open = demoEntryOpenCents(*entry);
    QJsonObject charge = store.create(chargesKey,
        { { "entry_id", entry->value(u"id") }, { "patient_id", entry->value(u"patient_id") },
            { "billing_type", body.value(u"billing_type") }, { "value_cents", open },
            { "installments", body.value(u"installments").toInt(1) }, { "status", QStringLiteral("PENDING") },
            { "dunning_paused", false }, { "dunning_step", 0 },
            { "escrow", QJsonObject { { "status", QStringLiteral("NONE") } } } });
    charge = *store.update(chargesKey, DemoStore::idText(charge.value(u"id")),
        { { "hosted_url", QString(u"https://pagar.exemplo/" + DemoStore::idText(charge.value(u"id"))) } });
    return FakeAnswer::json(QJsonObject { { "charge", charge } });
}

FakeAnswer changeCharge(DemoStore& store, const RecordedRequest& request, const QJsonObject& changes)
{
    const auto charge = store.update(chargesKey, billingId(request), changes);
    return charge ? FakeAnswer::json(QJsonObject { { "charge", *charge } }) : DevContext::notFound();
}

// A payment fee of 2.99% plus R$ 0,49 per installment.
FakeAnswer simulatePayment(const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const qint64 amount = body.value(u"amount_cents").toInteger();
    const qint64 installments = std::max<qint64>(1, body.value(u"installments").toInteger());
    const qint64 fee = amount * 299 / 10000 + 49 * installments;
    return FakeAnswer::json(QJsonObject { { "amount_cents", amount }, { "fee_cents", fee },
        { "net_cents", amount - fee }, { "installment_cents", amount / installments } });
}

FakeAnswer connectGateway(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const QString key = body.value(u"api_key").toString();
    if (key.size() < 8)
        return DevContext::unprocessable(QStringLiteral("Chave de API inválida."));
    const QJsonObject account = store.create(paymentAccountsKey,
        { { "provider", body.value(u"provider") }, { "environment", body.value(u"environment") },
            { "label", body.value(u"label").toString(QStringLiteral("Conta conectada")) },
            { "api_key_last4", key.right(4) }, { "has_webhook_token", body.contains(u"webhook_token") },
            { "is_default", false }, { "status", QStringLiteral("APPROVED") }, { "documents", QJsonArray() } });
    return FakeAnswer::json(QJsonObject { { "account", account } });
}

void registerChargeRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString entries = QStringLiteral("/v1/financial/entries/{id}/");
    const QString base = QStringLiteral("/v1/billing/patient-payments/");
    context.onAuthed("GET", entries + "cards", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto entry = store.find(QStringLiteral("financial_entries"), billingId(r));
        return entry ? FakeAnswer::json(QJsonObject {
                   { "cards", chargeRecordsWhere(store, cardsKey, "patient_id", entry->value(u"patient_id")) } })
                     : DevContext::notFound();
    });
    context.onAuthed("GET", entries + "charges", [&store](const RecordedRequest& r, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "charges", chargeRecordsWhere(store, chargesKey, "entry_id", billingId(r)) } });
    });
    context.onAuthed("POST", entries + "charge",
        [&store](const RecordedRequest& r, const QJsonObject&) { return chargeEntry(store, r); });
    context.onAuthed(
        "POST", base + "simulate", [](const RecordedRequest& r, const QJsonObject&) { return simulatePayment(r); });
    context.onAuthed("PATCH", base + "cards/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto card = store.update(cardsKey, billingId(r), { { "authorized", true } });
        return card ? FakeAnswer::json(QJsonObject { { "card", *card } }) : DevContext::notFound();
    });
    context.onAuthed("DELETE", base + "cards/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove(cardsKey, billingId(r)) ? FakeAnswer::empty() : DevContext::notFound();
    });
    context.onAuthed(
        "POST", base + "charges/{id}/dunning/pause", [&store](const RecordedRequest& r, const QJsonObject&) {
            return changeCharge(store, r, { { "dunning_paused", r.json().toObject().value(u"paused").toBool() } });
        });
    context.onAuthed(
        "POST", base + "charges/{id}/dunning/advance", [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto charge = store.find(chargesKey, billingId(r));
            return changeCharge(
                store, r, { { "dunning_step", charge ? charge->value(u"dunning_step").toInt() + 1 : 0 } });
        });
    context.onAuthed("POST", base + "charges/{id}/capture", [&store](const RecordedRequest& r, const QJsonObject&) {
        return changeCharge(store, r, { { "status", QStringLiteral("CONFIRMED") } });
    });
    context.onAuthed("GET", base + "charges/{id}/escrow", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto charge = store.find(chargesKey, billingId(r));
        return charge ? FakeAnswer::json(QJsonObject { { "escrow", charge->value(u"escrow") } })
                      : DevContext::notFound();
    });
    context.onAuthed(
        "POST", base + "charges/{id}/escrow/release", [&store](const RecordedRequest& r, const QJsonObject&) {
            return changeCharge(store, r, { { "escrow", QJsonObject { { "status", QStringLiteral("RELEASED") } } } });
        });
    context.onAuthed("POST", base + "charges/{id}/refund", [&store](const RecordedRequest& r, const QJsonObject&) {
        const auto charge = store.find(chargesKey, billingId(r));
        if (!charge)
            return DevContext::notFound();
        const qint64 amount
            = r.json().toObject().value(u"amount_cents").toInteger(charge->value(u"value_cents").toInteger());
        return changeCharge(store, r, { { "status", QStringLiteral("REFUNDED") }, { "refunded_cents", amount } });
    });
}

void registerPaymentSettingsRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString base = QStringLiteral("/v1/billing/patient-payments/");
    context.onAuthed("PUT", base + "settings", [&store](const RecordedRequest& r, const QJsonObject&) {
        store.update(QStringLiteral("patient_payment_settings"), QStringLiteral("1"), r.json().toObject());
        return FakeAnswer::empty();
    });
    context.onAuthed("POST", base + "onboard", [&store](const RecordedRequest& r, const QJsonObject&) {
        QJsonObject account = r.json().toObject();
        account.insert("provider", QStringLiteral("asaas"));
        account.insert("status", QStringLiteral("AWAITING_DOCUMENTS"));
        account.insert("documents", QJsonArray());
        return FakeAnswer::json(QJsonObject { { "account", store.create(paymentAccountsKey, account) } });
    });
    context.onAuthed("POST", base + "connect",
        [&store](const RecordedRequest& r, const QJsonObject&) { return connectGateway(store, r); });
    context.onAuthed("PATCH", base + "accounts/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        const QJsonObject changes = r.json().toObject();
        if (changes.value(u"is_default").toBool()) {
            for (const QJsonValue& account : store.all(paymentAccountsKey))
                store.update(paymentAccountsKey, DemoStore::idText(account.toObject().value(u"id")),
                    { { "is_default", false } });
        }
        return store.update(paymentAccountsKey, billingId(r), changes) ? FakeAnswer::empty() : DevContext::notFound();
    });
    context.onAuthed("DELETE", base + "accounts/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
        return store.remove(paymentAccountsKey, billingId(r)) ? FakeAnswer::empty() : DevContext::notFound();
    });
    const auto storeDocument = [&store](const RecordedRequest& r, const QString& type) {
        if (!store.find(paymentAccountsKey, billingId(r)))
            return DevContext::notFound();
        const QString name = r.parts.isEmpty() ? QString() : r.parts.first().fileName;
        return FakeAnswer::json(QJsonObject { { "document",
            QJsonObject { { "type", type }, { "status", QStringLiteral("PENDING") }, { "file_name", name } } } });
    };
    context.onAuthed(
        "POST", base + "accounts/{id}/documents/{type}", [storeDocument](const RecordedRequest& r, const QJsonObject&) {
            return storeDocument(r, r.params.value(QStringLiteral("type")));
        });
    context.onAuthed("POST", base + "accounts/{id}/document-files/{file}",
        [storeDocument](
            const RecordedRequest& r, const QJsonObject&) { return storeDocument(r, QStringLiteral("REPLACED")); });
    context.onAuthed("DELETE", base + "accounts/{id}/document-files/{file}",
        [](const RecordedRequest&, const QJsonObject&) { return FakeAnswer::empty(); });
    context.onAuthed("POST", base + "routing-rules", [&store](const RecordedRequest& r, const QJsonObject&) {
        store.create(QStringLiteral("payment_routing_rules"), r.json().toObject());
        return FakeAnswer::empty(201);
    });
    const auto statement = [&store](const RecordedRequest& r, const QString& key) {
        QJsonArray rows;
        for (const QJsonValue& charge : store.all(chargesKey)) {
            if (charge.toObject().value(u"status").toString() == u"RECEIVED")
                rows.append(charge);
        }
        return FakeAnswer::json(QJsonObject { { key, rows }, { "start_date", r.queryValue("start_date") },
            { "end_date", r.queryValue("end_date") }, { "total", rows.size() } });
    };
    context.onAuthed("GET", base + "statement",
        [statement](const RecordedRequest& r, const QJsonObject&) { return statement(r, QStringLiteral("items")); });
    context.onAuthed("GET", base + "splits",
        [statement](const RecordedRequest& r, const QJsonObject&) { return statement(r, QStringLiteral("splits")); });
}

QString brandOf(const QString& number)
{
    if (number.startsWith(u'4'))
        return QStringLiteral("VISA");
    if (number.startsWith(u'5'))
        return QStringLiteral("MASTERCARD");
    return QStringLiteral("OUTRA");
}

FakeAnswer storeCard(DemoStore& store, const RecordedRequest& request)
{
    const QJsonObject body = request.json().toObject();
    const QString number = body.value(u"number").toString();
    const bool digitsOnly = std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c.isDigit(); });
    if (number.size() < 13 || number.size() > 19 || !digitsOnly)
        return DevContext::unprocessable(QStringLiteral("Número do cartão inválido."),
            QJsonObject { { "number", QJsonArray { QStringLiteral("Número do cartão inválido.") } } });
    const QJsonObject card {
        { "patient_id", body.value(u"patient_id") },
        { "holder_name", body.value(u"holder_name") },
        { "brand", brandOf(number) },
        { "last4", number.right(4) },
        { "expiry_month", body.value(u"expiry_month") },
        { "expiry_year", body.value(u"expiry_year") },
        { "authorized", false },
    };
    return FakeAnswer::json(QJsonObject { { "card", store.create(cardsKey, card) } }, 201);
}

} // namespace

void registerBillingRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("billing"));
    registerChargeRoutes(context);
    registerPaymentSettingsRoutes(context);
    DemoStore& store = context.store();
    context.onAuthed("POST", QStringLiteral("/v1/billing/patient-payments/cards"),
        [&store](const RecordedRequest& request, const QJsonObject&) { return storeCard(store, request); });
}

} // namespace oravela::dev
