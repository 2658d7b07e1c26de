/*
 * Turns each patient-charge operation into one HTTP request and hands it to the ApiCaller member,
 * where the fetch method chosen decides what comes back: a list under a key, one nested object,
 * the whole reply or nothing. Charges are made and listed under financial/entries with an entry
 * id; saved cards, simulation and the work on an existing charge go under
 * billing/patient-payments. Nothing is remembered between calls, so the order of steps, such as
 * reserving an amount before capturing it, is up to the caller.
 */
#include "core/api/patient_charge/patient_charge_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// The action becomes the last segment: entry "12" with u"cards" gives financial, entries, 12,
// cards. The plural u"charges" lists and the singular u"charge" creates, so one letter separates
// reading from charging.
QString entryChargePath(const QString& entryId, QStringView action)
{
    return apiPath({ u"financial", u"entries", entryId, action });
}

QString savedCardPath(const QString& cardId) { return apiPath({ u"billing", u"patient-payments", u"cards", cardId }); }

// Covers the bare charge only. The sub-actions further down spell out the same leading segments
// themselves, so a change of prefix has to be made there too.
QString chargePath(const QString& chargeId)
{
    return apiPath({ u"billing", u"patient-payments", u"charges", chargeId });
}

} // namespace

const Provider<PatientChargeApi> patientChargeApiProvider { "patientChargeApiProvider",
    areaOnHttpClient<PatientChargeApi> };

PatientChargeApi::PatientChargeApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> PatientChargeApi::getFinancialEntryCards(const QString& entryId) const
{
    return m_api.fetchList(ApiRequest::get(entryChargePath(entryId, u"cards")), "cards", Absent::IsEmpty);
}

QCoro::Task<JsonList> PatientChargeApi::getFinancialEntryCharges(const QString& entryId) const
{
    return m_api.fetchList(ApiRequest::get(entryChargePath(entryId, u"charges")), "charges", Absent::IsEmpty);
}

QCoro::Task<QJsonObject> PatientChargeApi::chargeFinancialEntry(const QString& entryId, const EntryCharge& charge) const
{
    // The billing type is put unconditionally, while the two ids go through text(), so a choice
    // left blank drops the key instead of sending an empty id.
    JsonBody body = JsonBody()
                        .put("billing_type", charge.billingType)
                        .text("account_id", charge.accountId)
                        .text("payment_method_id", charge.paymentMethodId);
    // An unset count is treated as a single payment, and the same test guards the dereference
    // below, which is reached only when a value is held. Unset or 1 adds no key; 3 adds
    // "installments": 3.
    if (charge.installments.value_or(1) > 1)
        body.put("installments", *charge.installments);
    // A charge reserved with this flag is the kind captureAuthorizedCharge() completes later, by
    // charge id rather than entry id.
    if (charge.authorizeOnly)
        body.put("authorize_only", true);
    return m_api.fetchNested(ApiRequest::post(entryChargePath(entryId, u"charge")).withBody(body.toObject()), "charge");
}

QCoro::Task<QJsonObject> PatientChargeApi::simulatePatientPayment(
    qint64 amountCents, const QString& billingType, qint64 installments, const std::optional<QString>& accountId) const
{
    // The simulation takes no entry or saved card. Its installments are put even when they are 1,
    // where chargeFinancialEntry() would leave the key out.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"simulate" }))
                                 .withBody(JsonBody()
                                               .put("amount_cents", amountCents)
                                               .put("billing_type", billingType)
                                               .opt("account_id", accountId)
                                               .put("installments", installments)
                                               .toObject()));
}

QCoro::Task<QJsonObject> PatientChargeApi::storePatientSavedCard(const QJsonObject& card) const
{
    return m_api.fetchNested(
        ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"cards" })).withBody(card), "card");
}

QCoro::Task<QJsonObject> PatientChargeApi::updatePatientSavedCard(const QString& cardId) const
{
    // The body is fixed, so this call can neither withdraw an authorisation nor change other card
    // data.
    return m_api.fetchNested(
        ApiRequest::patch(savedCardPath(cardId)).withBody(JsonBody().put("authorized", true).toObject()), "card");
}

QCoro::Task<void> PatientChargeApi::deletePatientSavedCard(const QString& cardId) const
{
    return m_api.fetchNothing(ApiRequest::del(savedCardPath(cardId)));
}

QCoro::Task<QJsonObject> PatientChargeApi::getPatientChargeDetails(const QString& chargeId) const
{
    return m_api.fetchObject(ApiRequest::get(chargePath(chargeId)));
}

QCoro::Task<QJsonObject> PatientChargeApi::setChargeDunningPaused(const QString& chargeId, bool paused) const
{
    // The body carries the wanted state rather than a toggle: true pauses, false resumes, and
    // repeating a call asks for the same state again.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"charges", chargeId, u"dunning", u"pause" }))
            .withBody(JsonBody().put("paused", paused).toObject()));
}

QCoro::Task<QJsonObject> PatientChargeApi::advanceChargeDunning(const QString& chargeId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"charges", chargeId, u"dunning", u"advance" })));
}

QCoro::Task<QJsonObject> PatientChargeApi::captureAuthorizedCharge(const QString& chargeId) const
{
    // No amount is sent, so a partial capture cannot be requested through this method.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"charges", chargeId, u"capture" })));
}

QCoro::Task<QJsonObject> PatientChargeApi::getChargeEscrow(const QString& chargeId) const
{
    return m_api.fetchNested(
        ApiRequest::get(apiPath({ u"billing", u"patient-payments", u"charges", chargeId, u"escrow" })), "escrow");
}

QCoro::Task<QJsonObject> PatientChargeApi::releaseChargeEscrow(const QString& chargeId) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"charges", chargeId, u"escrow", u"release" })));
}

QCoro::Task<QJsonObject> PatientChargeApi::refundPatientCharge(
    const QString& chargeId, const std::optional<qint64>& amountCents, const std::optional<QString>& description) const
{
    // An unset amount must stay out of the body, because its absence is what asks for a full
    // refund. A partial refund of 25.00 is passed as 2500.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"billing", u"patient-payments", u"charges", chargeId, u"refund" }))
            .withBody(JsonBody().opt("amount_cents", amountCents).text("description", description).toObject()));
}

} // namespace oravela
