/*
 * Turns each account operation into one HTTP request: a path, then a query, JSON body or form
 * where the operation takes one, passed to a fetch call on m_api that also settles which part of
 * the answer comes back. The methods contain no co_await or co_return, so they are ordinary
 * functions that build the request before returning and hand the caller m_api's task. No results
 * are kept here, so an operation done in steps, such as simulating and then paying a bill, is
 * joined only by what the caller passes again. Where a confirmation is merged in, its position
 * among the writes decides who wins a shared key.
 */
#include "core/api/payment_account/payment_account_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString patientPaymentsPath(QStringView view) { return apiPath({ u"billing", u"patient-payments", view }); }

// Later entries win: the order of the writes decides which value a repeated key keeps.
JsonBody& writeEntries(JsonBody& body, const QJsonObject& entries)
{
    // The result of put is dropped, so the loop relies on put changing body in place. With no
    // entries body stays as it was, so callers can pass an empty confirmation without a special
    // case.
    for (auto it = entries.begin(); it != entries.end(); ++it)
        body.put(it.key(), it.value());
    // Returns the reference it was given, so a chained put or opt still writes to the caller's own
    // body and not to a copy.
    return body;
}

bool automaticAnticipationOf(const QJsonValue& body)
{
    // Strict comparison with a JSON boolean: {"credit_card_automatic_enabled": true} gives true,
    // while 1, "true", null or a missing key gives false. A body that is not an object becomes an
    // empty one in toObject() and also gives false, so a malformed answer reads as disabled rather
    // than as an error.
    return body.toObject().value(u"credit_card_automatic_enabled") == QJsonValue(true);
}

// Paying a bill waits for the bank's answer.
CallOptions billPaymentOptions() { return CallOptions::receiveOnly(std::chrono::seconds(90)); }

} // namespace

// A const at namespace scope would be private to this source file; the extern declaration in the
// included header is what lets other files link to it.
const Provider<PaymentAccountApi> paymentAccountApiProvider { "paymentAccountApiProvider",
    areaOnHttpClient<PaymentAccountApi> };

PaymentAccountApi::PaymentAccountApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> PaymentAccountApi::getAsaasAccountStatus() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"financial", u"account-status" })));
}

QCoro::Task<qint64> PaymentAccountApi::getPatientPaymentBalance() const
{
    return m_api.fetchCount(ApiRequest::get(patientPaymentsPath(u"balance")), QStringLiteral("balance_cents"));
}

QCoro::Task<ObjectWithRecords> PaymentAccountApi::getPatientPaymentTransfers(qint64 offset) const
{
    // The page size is fixed, so a caller moves through the list by raising offset in steps of 20:
    // 0, then 20, then 40. The offset is sent as given, with no range check here.
    return m_api.fetchObjectWithRecords(
        ApiRequest::get(patientPaymentsPath(u"transfers")).withQuery(ApiQuery().add("offset", offset).add("limit", 20)),
        QStringLiteral("items"));
}

QCoro::Task<QJsonObject> PaymentAccountApi::getPatientPaymentUpcoming() const
{
    return m_api.fetchObject(ApiRequest::get(patientPaymentsPath(u"upcoming")));
}

QCoro::Task<QJsonObject> PaymentAccountApi::getOpenPatientCharges() const
{
    return m_api.fetchObject(ApiRequest::get(patientPaymentsPath(u"open-charges")));
}

QCoro::Task<QJsonObject> PaymentAccountApi::getReceivedSplits() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"financial", u"received-splits" }))
                                 .withQuery(ApiQuery().add("offset", 0).add("limit", 20)));
}

QCoro::Task<bool> PaymentAccountApi::getAutomaticAnticipation() const
{
    return m_api.fetchMapped<bool>(
        ApiRequest::get(apiPath({ u"financial", u"anticipations", u"automatic" })), &automaticAnticipationOf);
}

QCoro::Task<bool> PaymentAccountApi::setAutomaticAnticipation(bool enabled) const
{
    // The request and the answer name the setting differently: "enabled" goes out,
    // "credit_card_automatic_enabled" is read back. The result comes from the answer and not from
    // the argument, through the same mapper as getAutomaticAnticipation, so both methods judge the
    // state alike.
    return m_api.fetchMapped<bool>(ApiRequest::put(apiPath({ u"financial", u"anticipations", u"automatic" }))
                                       .withBody(JsonBody().put("enabled", enabled).toObject()),
        &automaticAnticipationOf);
}

QCoro::Task<QJsonObject> PaymentAccountApi::simulateAnticipation(const QString& chargeId) const
{
    // Same body as requestAnticipation; only the last path segment, "simulate", separates the
    // trial from the real request.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"anticipations", u"simulate" }))
                                 .withBody(JsonBody().put("charge_id", chargeId).toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::requestAnticipation(const QString& chargeId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"anticipations" }))
                                 .withBody(JsonBody().put("charge_id", chargeId).toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::listChargebacks() const
{
    // The window is fixed at the first 50 entries; offset is not a parameter here, unlike in
    // getPatientPaymentTransfers.
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"financial", u"chargebacks" }))
                                 .withQuery(ApiQuery().add("offset", 0).add("limit", 50)));
}

