/*
 * Builds the requests for insurer lists, the TISS guide of an appointment, guide batches and term
 * or operator searches. Guides are reached through their appointment and batches through their own
 * id, each with a small path helper. A batch is created from guide ids, can be marked as sent, and
 * has its payment results registered, each step being a separate call. Most replies are unwrapped
 * from a named key, which has to match the one given to the fetch call.
 */
#include "core/api/endpoints/tiss_endpoints.h"

#include <QJsonArray>

namespace oravela {

namespace {

// Reading and updating share this one path, so an appointment has a single guide address and no
// guide id is involved.
QString guidePath(const QString& appointmentId) { return apiPath({ u"appointments", appointmentId, u"tiss-guide" }); }

// An empty action selects the batch itself instead of adding an empty segment: batchPath("7")
// gives tiss, batches, 7, and batchPath("7", u"sent") appends sent.
QString batchPath(const QString& batchId, QStringView action = {})
{
    return action.isEmpty() ? apiPath({ u"tiss", u"batches", batchId })
                            : apiPath({ u"tiss", u"batches", batchId, action });
}

} // namespace

QCoro::Task<JsonList> TissEndpoints::getHealthInsurerOptions() const
{
    return fetchList(ApiRequest::get(apiPath({ u"health-insurers" })), "insurers");
}

// The result is optional, so check it before use; the update below returns a plain object instead.
QCoro::Task<std::optional<QJsonObject>> TissEndpoints::getAppointmentTissGuide(const QString& appointmentId) const
{
    return fetchOptionalNested(ApiRequest::get(guidePath(appointmentId)), "guide");
}

QCoro::Task<QJsonObject> TissEndpoints::updateAppointmentTissGuide(
    const QString& appointmentId, const QJsonObject& record) const
{
    return fetchNested(ApiRequest::put(guidePath(appointmentId)).withBody(record), "guide");
}

// Repeats the segments of guidePath because apiPath takes the whole segment list at once, so a
// change to the guide's address must be made in both places.
QCoro::Task<QByteArray> TissEndpoints::getAppointmentTissGuidePdf(const QString& appointmentId) const
{
    return fetchPdf(ApiRequest::get(apiPath({ u"appointments", appointmentId, u"tiss-guide", u"pdf" })));
}

QCoro::Task<JsonList> TissEndpoints::getTissGuides(
    const std::optional<QString>& status, const std::optional<QDate>& from, const std::optional<QDate>& to) const
{
    return fetchList(ApiRequest::get(apiPath({ u"tiss", u"guides" }))
                         .withQuery(ApiQuery().opt("status", status).date("from", from).date("to", to)),
        "guides");
}

QCoro::Task<QJsonObject> TissEndpoints::getTissSummary(
    const std::optional<QDate>& from, const std::optional<QDate>& to) const
{
    return fetchObject(
        ApiRequest::get(apiPath({ u"tiss", u"summary" })).withQuery(ApiQuery().date("from", from).date("to", to)));
}

QCoro::Task<JsonList> TissEndpoints::getTissBatches() const
{
    return fetchList(ApiRequest::get(apiPath({ u"tiss", u"batches" })), "batches");
}

// Asks for the reply object itself, whereas creating a batch, marking it sent and registering its
// return read the value under "batch".
QCoro::Task<QJsonObject> TissEndpoints::getTissBatch(const QString& batchId) const
{
    return fetchObject(ApiRequest::get(batchPath(batchId)));
}

// guide_ids is part of the body even when the list is empty, so an empty selection has to be
// stopped by the caller if it is not wanted.
QCoro::Task<QJsonObject> TissEndpoints::createTissBatch(
    const QString& healthInsurerId, const QStringList& guideIds) const
{
    return fetchNested(ApiRequest::post(apiPath({ u"tiss", u"batches" }))
                           .withBody(QJsonObject { { "health_insurer_id", healthInsurerId },
                               { "guide_ids", QJsonArray::fromStringList(guideIds) } }),
        "batch");
}

// The sending date is required, while the protocol number may be left unset.
QCoro::Task<QJsonObject> TissEndpoints::markTissBatchSent(
    const QString& batchId, const QDate& sentAt, const std::optional<QString>& protocolNumber) const
{
    return fetchNested(
        ApiRequest::put(batchPath(batchId, u"sent"))
            .withBody(JsonBody().opt("protocol_number", protocolNumber).date("sent_at", sentAt).toObject()),
        "batch");
}

// One paid_at date covers the whole batch; per-guide outcomes go in "guides" in the form the
// caller built them.
QCoro::Task<QJsonObject> TissEndpoints::registerTissBatchReturn(
    const QString& batchId, const QDate& paidAt, const JsonList& guideResults) const
{
    return fetchNested(
        ApiRequest::post(batchPath(batchId, u"return"))
            .withBody(JsonBody().date("paid_at", paidAt).put("guides", toJsonArray(guideResults)).toObject()),
        "batch");
}

QCoro::Task<void> TissEndpoints::deleteTissBatch(const QString& batchId) const
{
    return fetchNothing(ApiRequest::del(batchPath(batchId)));
}

// Only the limit is optional; the table and the search text must come from the caller.
QCoro::Task<JsonList> TissEndpoints::getTissTerms(
    const QString& search, const QString& table, std::optional<qint64> limit) const
{
    return fetchList(ApiRequest::get(apiPath({ u"tiss", u"terms" }))
                         .withQuery(ApiQuery().add("table", table).add("q", search).opt("limit", limit)),
        "terms");
}

QCoro::Task<JsonList> TissEndpoints::searchAnsOperators(const QString& search) const
{
    return fetchList(
        ApiRequest::get(apiPath({ u"tiss", u"operators" })).withQuery(ApiQuery().add("q", search)), "operators");
}

} // namespace oravela
