#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

namespace oravela {

class ClinicClock;

struct StockAiMessage
{
    QString role; // "user", or anything else drawn as the assistant's
    QString content;

    bool isMine() const { return role == u"user"; }
    friend bool operator==(const StockAiMessage&, const StockAiMessage&) = default;
};

// A question on its way: the conversation it was asked in travels with it, so its answer can find it.
struct StockAiQuestion
{
    QString text;
    std::optional<QString> conversationId;
    int thread = 0;
};

// The chat of the stock assistant while its dialog is open. Every switch of conversation (opening one,
// starting anew, deleting the one on screen) starts a new thread; an answer of an older thread is dropped,
// so it never lands in, nor names, the conversation then shown.
class StockAiChat
{
public:
    const QList<StockAiMessage>& messages() const { return m_messages; }
    const std::optional<QString>& conversationId() const { return m_conversationId; }
    bool isSending() const { return m_sending; }

    // None for blank text or while a question waits; otherwise the question joins the chat.
    std::optional<StockAiQuestion> ask(const QString& text);
    void answered(const StockAiQuestion& question, const QJsonObject& answer);
    void failed(const StockAiQuestion& question, const QString& text);
    void opened(const QString& conversationId, const JsonList& stored);
    void startNew();
    // The conversation was deleted on the service: true when it was the one on screen (now emptied).
    bool removed(const QString& conversationId);

private:
    void leave();

    QList<StockAiMessage> m_messages;
    std::optional<QString> m_conversationId;
    bool m_sending = false;
    int m_thread = 0;
};

// "critical", "ok" or "warning" (anything else).
QString stockInsightSeverity(const QJsonObject& insight);
// The keys and labels of the insight's table; none when it has no column or no row.
struct StockInsightTable
{
    QStringList keys;
    QStringList labels;
    JsonList rows;
};
std::optional<StockInsightTable> stockInsightTable(const QJsonObject& insight);
// A cell as text; "—" when absent or null.
QString stockInsightCellText(const QJsonValue& value);
// The further columns of a compact row: "Label: value · …".
QString stockInsightCompactDetails(const StockInsightTable& table, const QJsonObject& row);
// The assistant's words when a question failed: the service's own message, else the fallbacks; a question
// whose answer was lost reads as unconfirmedSaveText.
QString stockAiFailureText(std::exception_ptr error);
// "dd/MM HH:mm" on the clinic's clock; empty when absent or unreadable.
QString stockAiConversationWhen(const QJsonObject& conversation, const ClinicClock& clock);

} // namespace oravela
