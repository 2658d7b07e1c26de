/*
 * Keeps the messages, conversation id and waiting flag of one chat in step while questions travel
 * to the service and back, and turns the service's JSON into display text for insights, tables and
 * failures. ask() stamps a question with the current thread number, and answered() or failed()
 * gets that same question back. Both free the chat for the next question, but add a message only
 * if the thread still matches. opened(), startNew() and a matching removed() go through leave(),
 * which moves on to the next thread.
 */
#include "features/stock/models/stock_ai_chat.h"

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

std::optional<StockAiQuestion> StockAiChat::ask(const QString& text)
{
    const QString question = text.trimmed();
    if (question.isEmpty() || m_sending)
        return std::nullopt;
    m_messages.append({ QStringLiteral("user"), question });
    m_sending = true;
    return StockAiQuestion { question, m_conversationId, m_thread };
}

void StockAiChat::answered(const StockAiQuestion& question, const QJsonObject& answer)
{
    // Cleared before the thread check on purpose: leave() does not touch this flag, so a dropped
    // answer must still release it, or ask() would refuse every later question.
    m_sending = false;
    if (question.thread != m_thread)
        return;
    m_messages.append({ QStringLiteral("assistant"), answer.value(u"reply").toString() });
    m_conversationId = jsonIdAsString(answer.value(u"conversation_id"));
    // An empty id becomes no id, so the next question carries nullopt instead of an empty string.
    if (m_conversationId && m_conversationId->isEmpty())
        m_conversationId.reset();
}

void StockAiChat::failed(const StockAiQuestion& question, const QString& text)
{
    m_sending = false;
    if (question.thread == m_thread)
        m_messages.append({ QStringLiteral("assistant"), text });
}

void StockAiChat::opened(const QString& conversationId, const JsonList& stored)
{
    // Must come first, since it wipes the messages and the id that the lines below fill in.
    leave();
    m_conversationId = conversationId;
    for (const QJsonObject& message : stored) {
        const QJsonValue role = message.value(u"role");
        m_messages.append(
            { role.isString() ? role.toString() : QStringLiteral("assistant"), message.value(u"content").toString() });
    }
}

void StockAiChat::startNew() { leave(); }

bool StockAiChat::removed(const QString& conversationId)
{
    // An unset id equals no string, so a new chat that the service has not named yet is left
    // alone.
    if (m_conversationId != conversationId)
        return false;
    leave();
    return true;
}

void StockAiChat::leave()
{
    ++m_thread;
    m_messages.clear();
    m_conversationId.reset();
}

QString stockInsightSeverity(const QJsonObject& insight)
{
    const QString severity = insight.value(u"severity").toString();
    return severity == u"critical" || severity == u"ok" ? severity : QStringLiteral("warning");
}

std::optional<StockInsightTable> stockInsightTable(const QJsonObject& insight)
{
    const QJsonObject columns = insight.value(u"columns").toObject();
    const QJsonArray rows = insight.value(u"rows").toArray();
    if (columns.isEmpty() || rows.isEmpty())
        return std::nullopt;
    StockInsightTable table;
    // The decoded map keeps its keys sorted, so the columns come in key order.
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        table.keys.append(it.key());
        table.labels.append(it.value().isString() ? it.value().toString() : stockInsightCellText(it.value()));
    }
    for (const QJsonValue& row : rows)
        table.rows.append(row.toObject());
    return table;
}

QString stockInsightCellText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("—");
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3, and 12.0 as 12.
        return QString::number(value.toDouble(), 'g', 15);
    default:
        return QString::fromUtf8(value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                                                 : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    }
}

QString stockInsightCompactDetails(const StockInsightTable& table, const QJsonObject& row)
{
    QStringList parts;
    // Starts at 1 because the first column is left out of the details; a table of one column gives
    // an empty text. Keys and labels share an index, as stockInsightTable() appends them in pairs.
    for (qsizetype column = 1; column < table.keys.size(); ++column)
        parts.append(table.labels[column] + u": " + stockInsightCellText(row.value(table.keys[column])));
    return parts.join(QStringLiteral(" · "));
}

QString stockAiFailureText(std::exception_ptr error)
{
    if (isOutcomeUnknown(error))
        return unconfirmedSaveText(error);
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure& failure) {
        const QString said = failure.body().toObject().value(u"message").toString().trimmed();
        return said.isEmpty() ? QStringLiteral("Não consegui responder agora. Tente novamente.") : said;
    } catch (...) {
        return QStringLiteral("Erro ao consultar a IA.");
    }
}

QString stockAiConversationWhen(const QJsonObject& conversation, const ClinicClock& clock)
{
    const std::optional<QDateTime> when = serviceClinicTime(conversation.value(u"last_message_at"), clock);
    return when ? when->toString(QStringLiteral("dd/MM HH:mm")) : QString();
}

} // namespace oravela
