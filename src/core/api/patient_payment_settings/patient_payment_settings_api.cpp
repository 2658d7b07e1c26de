/*
 * Turns each charging operation of the clinic into one HTTP request under billing/patient-payments
 * and hands it to the ApiCaller, whose task goes back to the caller. The helpers at the top build
 * what several methods share: paths, the document form with its longer time limits, and the query
 * of the two dated views. The fetch call picked sets what a method answers: the whole reply
 * object, a list found under a key, or nothing. No method is itself a coroutine, so the arguments
 * are read and the request built before the method returns. Nothing is kept between calls.
 */
#include "core/api/patient_payment_settings/patient_payment_settings_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Takes a single last segment, so u"config" gives billing, patient-payments, config. Paths that go
// deeper, such as those with a rule or file id, call apiPath directly with each segment apart.
QString patientPaymentSettingsPath(QStringView area) { return apiPath({ u"billing", u"patient-payments", area }); }

// Shared by the update and the delete of an account, which differ only in the HTTP verb.
QString paymentAccountPath(const QString& accountId)
{
    return apiPath({ u"billing", u"patient-payments", u"accounts", accountId });
}

// Documents are scans or photos: a minute each way.
CallOptions accountDocumentOptions()
{
    // Only the two transfer limits are raised; the connect limit stays the standard one, so these
    // calls wait no longer than usual to reach the service.
    return { CallOptions::standard().connect, std::chrono::seconds(60), std::chrono::seconds(60), ResponseKind::Json };
}

// The upload of a new document and the replacement of an existing one send the same form, with the
// file under "document"; only their paths differ.
MultipartForm accountDocumentForm(const PickedFile& document)
{
    return MultipartForm().file({ QStringLiteral("document"), document.bytes, document.fileName, {} });
}

// The offset is fixed at 0, so a caller asks for the first `limit` entries of the period and has
// no way to page on. The dates go as the texts given, without being parsed here.
ApiQuery statementWindow(const QString& startDate, const QString& endDate, qint64 limit)
{
    return ApiQuery().add("start_date", startDate).add("end_date", endDate).add("offset", 0).add("limit", limit);
}

} // namespace

// The extern declaration in the header gives this const object external linkage; without it, each
// source file would have to define its own.
const Provider<PatientPaymentSettingsApi> patientPaymentSettingsApiProvider { "patientPaymentSettingsApiProvider",
    areaOnHttpClient<PatientPaymentSettingsApi> };

PatientPaymentSettingsApi::PatientPaymentSettingsApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> PatientPaymentSettingsApi::getPatientPaymentConfig() const
{
    return m_api.fetchObject(ApiRequest::get(patientPaymentSettingsPath(u"config")));
}

// A free function, so the fields can be built and looked at without sending a request. With
// autoChargePlans true and dunningRetries 3 the result holds just auto_charge_plans and
// dunning_retries.
QJsonObject patientPaymentSettingsFields(const PatientPaymentPreferences& preferences)
{
    // A caller changing another preference must still fill in the current autoChargePlans: the
    // default is false, and that false would be sent.
    JsonBody body = JsonBody()
                        .put("auto_charge_plans", preferences.autoChargePlans)
                        .opt("patient_pays_fee", preferences.patientPaysFee);
    // Tested by hand because the list has to become a JSON array first, and the optional may be
    // read only when it holds a value. A list that is given but empty is still put in, as an empty
    // array.
    if (preferences.acceptedMethods)
        body.put("accepted_methods", QJsonArray::fromStringList(*preferences.acceptedMethods));
    body.opt("max_installments", preferences.maxInstallments)
        .opt("charge_hour", preferences.chargeHour)
        .opt("dunning_retries", preferences.dunningRetries)
        .opt("failover_whatsapp", preferences.failoverWhatsapp);
    return body.toObject();
}

QCoro::Task<void> PatientPaymentSettingsApi::updatePatientPaymentSettings(
    const PatientPaymentPreferences& preferences) const
{
    return m_api.fetchNothing(
        ApiRequest::put(patientPaymentSettingsPath(u"settings")).withBody(patientPaymentSettingsFields(preferences)));
}

QCoro::Task<QJsonObject> PatientPaymentSettingsApi::openPatientPaymentAccount(const QJsonObject& account) const
{
    return m_api.fetchObject(ApiRequest::post(patientPaymentSettingsPath(u"onboard")).withBody(account));
}

