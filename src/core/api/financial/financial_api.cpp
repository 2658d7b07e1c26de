/*
 * Builds the requests for financial entries, their payments, series, recurrences, card receivables
 * and alerts, and passes them to one ApiCaller, the object's only member. The helpers on top turn
 * an entry id or a filter into a path or a query, so methods about the same records address them
 * alike. The fetch call chosen decides what the caller gets: a named list, one nested object, the
 * whole reply, raw bytes or nothing. Amounts and dates are passed on as given, with no checks
 * here.
 */
#include "core/api/financial/financial_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// Without an action this is the entry itself, with one it is something below it: "42" gives
// financial/entries/42, and "42" with "payments" gives financial/entries/42/payments.
QString financialEntryPath(const QString& entryId, QStringView action = {})
{
    if (action.isEmpty())
        return apiPath({ u"financial", u"entries", entryId });
    return apiPath({ u"financial", u"entries", entryId, action });
}

// Holds the four conditions that the listing and the export build on. Each of them adds
// is_tax_deductible itself, and patient_id is added by the listing request alone, so a condition
// placed here affects both.
ApiQuery financialEntryQuery(const FinancialEntryFilter& filter)
{
    return ApiQuery()
        .opt("status", filter.status)
        .opt("type", filter.type)
        .opt("due_from", filter.dueFrom)
        .opt("due_to", filter.dueTo);
}

// Both listing methods start from this request, so the same filter asks for the same entries
// whichever way the reply is read.
ApiRequest financialEntriesRequest(const FinancialEntryFilter& filter)
{
    return ApiRequest::get(apiPath({ u"financial", u"entries" }))
        .withQuery(financialEntryQuery(filter)
                       .opt("patient_id", filter.patientId)
                       .bit("is_tax_deductible", filter.isTaxDeductible));
}

} // namespace

const Provider<FinancialApi> financialApiProvider { "financialApiProvider", areaOnHttpClient<FinancialApi> };

FinancialApi::FinancialApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> FinancialApi::getFinancialEntries(const FinancialEntryFilter& filter) const
{
    return m_api.fetchList(financialEntriesRequest(filter), "entries");
}

// Asks for the same list as getFinancialEntries but gives the caller a part in reading it. The
// join and the whileDecoding callback travel on the request, while the reading goes to the fetch
// call. All three are moved because they were taken by value.
QCoro::Task<ListWithRuns> FinancialApi::getFinancialEntriesReadingRuns(const FinancialEntryFilter& filter,
    RecordRunReading reading, RecordRunsJoin join, std::function<void()> whileDecoding) const
{
    ApiRequest request = financialEntriesRequest(filter);
    request.recordRunsJoin = std::move(join);
    request.whileDecoding = std::move(whileDecoding);
    return m_api.fetchListReadingRuns(std::move(request), QStringLiteral("entries"), std::move(reading));
}

// Unwraps "entry" from the reply, whereas creating and updating return the reply object as a
// whole; readers of those must not expect the same shape.
QCoro::Task<QJsonObject> FinancialApi::getFinancialEntry(const QString& entryId) const
{
    return m_api.fetchNested(ApiRequest::get(financialEntryPath(entryId)), "entry");
}

QCoro::Task<QJsonObject> FinancialApi::createFinancialEntry(const QJsonObject& entry) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"entries" })).withBody(entry));
}

QCoro::Task<QJsonObject> FinancialApi::updateFinancialEntry(const QString& entryId, const QJsonObject& entry) const
{
    return m_api.fetchObject(ApiRequest::put(financialEntryPath(entryId)).withBody(entry));
}

QCoro::Task<void> FinancialApi::deleteFinancialEntry(const QString& entryId) const
{
    return m_api.fetchNothing(ApiRequest::del(financialEntryPath(entryId)));
}

QCoro::Task<JsonList> FinancialApi::getFinancialEntryPayments(const QString& entryId) const
{
    return m_api.fetchList(ApiRequest::get(financialEntryPath(entryId, u"payments")), "payments");
}

// Sends the same GET as getFinancialEntryPayments but keeps the whole reply, for callers that need
// more than the "payments" list.
QCoro::Task<QJsonObject> FinancialApi::getFinancialEntryPaymentHistory(const QString& entryId) const
{
    return m_api.fetchObject(ApiRequest::get(financialEntryPath(entryId, u"payments")));
}

