/*
 * Builds the requests for TISS guides, batches, terms and operators and for the health insurers,
 * and lets m_api send them and unwrap the answers. A guide is reached through its appointment,
 * while a batch has its own id and gathers guides by theirs. A batch is created from guide ids,
 * then marked as sent, then given the insurer's results, and each of these steps answers the
 * object under "batch". Nothing is cached, so a caller that holds a guide or batch list must fetch
 * it again to see a change.
 */
#include "core/api/tiss/tiss_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>

namespace oravela {

namespace {

QString guidePath(const QString& appointmentId) { return apiPath({ u"appointments", appointmentId, u"tiss-guide" }); }

// An empty action must not add a trailing segment: batchPath("7") stops at "tiss", "batches", "7",
// while batchPath("7", u"sent") adds "sent". The default argument is an empty view and takes the
// first branch.
QString batchPath(const QString& batchId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"tiss", u"batches", batchId })
                            : apiPath({ u"tiss", u"batches", batchId, action });
}

} // namespace

const Provider<TissApi> tissApiProvider { "tissApiProvider", areaOnHttpClient<TissApi> };

TissApi::TissApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> TissApi::getHealthInsurerOptions() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"health-insurers" })), "insurers");
}

// An appointment without a guide is a normal answer here, hence the optional fetch. The update
// below uses the plain nested one, as a guide is expected after a save.
QCoro::Task<std::optional<QJsonObject>> TissApi::getAppointmentTissGuide(const QString& appointmentId) const
{
    return m_api.fetchOptionalNested(ApiRequest::get(guidePath(appointmentId)), "guide");
}

QCoro::Task<QJsonObject> TissApi::updateAppointmentTissGuide(
    const QString& appointmentId, const QJsonObject& record) const
{
    return m_api.fetchNested(ApiRequest::put(guidePath(appointmentId)).withBody(record), "guide");
}

QCoro::Task<QByteArray> TissApi::getAppointmentTissGuidePdf(const QString& appointmentId) const
{
    return m_api.fetchPdf(ApiRequest::get(apiPath({ u"appointments", appointmentId, u"tiss-guide", u"pdf" })));
}

// The three filters are independent: a period can be open at either end, and the status can be
// left out.
QCoro::Task<JsonList> TissApi::getTissGuides(
    const std::optional<QString>& status, const std::optional<QDate>& from, const std::optional<QDate>& to) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"tiss", u"guides" }))
                               .withQuery(ApiQuery().opt("status", status).date("from", from).date("to", to)),
        "guides");
}

QCoro::Task<QJsonObject> TissApi::getTissSummary(const std::optional<QDate>& from, const std::optional<QDate>& to) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"tiss", u"summary" })).withQuery(ApiQuery().date("from", from).date("to", to)));
}

QCoro::Task<JsonList> TissApi::getTissBatches() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"tiss", u"batches" })), "batches");
}

// Returns the whole answer, unlike the create, sent and return calls, which return what lies under
// "batch". Code that takes results from both has to allow for the two shapes.
QCoro::Task<QJsonObject> TissApi::getTissBatch(const QString& batchId) const
{
    return m_api.fetchObject(ApiRequest::get(batchPath(batchId)));
}

// The ids keep their order and any duplicates, and an empty list is sent as an empty array;
// nothing is filtered here.
QCoro::Task<QJsonObject> TissApi::createTissBatch(const QString& healthInsurerId, const QStringList& guideIds) const
{
    return m_api.fetchNested(ApiRequest::post(apiPath({ u"tiss", u"batches" }))
                                 .withBody(QJsonObject { { "health_insurer_id", healthInsurerId },
                                     { "guide_ids", QJsonArray::fromStringList(guideIds) } }),
        "batch");
}

QCoro::Task<QJsonObject> TissApi::markTissBatchSent(
    const QString& batchId, const QDate& sentAt, const std::optional<QString>& protocolNumber) const
{
    return m_api.fetchNested(
        ApiRequest::put(batchPath(batchId, u"sent"))
            .withBody(JsonBody().opt("protocol_number", protocolNumber).date("sent_at", sentAt).toObject()),
        "batch");
}

// `guideResults` goes under "guides" as given, so each record must already have the form the
// service expects.
QCoro::Task<QJsonObject> TissApi::registerTissBatchReturn(
    const QString& batchId, const QDate& paidAt, const JsonList& guideResults) const
{
    return m_api.fetchNested(
        ApiRequest::post(batchPath(batchId, u"return"))
            .withBody(JsonBody().date("paid_at", paidAt).put("guides", toJsonArray(guideResults)).toObject()),
        "batch");
}

QCoro::Task<void> TissApi::deleteTissBatch(const QString& batchId) const
{
    return m_api.fetchNothing(ApiRequest::del(batchPath(batchId)));
}

// The search text travels as "q". Table and search are passed on unchecked, and only the limit may
// be left out.
QCoro::Task<JsonList> TissApi::getTissTerms(
    const QString& search, const QString& table, std::optional<qint64> limit) const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"tiss", u"terms" }))
                               .withQuery(ApiQuery().add("table", table).add("q", search).opt("limit", limit)),
        "terms");
}

QCoro::Task<JsonList> TissApi::searchAnsOperators(const QString& search) const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"tiss", u"operators" })).withQuery(ApiQuery().add("q", search)), "operators");
}

} // namespace oravela