// The provider, key and environment go in on every call, while the label and webhook token are
// left out when absent or empty.
QCoro::Task<QJsonObject> PatientPaymentSettingsApi::connectPatientPaymentGateway(
    const PaymentGatewayConnection& connection) const
{
    return m_api.fetchObject(ApiRequest::post(patientPaymentSettingsPath(u"connect"))
                                 .withBody(JsonBody()
                                               .put("provider", connection.provider)
                                               .put("api_key", connection.apiKey)
                                               .text("label", connection.label)
                                               .text("webhook_token", connection.webhookToken)
                                               .put("environment", connection.environment)
                                               .toObject()));
}

// To make an account the default without renaming it, pass nullopt as the label: (id, nullopt,
// true) sends only is_default. With neither value given the body is an empty object.
QCoro::Task<void> PatientPaymentSettingsApi::updatePatientPaymentAccount(
    const QString& accountId, const std::optional<QString>& label, const std::optional<bool>& isDefault) const
{
    return m_api.fetchNothing(ApiRequest::patch(paymentAccountPath(accountId))
                                  .withBody(JsonBody().opt("label", label).opt("is_default", isDefault).toObject()));
}

QCoro::Task<void> PatientPaymentSettingsApi::deletePatientPaymentAccount(const QString& accountId) const
{
    return m_api.fetchNothing(ApiRequest::del(paymentAccountPath(accountId)));
}

// Addressed by document type, since a new paper has no file id yet; replacing and deleting go by
// the file's id instead.
QCoro::Task<QJsonObject> PatientPaymentSettingsApi::uploadAsaasAccountDocument(
    const QString& accountId, const QString& documentType, const PickedFile& document) const
{
    return m_api.fetchObject(ApiRequest::post(
        apiPath({ u"billing", u"patient-payments", u"accounts", accountId, u"documents", documentType }))
                                 .withForm(accountDocumentForm(document))
                                 .withOptions(accountDocumentOptions()));
}

// Posts to the same document-files path that the delete uses, so the verb alone tells the two
// apart.
QCoro::Task<QJsonObject> PatientPaymentSettingsApi::replaceAsaasAccountDocument(
    const QString& accountId, const QString& documentFileId, const PickedFile& document) const
{
    return m_api.fetchObject(ApiRequest::post(
        apiPath({ u"billing", u"patient-payments", u"accounts", accountId, u"document-files", documentFileId }))
                                 .withForm(accountDocumentForm(document))
                                 .withOptions(accountDocumentOptions()));
}

QCoro::Task<void> PatientPaymentSettingsApi::deleteAsaasAccountDocument(
    const QString& accountId, const QString& documentFileId) const
{
    return m_api.fetchNothing(ApiRequest::del(
        apiPath({ u"billing", u"patient-payments", u"accounts", accountId, u"document-files", documentFileId })));
}

// Absent::IsEmpty lets a reply without "rules" count as an empty list, so a clinic with no rules
// is not a failure.
QCoro::Task<JsonList> PatientPaymentSettingsApi::getPatientPaymentRoutingRules() const
{
    return m_api.fetchList(ApiRequest::get(patientPaymentSettingsPath(u"routing-rules")), "rules", Absent::IsEmpty);
}

// PaymentRoutingRule carries no id, so the service gets the scope and the account only. Deleting a
// rule takes its id.
QCoro::Task<void> PatientPaymentSettingsApi::savePatientPaymentRoutingRule(const PaymentRoutingRule& rule) const
{
    return m_api.fetchNothing(ApiRequest::post(patientPaymentSettingsPath(u"routing-rules"))
                                  .withBody(JsonBody()
                                                .put("scope_type", rule.scopeType)
                                                .put("scope_id", rule.scopeId)
                                                .put("payment_account_id", rule.paymentAccountId)
                                                .text("scope_label", rule.scopeLabel)
                                                .toObject()));
}

QCoro::Task<void> PatientPaymentSettingsApi::deletePatientPaymentRoutingRule(const QString& ruleId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"billing", u"patient-payments", u"routing-rules", ruleId })));
}

// Asks for up to 50 entries, against 5 for the splits.
QCoro::Task<QJsonObject> PatientPaymentSettingsApi::getPatientPaymentStatement(
    const QString& startDate, const QString& endDate) const
{
    return m_api.fetchObject(
        ApiRequest::get(patientPaymentSettingsPath(u"statement")).withQuery(statementWindow(startDate, endDate, 50)));
}

QCoro::Task<QJsonObject> PatientPaymentSettingsApi::getPatientPaymentSplits(
    const QString& startDate, const QString& endDate) const
{
    return m_api.fetchObject(
        ApiRequest::get(patientPaymentSettingsPath(u"splits")).withQuery(statementWindow(startDate, endDate, 5)));
}

} // namespace oravela
