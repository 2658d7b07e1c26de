#pragma once

#include "core/state/provider.h"
#include "features/team_chat/models/support_chat_records.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class AcademyApi;

// One incremental read of the chat.
struct SupportChatPoll
{
    QList<SupportChatMessage> messages;
    // None when the reply carried none, or one of a wrong shape.
    std::optional<SupportChatSession> session;
    // The id of the reply's last message, read even when that message could not be: the next read starts
    // after it, so a message of a wrong shape is passed over once rather than stopping the chat.
    std::optional<QString> lastId;
    // Messages of a wrong shape that were left out.
    int skipped = 0;
};

// The support chat's three calls; keeps nothing between them. Transport failures reach the caller.
class SupportChatService
{
public:
    explicit SupportChatService(AcademyApi& api);

    // The user's current session, made when there is none; fails on a reply that is no session.
    QCoro::Task<SupportChatSession> createOrGetSession() const;
    QCoro::Task<SupportChatPoll> pollMessages(QString sessionId, std::optional<QString> afterId) const;
    QCoro::Task<void> sendMessage(QString sessionId, QString text) const;

    // The reading rules of a poll reply, apart from the transport.
    static SupportChatPoll readPoll(const QJsonObject& reply);

private:
    AcademyApi& m_api;
};

extern const Provider<SupportChatService> supportChatServiceProvider;

} // namespace oravela
