#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace oravela {

// A reply the Zurodivir assistant suggests; texts the answer lacks are empty.
struct ConciergeSuggestion
{
    QString id;
    QString reply;
};

// A file sent to the copilot: its name and bytes, in the order the user added them.
using ConciergeAttachments = QList<QPair<QString, QByteArray>>;

// The Zurodivir assistant: reply suggestions (and whether they were used), the clinic's message flows,
// and the staff's copilot chat with its operations and reports.
class ConciergeApi final
{
public:
    explicit ConciergeApi(HttpClient& http);

    QCoro::Task<ConciergeSuggestion> suggestConciergeReply(const QString& message) const;
    // Never fails: a lost feedback is not worth telling the user about.
    QCoro::Task<void> sendConciergeSuggestionFeedback(const QString& suggestionId, bool accepted) const;
    QCoro::Task<JsonList> getConciergeFlows() const;
    // `flowKey` such as "avaliacao" or "termos".
    QCoro::Task<QJsonObject> updateConciergeFlow(const QString& flowKey, const QJsonObject& flow) const;
    QCoro::Task<QJsonObject> getConciergeCopilotOperations() const;
    // JSON without attachments; with them a form, the history turns as indexed fields. `history`: turns of
    // "role" and "content".
    QCoro::Task<QJsonObject> chatConciergeCopilot(
        const ConciergeAttachments& attachments, const QJsonArray& history, const QString& message) const;
    // A failure passes through unchanged.
    QCoro::Task<QByteArray> downloadConciergeCopilotReport(const QString& reportId, const QString& format) const;

private:
    ApiCaller m_api;
};

extern const Provider<ConciergeApi> conciergeApiProvider;

} // namespace oravela
