#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// The stock assistant (insights, saved conversations, questions) and the reading of a purchase invoice
// (a picture, PDF or XML) into item lines by the service's AI.
class StockAssistantApi final
{
public:
    explicit StockAssistantApi(HttpClient& http);

    QCoro::Task<JsonList> getStockInsights() const;
    QCoro::Task<JsonList> getStockAiConversations() const;
    // The messages of the conversation (none when it has none).
    QCoro::Task<JsonList> getStockAiConversation(const QString& conversationId) const;
    QCoro::Task<void> deleteStockAiConversation(const QString& conversationId) const;
    // Without a conversation the question starts a new one.
    QCoro::Task<QJsonObject> askStockAi(
        const QString& question, const std::optional<QString>& conversationId = std::nullopt) const;

    // What was read from the invoice (empty when nothing). One file may take up to 15 minutes to read.
    QCoro::Task<QJsonObject> scanStockInvoice(const PickedFile& file) const;
    // The pages of one invoice, in order.
    QCoro::Task<QJsonObject> scanStockInvoicePages(const QList<PickedFile>& pages) const;

private:
    ApiCaller m_api;
};

extern const Provider<StockAssistantApi> stockAssistantApiProvider;

} // namespace oravela
