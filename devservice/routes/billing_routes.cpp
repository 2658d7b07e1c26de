// The patient-payment settings: preferences, accounts and their documents, routing rules and the statement
// (the charges themselves are in patient_charge_routes.cpp). A connected gateway keeps only the last
// characters of its API key, never the key or the webhook token.

#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString chargesKey = QStringLiteral("patient_charges");
const QString paymentAccountsKey = QStringLiteral("patient_payment_accounts");

QString billingId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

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
            { "provider_label", QStringLiteral("Asaas") }, { "is_default", false },
            { "status", QStringLiteral("connected") }, { "documents", QJsonArray() } });
    return FakeAnswer::json(QJsonObject { { "account", account } });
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
        account.insert("provider_label", QStringLiteral("Asaas"));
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
            if (charge.toObject().value(u"status").toString() == u"received")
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

} // namespace

void registerBillingRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("billing"));
    registerPatientChargeRoutes(context);
    registerPaymentSettingsRoutes(context);
}

} // namespace oravela::dev
