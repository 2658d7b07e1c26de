/*
 * Builds the requests for service invoices, fiscal settings and the issuing companies, and lets
 * m_api send them. Paths come from three helpers: one for an area, one for a single company and
 * one for a single invoice, the last two with an optional action at the end. Further helpers make
 * the bodies and the list request that more than one method uses, so paired calls cannot drift
 * apart. Most answers are handed back as whole objects, and picking fields out of them is left to
 * the caller. No state is kept from one call to the next.
 */
#include "core/api/fiscal/fiscal_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString fiscalPath(QStringView area) { return apiPath({ u"fiscal", area }); }

// Without an action this is the path of the company itself, used to read, change and delete it.
// For the id "7" the parts are fiscal, emissores, 7; with the action "default" that word follows
// as a fourth part.
QString emissorPath(const QString& emissorId, QStringView action = {})
{
    // The branch keeps an empty action from reaching apiPath as a path part of its own.
    if (action.isEmpty())
        return apiPath({ u"fiscal", u"emissores", emissorId });
    return apiPath({ u"fiscal", u"emissores", emissorId, action });
}

// Works as emissorPath does, for one invoice. Actions on several invoices have no id to give, so
// they put their name in the id's place and call apiPath themselves.
QString invoicePath(const QString& invoiceId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"fiscal", u"invoices", invoiceId });
    return apiPath({ u"fiscal", u"invoices", invoiceId, action });
}

// Shared by both uploads, so the clinic's company and an issuing company send the same two fields.
// Nothing is encoded here: the file must already be Base64 when it arrives.
QJsonObject certificateBody(const FiscalCertificate& certificate)
{
    return JsonBody().put("pfx_base64", certificate.pfxBase64).put("password", certificate.password).toObject();
}

// The ids stay texts in the JSON: "3" and "5" become {"invoice_ids": ["3", "5"]}. An empty list is
// not stopped here.
QJsonObject invoiceIdsBody(const QStringList& invoiceIds)
{
    return JsonBody().put("invoice_ids", QJsonArray::fromStringList(invoiceIds)).toObject();
}

// Both ways of reading the list start from this request, so the same filter asks for the same
// invoices in either. A new filter field has to be added here to reach the service.
ApiRequest fiscalInvoicesRequest(const FiscalInvoiceFilter& filter)
{
    return ApiRequest::get(fiscalPath(u"invoices"))
        .withQuery(ApiQuery()
                       .text("status", filter.status)
                       .text("q", filter.q)
                       .text("date_from", filter.dateFrom)
                       .text("patient_id", filter.patientId));
}

} // namespace

const Provider<FiscalApi> fiscalApiProvider { "fiscalApiProvider", areaOnHttpClient<FiscalApi> };

FiscalApi::FiscalApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> FiscalApi::getFiscalInvoices(const FiscalInvoiceFilter& filter) const
{
    return m_api.fetchObject(fiscalInvoicesRequest(filter));
}

QCoro::Task<ObjectWithRecordsInSight> FiscalApi::getFiscalInvoicesInSight(const FiscalInvoiceFilter& filter) const
{
    ApiRequest request = fiscalInvoicesRequest(filter);
    // Must be set before the request is moved into the call below. getFiscalInvoices leaves this
    // field untouched.
    request.decodeAside = true;
    // The key tells the caller's helper which list of the answer to keep in sight; it has to match
    // the name the service uses.
    return m_api.fetchObjectWithRecordsInSight(std::move(request), QStringLiteral("invoices"));
}

QCoro::Task<QJsonObject> FiscalApi::getFiscalSettings() const
{
    return m_api.fetchObject(ApiRequest::get(fiscalPath(u"settings")));
}

QCoro::Task<QJsonObject> FiscalApi::updateFiscalSettings(const QJsonObject& settings) const
{
    // Reads and writes share one path and differ only in the verb. The settings go as given,
    // without being merged with the stored ones here.
    return m_api.fetchObject(ApiRequest::put(fiscalPath(u"settings")).withBody(settings));
}

QCoro::Task<QJsonObject> FiscalApi::getFiscalStatus() const
{
    return m_api.fetchObject(ApiRequest::get(fiscalPath(u"status")));
}

QCoro::Task<QJsonObject> FiscalApi::getFiscalIntegration() const
{
    return m_api.fetchObject(ApiRequest::get(fiscalPath(u"integration")));
}

QCoro::Task<QJsonObject> FiscalApi::getFiscalEmissores() const
{
    return m_api.fetchObject(ApiRequest::get(fiscalPath(u"emissores")));
}

QCoro::Task<QJsonObject> FiscalApi::getFiscalEmissor(const QString& emissorId) const
{
    return m_api.fetchObject(ApiRequest::get(emissorPath(emissorId)));
}