QCoro::Task<QJsonObject> PaymentAccountApi::disputeChargeback(
    const QString& chargebackId, const QList<PickedFile>& evidence) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"chargebacks", chargebackId, u"dispute" }))
                                 .withForm(MultipartForm().addFiles(QStringLiteral("files[]"), evidence))
                                 .withOptions(CallOptions::standard()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::getPixReceiving() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"financial", u"pix-receiving" })));
}

QCoro::Task<QJsonObject> PaymentAccountApi::createPixKey() const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"pix-keys" })));
}

QCoro::Task<QJsonObject> PaymentAccountApi::deletePixKey(const QString& keyId) const
{
    return m_api.fetchObject(ApiRequest::del(apiPath({ u"financial", u"pix-keys", keyId })));
}

QCoro::Task<QJsonObject> PaymentAccountApi::createStaticPixQrCode(const StaticPixQrCode& code) const
{
    // The put fields are written whatever they hold, so allows_multiple_payments goes out as false
    // too. The amount is an optional because no amount and an amount of 0 are different things.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"pix-qr-codes" }))
                                 .withBody(JsonBody()
                                               .put("address_key", code.addressKey)
                                               .text("description", code.description)
                                               .opt("value_cents", code.valueCents)
                                               .put("allows_multiple_payments", code.allowsMultiplePayments)
                                               .toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::deleteStaticPixQrCode(const QString& codeId) const
{
    return m_api.fetchObject(ApiRequest::del(apiPath({ u"financial", u"pix-qr-codes", codeId })));
}

QCoro::Task<QJsonObject> PaymentAccountApi::quoteTransfer() const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"transfers", u"quote" }))
                                 .withBody(JsonBody().put("operation_type", QStringLiteral("PIX")).toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::createTransfer(
    const PaymentAccountTransfer& transfer, const QJsonObject& confirmation) const
{
    // A named body is needed because writeEntries takes a non-const reference, which a temporary
    // cannot bind to.
    JsonBody body;
    // The confirmation goes in first so that the transfer's own fields win: with valueCents 5000
    // and a stray "value_cents": 1 in the confirmation, 5000 is sent. Moving this call to the end
    // would let the confirmation change the amount.
    writeEntries(body, confirmation)
        .put("value_cents", transfer.valueCents)
        .opt("pix_key", transfer.pixKey)
        .opt("operation_type", transfer.operationType)
        .opt("wallet_id", transfer.walletId);
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"transfers" })).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::simulateBillPayment(const QString& identificationField) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"bill-payments", u"simulate" }))
                                 .withBody(JsonBody().put("identification_field", identificationField).toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::payBill(const QString& identificationField, const QJsonObject& confirmation,
    const std::optional<QString>& financialEntryId, const std::optional<QString>& scheduleDate) const
{
    JsonBody body = JsonBody().put("identification_field", identificationField);
    // The confirmation sits in the middle: it is written after identification_field and so
    // replaces it on a shared key, while a given financial_entry_id or schedule_date is written
    // later and replaces the confirmation's.
    writeEntries(body, confirmation).opt("financial_entry_id", financialEntryId).opt("schedule_date", scheduleDate);
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"bill-payments" }))
                                 .withBody(body.toObject())
                                 .withOptions(billPaymentOptions()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::decodePixPayment(const QString& payload) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"pix-payments", u"decode" }))
                                 .withBody(JsonBody().put("payload", payload).toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::payPix(const QString& payload, const QJsonObject& confirmation) const
{
    JsonBody body;
    // The payload is written last, so a "payload" key inside the confirmation cannot replace the
    // code being paid.
    writeEntries(body, confirmation).put("payload", payload);
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"pix-payments" })).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> PaymentAccountApi::getOutflowConfirmation() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"financial", u"outflow-confirmation" })));
}

QCoro::Task<QJsonObject> PaymentAccountApi::updateOutflowConfirmation(
    const QStringList& emails, const QStringList& phones, const QJsonObject& confirmation) const
{
    // Both lists are written on each update, and an empty one goes out as [] rather than being
    // left out. A caller changing only the phones therefore still has to pass the emails it wants
    // to send.
    JsonBody body = JsonBody()
                        .put("emails", QJsonArray::fromStringList(emails))
                        .put("phones", QJsonArray::fromStringList(phones));
    // Written last, unlike in createTransfer and payPix, so here the confirmation's value wins if
    // it repeats "emails" or "phones".
    writeEntries(body, confirmation);
    return m_api.fetchObject(
        ApiRequest::put(apiPath({ u"financial", u"outflow-confirmation" })).withBody(body.toObject()));
}

} // namespace oravela
