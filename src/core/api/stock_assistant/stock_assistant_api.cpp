/*
 * Talks to the stock assistant: insights, stored conversations, questions, and invoices read from
 * one file or several page images. Each method hands its request to m_api, and the slow calls
 * carry their own time limits. Both invoice scans post to the same path and read the same
 * "extracted" key, but differ in form field and limits.
 */
#include "core/api/stock_assistant/stock_assistant_api.h"

#include "core/api/area_provider.h"

namespace oravela {

namespace {

// The messages lie two levels down, under "conversation" and then "messages", so fetchMapped is
// given this function to unwrap the body.
JsonList conversationMessages(const QJsonValue& body)
{
    // The body is checked before "conversation" is looked up in it. Both must be objects, whereas
    // missing messages just give an empty list.
    const QJsonObject conversation = requireObject(
        requireObject(body, QStringLiteral("resposta")).value(u"conversation"), QStringLiteral("conversation"));
    return requireList(conversation.value(u"messages"), QStringLiteral("messages"), Absent::IsEmpty);
}

// Reading a long invoice from one file is the slowest call of the client.
CallOptions singleInvoiceScanOptions()
{
    // The values are positional, so their order matters. The connect limit stays standard; the two
    // after it are 5 and 15 minutes.
    return { CallOptions::standard().connect, std::chrono::seconds(300), std::chrono::seconds(900),
        ResponseKind::Json };
}

QString invoiceScanPath() { return apiPath({ u"stock", u"scan-invoice" }); }

} // namespace

const Provider<StockAssistantApi> stockAssistantApiProvider { "stockAssistantApiProvider",
    areaOnHttpClient<StockAssistantApi> };

StockAssistantApi::StockAssistantApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> StockAssistantApi::getStockInsights() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"stock", u"ai", u"insights" })), "insights", Absent::IsEmpty);
}

QCoro::Task<JsonList> StockAssistantApi::getStockAiConversations() const
{
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"stock", u"ai", u"conversations" })), "conversations", Absent::IsEmpty);
}

QCoro::Task<JsonList> StockAssistantApi::getStockAiConversation(const QString& conversationId) const
{
    return m_api.fetchMapped<JsonList>(
        ApiRequest::get(apiPath({ u"stock", u"ai", u"conversations", conversationId })), &conversationMessages);
}

QCoro::Task<void> StockAssistantApi::deleteStockAiConversation(const QString& conversationId) const
{
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"stock", u"ai", u"conversations", conversationId })));
}

QCoro::Task<QJsonObject> StockAssistantApi::askStockAi(
    const QString& question, const std::optional<QString>& conversationId) const
{
    // Without a conversation id the key is left out of the body.
    return m_api.fetchObject(
        ApiRequest::post(apiPath({ u"stock", u"ai", u"ask" }))
            .withBody(JsonBody().put("question", question).opt("conversation_id", conversationId).toObject())
            .withOptions(CallOptions::ai()));
}

QCoro::Task<QJsonObject> StockAssistantApi::scanStockInvoice(const PickedFile& file) const
{
    // An answer without "extracted" gives an empty object, which the caller has to expect.
    return m_api.fetchObjectOrEmpty(
        ApiRequest::post(invoiceScanPath())
            .withForm(MultipartForm().file({ QStringLiteral("file"), file.bytes, file.fileName, {} }))
            .withOptions(singleInvoiceScanOptions()),
        QStringLiteral("extracted"));
}

QCoro::Task<QJsonObject> StockAssistantApi::scanStockInvoicePages(const QList<PickedFile>& pages) const
{
    // The pages go together in one request under the repeated field "files[]", with the AI call
    // limits rather than the longer single-file ones.
    return m_api.fetchObjectOrEmpty(ApiRequest::post(invoiceScanPath())
                                        .withForm(MultipartForm().addFiles(QStringLiteral("files[]"), pages))
                                        .withOptions(CallOptions::ai()),
        QStringLiteral("extracted"));
}

} // namespace oravela
