/*
 * Keeps the messages of the assistant's dialog and the flag that lets one request run at a time.
 * Asking a question or a forecast adds the user's message and raises the flag; the answer adds the
 * assistant's message and lowers it. Insights join the list outside that cycle and leave the flag
 * alone.
 */
#include "features/financial/models/financial_ai_conversation.h"

#include <QJsonObject>

#include <algorithm>

namespace oravela {

bool FinancialAiConversation::hasUserMessage() const
{
    return std::any_of(m_messages.cbegin(), m_messages.cend(),
        [](const FinancialAiMessage& message) { return message.role == u"user"; });
}

void FinancialAiConversation::insightsArrived(const QString& insights)
{
    if (insights.trimmed().isEmpty())
        return;
    // Goes to the front, so insights that arrive after a first question still open the
    // conversation. From then on they are part of the history sent with later questions.
    m_messages.prepend({ QStringLiteral("assistant"), QStringLiteral("📊 Insights do mês\n\n") + insights });
}

std::optional<QJsonArray> FinancialAiConversation::ask(const QString& question)
{
    const QString text = question.trimmed();
    if (text.isEmpty() || m_sending)
        return std::nullopt;
    // Taken before the question is added, so the question is not in the returned history and the
    // caller has to send it separately.
    const QJsonArray sent = history();
    add(QStringLiteral("user"), text);
    m_sending = true;
    return sent;
}

bool FinancialAiConversation::askForecast()
{
    if (m_sending)
        return false;
    add(QStringLiteral("user"), QStringLiteral("Previsão de receita (30 dias)"));
    m_sending = true;
    return true;
}

// The only place that lowers the flag: a failed request must also end here with its text, or later
// questions would be refused.
void FinancialAiConversation::answered(const QString& text)
{
    add(QStringLiteral("assistant"), text);
    m_sending = false;
}

void FinancialAiConversation::forecastArrived(const QString& text)
{
    answered(QStringLiteral("📈 Previsão (30 dias)\n\n") + text);
}

const QStringList& FinancialAiConversation::suggestions()
{
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const QStringList questions { QStringLiteral("Qual a receita do mês?"),
        QStringLiteral("Qual o saldo do mês (receitas menos despesas)?"),
        QStringLiteral("Quanto tenho a receber vencido?"),
        QStringLiteral("Compare a receita deste mês com a do mês passado"),
        QStringLiteral("Quais as maiores categorias de despesa este mês?"),
        QStringLiteral("De onde veio a maior parte da receita este mês?") };
    return questions;
}

void FinancialAiConversation::add(const QString& role, const QString& content) { m_messages.append({ role, content }); }

QJsonArray FinancialAiConversation::history() const
{
    QJsonArray sent;
    for (const FinancialAiMessage& message : m_messages)
        sent.append(QJsonObject { { "role", message.role }, { "content", message.content } });
    return sent;
}

} // namespace oravela
