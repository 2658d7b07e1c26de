/*
 * Builds the requests for the clinic's financial reports, their files and the assistant, and lets
 * m_api send them. The small helpers ahead of the class shape what several reports share: the
 * path, the optional period and the cash-closing query. Reports come back as JSON objects, files
 * as bytes, and the assistant's three text calls pass through assistantText, which sets their
 * options and picks one text out of the answer. Nothing is computed or cached here, and no call
 * depends on an earlier one.
 */
#include "core/api/financial_report/financial_report_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// For reports whose path ends right after the report's name. Longer paths, such as those of the
// PDFs and the assistant, give their parts to apiPath directly.
QString financialReportPath(QStringView report) { return apiPath({ u"financial", report }); }

// The bounds are independent: a caller may give one and leave the other out, and neither their
// order nor their form is checked.
ApiQuery financialPeriodQuery(const std::optional<QString>& from, const std::optional<QString>& to)
{
    return ApiQuery().opt("from", from).opt("to", to);
}

ApiQuery cashClosingQuery(const CashClosingPeriod& period)
{
    // The professional is left out on purpose of both callers: they append it last, and the file
    // request puts its format in before it.
    return ApiQuery().add("from", period.from).add("to", period.to).add("view", period.view);
}

// The analytics gather many sections: the service may take two minutes.
CallOptions financialAnalyticsOptions()
{
    // Passed by getFinancialAnalytics alone; the PDF of the analytics goes without these options.
    return { std::chrono::seconds(120), std::chrono::milliseconds(0), std::chrono::seconds(120), ResponseKind::Json };
}

} // namespace

const Provider<FinancialReportApi> financialReportApiProvider { "financialReportApiProvider",
    areaOnHttpClient<FinancialReportApi> };

FinancialReportApi::FinancialReportApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<QJsonObject> FinancialReportApi::getFinancialDashboard(
    const std::optional<QString>& from, const std::optional<QString>& to) const
{
    return m_api.fetchObject(
        ApiRequest::get(financialReportPath(u"dashboard")).withQuery(financialPeriodQuery(from, to)));
}

QCoro::Task<QJsonObject> FinancialReportApi::getFinancialReceivables(const FinancialReceivablesFilter& filter) const
{
    return m_api.fetchObject(
        ApiRequest::get(financialReportPath(u"receivables"))
            .withQuery(ApiQuery().opt("scope", filter.scope).opt("days", filter.days).opt("type", filter.type)));
}

QCoro::Task<QJsonObject> FinancialReportApi::getFinancialDre(
    const std::optional<QString>& from, const std::optional<QString>& to) const
{
    return m_api.fetchObject(ApiRequest::get(financialReportPath(u"dre")).withQuery(financialPeriodQuery(from, to)));
}

QCoro::Task<QJsonObject> FinancialReportApi::getFinancialSalesReport(
    const QString& view, const std::optional<QString>& from, const std::optional<QString>& to) const
{
    // The view is a plain text and goes with every request, while the bounds go only when given.
    return m_api.fetchObject(ApiRequest::get(financialReportPath(u"sales-report"))
                                 .withQuery(ApiQuery().add("view", view).opt("from", from).opt("to", to)));
}

QCoro::Task<QJsonObject> FinancialReportApi::getFinancialCashClosing(const CashClosingPeriod& period) const
{
    return m_api.fetchObject(ApiRequest::get(financialReportPath(u"cash-closing"))
                                 .withQuery(cashClosingQuery(period).text("professional", period.professional)));
}

QCoro::Task<QByteArray> FinancialReportApi::getFinancialCashClosingPdf(
    const CashClosingPeriod& period, const QString& format) const
{
    // The comparison is exact, so "PDF" in capitals would take the export path. With "pdf" the
    // path itself names the format and the query has none; with "xlsx" the path ends in "export"
    // and the query carries format=xlsx.
    const bool pdf = format == u"pdf";
    ApiQuery query = cashClosingQuery(period);
    if (!pdf)
        query.add("format", format);
    // Spreadsheets go through fetchPdf as well, so that a failed export ends in the same way as a
    // failed PDF.
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"financial", u"cash-closing", pdf ? u"pdf" : u"export" }))
                              .withQuery(query.text("professional", period.professional)));
}

