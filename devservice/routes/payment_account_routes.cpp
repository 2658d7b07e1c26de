// The clinic's payment account: the balance moves with every outflow, and money leaves only with the
// confirmation code when the outflow confirmation is on. The demo "sends" the code nowhere: it is the one
// written in data/README.md.

#include "dev_context.h"
#include "routes/routes.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUuid>

#include <algorithm>

namespace oravela::dev {

namespace {

const QString accountKey = QStringLiteral("payment_account");
const QString demoOutflowCode = QStringLiteral("123456");

QString accountRouteId(const RecordedRequest& request) { return request.params.value(QStringLiteral("id")); }

QJsonObject paymentAccount(const DemoStore& store)
{
    return store.find(accountKey, QStringLiteral("1")).value_or(QJsonObject {});
}

bool outflowNeedsCode(const DemoStore& store)
{
    const QJsonObject settings
        = store.find(QStringLiteral("outflow_confirmations"), QStringLiteral("1")).value_or(QJsonObject {});
    return !settings.value(u"emails").toArray().isEmpty() || !settings.value(u"phones").toArray().isEmpty();
}

// nullopt when the outflow may go on; else the refusal the client shows as the code step.
std::optional<FakeAnswer> outflowRefusal(const DemoStore& store, const QJsonObject& body)
{
    if (!outflowNeedsCode(store))
        return std::nullopt;
    if (!body.contains(u"confirmation_code"))
        return FakeAnswer::json(QJsonObject { { "confirmation_required", true },
                                    { "confirmation_id", QUuid::createUuid().toString(QUuid::WithoutBraces) },
                                    { "message", QStringLiteral("Informe o código de confirmação enviado.") } },
            428);
    if (body.value(u"confirmation_code").toString() != demoOutflowCode)
        return DevContext::unprocessable(QStringLiteral("Código de confirmação inválido."));
    return std::nullopt;
}

// Debits the balance and records the movement; refuses more than the balance.
FakeAnswer moveMoneyOut(DemoStore& store, const RecordedRequest& request, qint64 value, const QString& description)
{
    const QJsonObject body = request.json().toObject();
    if (const auto refusal = outflowRefusal(store, body))
        return *refusal;
    const qint64 balance = paymentAccount(store).value(u"balance_cents").toInteger();
    if (value <= 0 || value > balance)
        return DevContext::unprocessable(QStringLiteral("Saldo insuficiente para esta operação."));
    store.update(accountKey, QStringLiteral("1"), { { "balance_cents", balance - value } });
    const QJsonObject transfer = store.create(QStringLiteral("account_transfers"),
        { { "direction", QStringLiteral("out") }, { "value_cents", value }, { "description", description },
            { "status", QStringLiteral("DONE") }, { "created_at", store.clock().nowText() } });
    return FakeAnswer::json(QJsonObject { { "transfer", transfer }, { "balance_cents", balance - value } });
}

void registerBalanceRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/billing/patient-payments/balance"),
        [&store](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "balance_cents", paymentAccount(store).value(u"balance_cents") } });
        });
    const QString automatic = QStringLiteral("/v1/financial/anticipations/automatic");
    context.onAuthed("GET", automatic, [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(QJsonObject {
            { "credit_card_automatic_enabled", paymentAccount(store).value(u"credit_card_automatic_enabled") } });
    });
    context.onAuthed("PUT", automatic, [&store](const RecordedRequest& r, const QJsonObject&) {
        const bool enabled = r.json().toObject().value(u"enabled").toBool();
        store.update(accountKey, QStringLiteral("1"), { { "credit_card_automatic_enabled", enabled } });
        return FakeAnswer::json(QJsonObject { { "credit_card_automatic_enabled", enabled } });
    });
    const auto anticipation = [](const RecordedRequest& r, const QString& status) {
        return FakeAnswer::json(QJsonObject { { "charge_id", r.json().toObject().value(u"charge_id") },
            { "fee_cents", 1290 }, { "net_cents", 88710 }, { "status", status } });
    };
    context.onAuthed("POST", QStringLiteral("/v1/financial/anticipations/simulate"),
        [anticipation](const RecordedRequest& r, const QJsonObject&) { return anticipation(r, "SIMULATED"); });
    context.onAuthed("POST", QStringLiteral("/v1/financial/anticipations"),
        [anticipation](const RecordedRequest& r, const QJsonObject&) { return anticipation(r, "PENDING"); });
}

// `missing_account` in payment_account/demo_switches.json stands for a clinic without a payment account: the
// account's pages are refused as the service refuses them.
std::optional<FakeAnswer> missingAccountRefusal(const DemoStore& store)
{
    const auto switches = store.find(QStringLiteral("demo_switches"), QStringLiteral("1"));
    if (!switches || !switches->value(u"missing_account").toBool())
        return std::nullopt;
    return FakeAnswer::json(
        QJsonObject { { "message", QStringLiteral("Conta de recebimento Asaas não configurada para esta clínica.") } },
        409);
}