QCoro::Task<QJsonObject> FinancialApi::registerFinancialPayment(
    const QString& entryId, const QJsonObject& payment) const
{
    return m_api.fetchObject(ApiRequest::post(financialEntryPath(entryId, u"register-payment")).withBody(payment));
}

// Sends the full set of installments in one request, so the caller has to build the complete array
// first.
QCoro::Task<QJsonObject> FinancialApi::resplitFinancialEntry(
    const QString& entryId, const QJsonArray& installments) const
{
    return m_api.fetchObject(ApiRequest::post(financialEntryPath(entryId, u"resplit"))
                                 .withBody(JsonBody().put("installments", installments).toObject()));
}

QCoro::Task<QByteArray> FinancialApi::getFinancialEntryReceiptPdf(
    const QString& entryId, const std::optional<QString>& printTemplateId) const
{
    return m_api.fetchPdf(ApiRequest::get(financialEntryPath(entryId, u"receipt-pdf"))
                              .withQuery(ApiQuery().opt("print_template_id", printTemplateId)));
}

// Uses fetchBytes rather than fetchPdf because the caller picks the format, so the answer need not
// be a PDF.
QCoro::Task<QByteArray> FinancialApi::exportFinancialEntries(
    const QString& format, const FinancialEntryFilter& filter) const
{
    return m_api.fetchBytes(
        ApiRequest::get(apiPath({ u"financial", u"entries", u"export" }))
            .withQuery(
                financialEntryQuery(filter).add("format", format).bit("is_tax_deductible", filter.isTaxDeductible)));
}

// The type is fixed to "expense", here and in getFinancialRecurrences, so neither method can be
// used to ask for another type.
QCoro::Task<JsonList> FinancialApi::getInstallmentSeries() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"financial", u"installment-series" }))
                               .withQuery(ApiQuery().add("type", QStringLiteral("expense"))),
        "series");
}

QCoro::Task<JsonList> FinancialApi::getFinancialRecurrences() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"financial", u"recurrences" }))
                               .withQuery(ApiQuery().add("type", QStringLiteral("expense"))),
        "recurrences");
}

// Ending is a POST to an action below the recurrence, not a DELETE of the recurrence itself.
QCoro::Task<QJsonObject> FinancialApi::endFinancialRecurrence(const QString& recurrenceId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"recurrences", recurrenceId, u"end" })));
}

// Status is a plain string, not an optional as in the entry filter, so a caller has to choose one.
// The whole reply object is returned, not just a list.
QCoro::Task<QJsonObject> FinancialApi::getCardReceivables(const QString& status) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"financial", u"card-receivables" })).withQuery(ApiQuery().add("status", status)));
}

// One amount covers all the ids together: two receivables with receivedCents 15000 send a single
// received_cents of 15000, not one for each. The amount is an integer, which avoids rounding.
QCoro::Task<QJsonObject> FinancialApi::anticipateCardReceivables(const QStringList& receivableIds, qint64 receivedCents,
    const QString& receivedAt, const std::optional<QString>& bankAccountId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"card-receivables", u"anticipate" }))
                                 .withBody(JsonBody()
                                               .put("ids", QJsonArray::fromStringList(receivableIds))
                                               .put("received_cents", receivedCents)
                                               .put("received_at", receivedAt)
                                               .opt("bank_account_id", bankAccountId)
                                               .toObject()));
}

// Sends the ids and one date for all of them, but no amount, unlike anticipateCardReceivables.
QCoro::Task<QJsonObject> FinancialApi::receiveCardReceivables(
    const QStringList& receivableIds, const QString& receivedAt) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"card-receivables", u"receive" }))
                                 .withBody(JsonBody()
                                               .put("ids", QJsonArray::fromStringList(receivableIds))
                                               .put("received_at", receivedAt)
                                               .toObject()));
}

// The patient id goes in as a query value rather than a path segment, and the method has no form
// that leaves it out.
QCoro::Task<JsonList> FinancialApi::getFinancialAlerts(const QString& patientId) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"financial", u"alerts" })).withQuery(ApiQuery().add("patient_id", patientId)),
        "alerts");
}

} // namespace oravela