QCoro::Task<QJsonObject> FinancialReportApi::getFinancialAnalytics(
    const QString& from, const QString& to, const QStringList& sections) const
{
    // This is a GET, so the section names travel in the query; an empty list is passed on as it
    // is, without a default chosen here.
    return m_api.fetchObject(ApiRequest::get(financialReportPath(u"analytics"))
                                 .withQuery(ApiQuery().add("from", from).add("to", to).joined("sections", sections))
                                 .withOptions(financialAnalyticsOptions()));
}

QCoro::Task<QByteArray> FinancialReportApi::getFinancialAnalyticsPdf(
    const QString& periodLabel, const QString& orientation, const QJsonArray& blocks, const QJsonArray& kpis) const
{
    // The blocks come from the caller and travel in the body, hence a POST although the call only
    // fetches a file. They are put in even when empty, whereas the kpis field is left out when
    // there are none.
    JsonBody body = JsonBody().put("period_label", periodLabel).put("orientation", orientation).put("blocks", blocks);
    if (!kpis.isEmpty())
        body.put("kpis", kpis);
    return m_api.fetchPdf(ApiRequest::post(apiPath({ u"financial", u"analytics", u"pdf" })).withBody(body.toObject()));
}

QCoro::Task<QJsonObject> FinancialReportApi::getReceitaSaudeSummary(const QString& from, const QString& to) const
{
    return m_api.fetchObject(
        ApiRequest::get(financialReportPath(u"receita-saude")).withQuery(ApiQuery().add("from", from).add("to", to)));
}

QCoro::Task<QByteArray> FinancialReportApi::exportReceitaSaude(
    const QString& from, const QString& to, qint64 providerUserId) const
{
    // The same path as the summary: format=csv is what asks for the file, so the answer is read as
    // bytes and not as an object. The provider's id is required here, while the summary takes
    // none.
    return m_api.fetchBytes(ApiRequest::get(financialReportPath(u"receita-saude"))
                                .withQuery(ApiQuery()
                                               .add("from", from)
                                               .add("to", to)
                                               .add("format", QStringLiteral("csv"))
                                               .add("provider_user_id", providerUserId)));
}

QCoro::Task<QString> FinancialReportApi::getFinancialInsights() const
{
    return assistantText(ApiRequest::get(apiPath({ u"financial", u"ai", u"insights" })), QStringLiteral("insights"));
}

QCoro::Task<QString> FinancialReportApi::getFinancialForecast() const
{
    return assistantText(ApiRequest::get(apiPath({ u"financial", u"ai", u"forecast" })), QStringLiteral("forecast"));
}

QCoro::Task<QString> FinancialReportApi::askFinancialAi(const QString& question, const QJsonArray& history) const
{
    // A first question has no history, and its body then holds the question alone. The earlier
    // turns must come from the caller with each call, as nothing of the conversation is kept here.
    JsonBody body = JsonBody().put("question", question);
    if (!history.isEmpty())
        body.put("history", history);
    return assistantText(
        ApiRequest::post(apiPath({ u"financial", u"ai", u"ask" })).withBody(body.toObject()), QStringLiteral("reply"));
}

QCoro::Task<QJsonObject> FinancialReportApi::scanFinancialDocument(const PickedFile& image) const
{
    // The picture goes as a form part named "image" under its own file name, not as JSON. The
    // result is what stands under "extracted", not the whole answer. The assistant's options are
    // set here because this call returns an object and so does not pass through assistantText.
    return m_api.fetchObjectOrEmpty(
        ApiRequest::post(apiPath({ u"financial", u"ai", u"scan-document" }))
            .withForm(MultipartForm().file({ QStringLiteral("image"), image.bytes, image.fileName, {} }))
            .withOptions(CallOptions::ai()),
        QStringLiteral("extracted"));
}

QCoro::Task<QString> FinancialReportApi::assistantText(ApiRequest request, const QString& key) const
{
    // Set in one place for insights, forecast and questions, so a new text call that goes through
    // here gets the assistant's options too. The request is taken by value, which allows changing
    // it and then moving it on.
    request.withOptions(CallOptions::ai());
    // The lambda holds its own copy of the key: it runs once the answer is there, when the
    // temporary text the caller passed is already gone. For the key "reply", an answer {"reply":
    // "Yes"} gives "Yes", and one without that key gives an empty text.
    return m_api.fetchMapped<QString>(
        std::move(request), [key](const QJsonValue& body) { return textUnder(body, key, QString()); });
}

} // namespace oravela
