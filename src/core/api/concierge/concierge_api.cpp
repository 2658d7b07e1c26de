/*
 * Builds the assistant's requests and reads their answers. Public methods put together a path with
 * a body or query and hand it to m_api, whose chosen fetch method decides the result: a mapped
 * struct, a list, an object, raw bytes or nothing. The helpers above them check a suggestion's
 * fields and lay out the copilot form. No method keeps anything between calls, so they need no
 * order among themselves.
 */
#include "core/api/concierge/concierge_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"

#include <exception>

namespace oravela {

namespace {

QString conciergeOptionalText(const QJsonObject& reply, const QString& key)
{
    const std::optional<QString> text = readOptionalText(reply, key);
    // Absent or null reads as empty; any other value must be a text.
    if (!text && !reply.value(key).isNull() && !reply.value(key).isUndefined())
        throw ResponseTypeError(key);
    return text.value_or(QString());
}

// The braces fill ConciergeSuggestion by position, id before reply. Both are QString, so swapping
// them would still compile.
ConciergeSuggestion conciergeSuggestionFrom(const QJsonValue& body)
{
    const QJsonObject reply = requireObject(body, QStringLiteral("resposta"));
    return { conciergeOptionalText(reply, QStringLiteral("id")),
        conciergeOptionalText(reply, QStringLiteral("reply")) };
}

// Turn 0 becomes "history[0][role]" and "history[0][content]". A turn that is no object still
// yields both fields, with empty texts, so the indexes keep matching the array.
MultipartForm conciergeCopilotForm(
    const ConciergeAttachments& attachments, const QJsonArray& history, const QString& message)
{
    MultipartForm form;
    form.field(QStringLiteral("message"), message);
    for (qsizetype i = 0; i < history.size(); ++i) {
        const QJsonObject turn = history.at(i).toObject();
        const QString prefix = QStringLiteral("history[%1]").arg(i);
        form.field(prefix + QStringLiteral("[role]"), turn.value(u"role").toString());
        form.field(prefix + QStringLiteral("[content]"), turn.value(u"content").toString());
    }
    // The pair holds the name first and the bytes second, while the form's file entry takes the
    // bytes before the name; hence second, then first.
    for (qsizetype i = 0; i < attachments.size(); ++i)
        form.file({ QStringLiteral("anexos[%1]").arg(i), attachments.at(i).second, attachments.at(i).first, {} });
    return form;
}

} // namespace

const Provider<ConciergeApi> conciergeApiProvider { "conciergeApiProvider", areaOnHttpClient<ConciergeApi> };

ConciergeApi::ConciergeApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<ConciergeSuggestion> ConciergeApi::suggestConciergeReply(const QString& message) const
{
    return m_api.fetchMapped<ConciergeSuggestion>(
        ApiRequest::post(apiPath({ u"concierge", u"suggest-reply" })).withBody(JsonBody().put("message", message)),
        conciergeSuggestionFrom);
}

QCoro::Task<void> ConciergeApi::sendConciergeSuggestionFeedback(const QString& suggestionId, bool accepted) const
{
    // `suggestionId` is a reference, so it is read here, before the first suspension; after the
    // co_await the caller's string may be gone.
    QCoro::Task<void> sending
        = m_api.fetchNothing(ApiRequest::post(apiPath({ u"concierge", u"suggest-reply", suggestionId, u"feedback" }))
                                 .withBody(JsonBody().put("accepted", accepted)));
    try {
        // A failed request is rethrown here, inside the try, and dropped. Only exceptions derived
        // from std::exception are caught.
        co_await std::move(sending);
    } catch (const std::exception&) {
    }
}

QCoro::Task<JsonList> ConciergeApi::getConciergeFlows() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"concierge", u"flows" })), "flows");
}

QCoro::Task<QJsonObject> ConciergeApi::updateConciergeFlow(const QString& flowKey, const QJsonObject& flow) const
{
    return m_api.fetchNested(ApiRequest::put(apiPath({ u"concierge", u"flows", flowKey })).withBody(flow), "flow");
}

QCoro::Task<QJsonObject> ConciergeApi::getConciergeCopilotOperations() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"concierge", u"copilot", u"operations" })));
}

QCoro::Task<QJsonObject> ConciergeApi::chatConciergeCopilot(
    const ConciergeAttachments& attachments, const QJsonArray& history, const QString& message) const
{
    ApiRequest request = ApiRequest::post(apiPath({ u"concierge", u"copilot", u"chat" }));
    // An empty history is left out of the JSON body, and in the form its loop adds no field, so
    // both shapes omit it alike.
    if (attachments.isEmpty()) {
        JsonBody body;
        body.put("message", message);
        if (!history.isEmpty())
            body.put("history", history);
        request.withBody(body.toObject());
    } else {
        request.withForm(conciergeCopilotForm(attachments, history, message));
    }
    // The only call here that sets its own options: 15 s to connect, 300 s each to send and
    // receive.
    return m_api.fetchObject(std::move(request.withOptions(CallOptions::ai())));
}

QCoro::Task<QByteArray> ConciergeApi::downloadConciergeCopilotReport(
    const QString& reportId, const QString& format) const
{
    return m_api.fetchBytes(ApiRequest::get(apiPath({ u"concierge", u"copilot", u"reports", reportId }))
                                .withQuery(ApiQuery().add("format", format)));
}

} // namespace oravela
