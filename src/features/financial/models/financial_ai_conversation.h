#pragma once

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

struct FinancialAiMessage
{
    QString role; // "user" or "assistant"
    QString content;

    friend bool operator==(const FinancialAiMessage&, const FinancialAiMessage&) = default;
};

// The conversation with the financial assistant while its dialog is open: the month's insights first,
// then questions and answers. One request at a time: while one is awaited nothing else is sent.
class FinancialAiConversation
{
public:
    const QList<FinancialAiMessage>& messages() const { return m_messages; }
    bool isSending() const { return m_sending; }
    bool hasUserMessage() const;

    // The insights arrived: a text that is not blank opens the conversation.
    void insightsArrived(const QString& insights);
    // A question to send: none while sending or for blank text. Otherwise the history to send with it (the
    // conversation so far), and the question joins the conversation.
    std::optional<QJsonArray> ask(const QString& question);
    // The forecast asked for: false while sending.
    bool askForecast();
    void answered(const QString& text);
    void forecastArrived(const QString& text);

    static const QStringList& suggestions();

private:
    void add(const QString& role, const QString& content);
    QJsonArray history() const;

    QList<FinancialAiMessage> m_messages;
    bool m_sending = false;
};

} // namespace oravela