FakeAnswer listChargebacks(const DemoStore& store, const RecordedRequest& request)
{
    if (const auto refusal = missingAccountRefusal(store))
        return *refusal;
    const QJsonArray all = store.all(QStringLiteral("chargebacks"));
    const qsizetype offset = std::max(0, request.queryValue(QStringLiteral("offset")).toInt());
    const QString limitText = request.queryValue(QStringLiteral("limit"));
    const qsizetype limit = limitText.isEmpty() ? 50 : std::max(0, limitText.toInt());
    QJsonArray page;
    for (qsizetype index = offset; index < all.size() && page.size() < limit; ++index)
        page.append(all.at(index));
    return FakeAnswer::json(QJsonObject { { "items", page }, { "total", all.size() } });
}

void registerChargebackRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed("GET", QStringLiteral("/v1/financial/chargebacks"),
        [&store](const RecordedRequest& r, const QJsonObject&) { return listChargebacks(store, r); });
    context.onAuthed("POST", QStringLiteral("/v1/financial/chargebacks/{id}/dispute"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const auto chargeback = store.update(QStringLiteral("chargebacks"), accountRouteId(r),
                { { "status", QStringLiteral("IN_DISPUTE") }, { "can_dispute", false },
                    { "evidence_count", r.parts.size() } });
            if (!chargeback)
                return DevContext::notFound();
            const QString message = QStringLiteral("Defesa enviada com %1 arquivo(s).").arg(r.parts.size());
            return FakeAnswer::json(QJsonObject { { "chargeback", *chargeback }, { "message", message } });
        });
}

void registerPixRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", QStringLiteral("/v1/financial/pix-receiving"), [&store](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "keys", store.all(QStringLiteral("pix_keys")) },
                { "qr_codes", store.all(QStringLiteral("pix_qr_codes")) } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/pix-keys"), [&store](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "key",
                store.create(QStringLiteral("pix_keys"),
                    { { "type", QStringLiteral("EVP") }, { "key", QUuid::createUuid().toString(QUuid::WithoutBraces) },
                        { "status", QStringLiteral("ACTIVE") } }) } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/pix-qr-codes"), [&store](const RecordedRequest& r, const QJsonObject&) {
            QJsonObject code = r.json().toObject();
            code.insert(
                "payload", QString(u"00020126580014br.gov.bcb.pix0136" + code.value(u"address_key").toString()));
            return FakeAnswer::json(QJsonObject { { "qr_code", store.create(QStringLiteral("pix_qr_codes"), code) } });
        });
    for (const QString& collection : { QStringLiteral("pix_keys"), QStringLiteral("pix_qr_codes") }) {
        const QString path = collection == u"pix_keys" ? QStringLiteral("/v1/financial/pix-keys/{id}")
                                                       : QStringLiteral("/v1/financial/pix-qr-codes/{id}");
        context.onAuthed("DELETE", path, [&store, collection](const RecordedRequest& r, const QJsonObject&) {
            return store.remove(collection, accountRouteId(r)) ? FakeAnswer::json(QJsonObject { { "deleted", true } })
                                                               : DevContext::notFound();
        });
    }
}

void registerOutflowRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/transfers/quote"), [](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(QJsonObject { { "fee_cents", 0 }, { "free_transfers_left", 29 } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/transfers"), [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject body = r.json().toObject();
            const QString to
                = body.contains(u"pix_key") ? QStringLiteral("Saque Pix") : QStringLiteral("Transferência interna");
            return moveMoneyOut(store, r, body.value(u"value_cents").toInteger(), to);
        });
    context.onAuthed("POST", QStringLiteral("/v1/financial/bill-payments/simulate"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            return FakeAnswer::json(
                QJsonObject { { "identification_field", r.json().toObject().value(u"identification_field") },
                    { "value_cents", 23000 }, { "beneficiary", QStringLiteral("Laboratório Prótese Sul") },
                    { "due_date", store.clock().today().addDays(5).toString(Qt::ISODate) } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/bill-payments"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return moveMoneyOut(store, r, 23000, QStringLiteral("Pagamento de boleto"));
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/pix-payments/decode"), [](const RecordedRequest&, const QJsonObject&) {
            return FakeAnswer::json(
                QJsonObject { { "value_cents", 15000 }, { "receiver", QStringLiteral("Dental Sul") } });
        });
    context.onAuthed(
        "POST", QStringLiteral("/v1/financial/pix-payments"), [&store](const RecordedRequest& r, const QJsonObject&) {
            return moveMoneyOut(store, r, 15000, QStringLiteral("Pagamento Pix — Dental Sul"));
        });
    context.onAuthed("PUT", QStringLiteral("/v1/financial/outflow-confirmation"),
        [&store](const RecordedRequest& r, const QJsonObject&) {
            const QJsonObject body = r.json().toObject();
            if (const auto refusal = outflowRefusal(store, body))
                return *refusal;
            const auto settings = store.update(QStringLiteral("outflow_confirmations"), QStringLiteral("1"),
                { { "emails", body.value(u"emails") }, { "phones", body.value(u"phones") } });
            return FakeAnswer::json(*settings);
        });
}

} // namespace

void registerPaymentAccountRoutes(DevContext& context)
{
    context.loadArea(QStringLiteral("payment_account"));
    registerBalanceRoutes(context);
    registerChargebackRoutes(context);
    registerPixRoutes(context);
    registerOutflowRoutes(context);
}

} // namespace oravela::dev