QCoro::Task<QJsonObject> FiscalApi::createFiscalEmissor(const QString& name) const
{
    // Only the name goes at creation; other fields follow through updateFiscalEmissor, which needs
    // the new company's id.
    return m_api.fetchObject(
        ApiRequest::post(fiscalPath(u"emissores")).withBody(JsonBody().put("name", name).toObject()));
}

QCoro::Task<QJsonObject> FiscalApi::updateFiscalEmissor(const QString& emissorId, const QJsonObject& emissor) const
{
    return m_api.fetchObject(ApiRequest::put(emissorPath(emissorId)).withBody(emissor));
}

QCoro::Task<void> FiscalApi::deleteFiscalEmissor(const QString& emissorId) const
{
    return m_api.fetchNothing(ApiRequest::del(emissorPath(emissorId)));
}

QCoro::Task<QJsonObject> FiscalApi::setDefaultFiscalEmissor(const QString& emissorId) const
{
    // A PATCH without a body: the id in the path already says which company is meant.
    return m_api.fetchObject(ApiRequest::patch(emissorPath(emissorId, u"default")));
}

QCoro::Task<QJsonObject> FiscalApi::createFiscalEmpresa() const
{
    // Takes no id and sends no body, unlike the call for one issuing company, which names it in
    // the path.
    return m_api.fetchObject(ApiRequest::post(fiscalPath(u"empresa")));
}

QCoro::Task<QJsonObject> FiscalApi::createFiscalEmpresaForEmissor(const QString& emissorId) const
{
    return m_api.fetchObject(ApiRequest::post(emissorPath(emissorId, u"empresa")));
}

QCoro::Task<QJsonObject> FiscalApi::uploadFiscalCertificate(const FiscalCertificate& certificate) const
{
    // The clinic's own certificate goes under "empresa", that of an issuing company under its id
    // in "emissores". The body is the same, so the path alone decides whose certificate it is.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"fiscal", u"empresa", u"certificate" })).withBody(certificateBody(certificate)));
}

QCoro::Task<QJsonObject> FiscalApi::uploadFiscalCertificateForEmissor(
    const QString& emissorId, const FiscalCertificate& certificate) const
{
    return m_api.fetchObject(
        ApiRequest::post(emissorPath(emissorId, u"certificate")).withBody(certificateBody(certificate)));
}

QCoro::Task<QJsonObject> FiscalApi::emitFiscalNfse(const QJsonObject& invoice) const
{
    // Issuing posts to "nfse", while the later actions on an invoice go under "invoices".
    return m_api.fetchObject(ApiRequest::post(fiscalPath(u"nfse")).withBody(invoice));
}

QCoro::Task<QJsonObject> FiscalApi::syncFiscalInvoice(const QString& invoiceId) const
{
    return m_api.fetchObject(ApiRequest::post(invoicePath(invoiceId, u"sync")));
}

QCoro::Task<QJsonObject> FiscalApi::syncPendingFiscalInvoices() const
{
    // Sends no ids: which invoices count as pending is for the service to decide.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"fiscal", u"invoices", u"sync-pending" })));
}

QCoro::Task<QJsonObject> FiscalApi::sendFiscalInvoice(
    const QString& invoiceId, const QString& channel, const QString& to) const
{
    // Whether the recipient fits the channel is not checked here, so the caller must pair an
    // address with "email" and a number with "whatsapp".
    return m_api.fetchObject(ApiRequest::post(invoicePath(invoiceId, u"send"))
                                 .withBody(JsonBody().put("channel", channel).put("to", to).toObject()));
}

QCoro::Task<QJsonObject> FiscalApi::discardFiscalInvoice(const QString& invoiceId) const
{
    // A DELETE on the invoice itself that still hands back the service's answer, unlike
    // deleteFiscalEmissor, which returns nothing.
    return m_api.fetchObject(ApiRequest::del(invoicePath(invoiceId)));
}

QCoro::Task<QJsonObject> FiscalApi::approveFiscalInvoices(const QStringList& invoiceIds) const
{
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"fiscal", u"invoices", u"approve" })).withBody(invoiceIdsBody(invoiceIds)));
}

QCoro::Task<QJsonObject> FiscalApi::cancelFiscalInvoice(const QString& invoiceId, const QString& reason) const
{
    // Cancelling is an action with a reason in its body, apart from the DELETE that discards a
    // draft.
    return m_api.fetchObject(
        ApiRequest::post(invoicePath(invoiceId, u"cancel")).withBody(JsonBody().put("reason", reason).toObject()));
}

QCoro::Task<QJsonObject> FiscalApi::resendFiscalInvoicesEmail(const QStringList& invoiceIds) const
{
    // There is no separate call for one invoice: it goes as a list with a single id.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"fiscal", u"invoices", u"resend-email" })).withBody(invoiceIdsBody(invoiceIds)));
}

} // namespace oravela
