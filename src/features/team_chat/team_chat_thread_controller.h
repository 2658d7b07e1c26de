#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/state/notifier.h"
#include "features/team_chat/models/team_chat_message.h"

#include <QList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace oravela {

class AppClock;
class AppLifecycle;
class ConversationPoll;
class TeamChatConversationsController;
class TeamChatService;

// The messages of one conversation while a window shows it: the newest page kept fresh, older pages on
// request, read marks, sending and the message a push asked to focus. Answers that arrive after the
// controller is gone change nothing.
class TeamChatThreadController : public Notifier
{
    Q_OBJECT

public:
    TeamChatThreadController(QString conversationId, TeamChatService& service,
        TeamChatConversationsController& conversations, AppClock& clock, AppLifecycle& lifecycle,
        QObject* parent = nullptr);
    ~TeamChatThreadController() override;

    const QString& conversationId() const { return m_conversationId; }
    // Oldest first.
    const QList<TeamChatMessage>& messages() const { return m_messages; }
    bool loading() const { return m_loading; }
    bool loadingOlder() const { return m_loadingOlder; }
    bool hasMore() const { return m_hasMore; }
    bool sending() const { return m_sending; }
    const std::optional<QString>& focusMessageId() const { return m_focusMessageId; }
    // The newest page was answered at least once.
    bool hasLoaded() const { return m_loaded; }

    void start();
    // The services it reads are going: nothing reaches them from here on (a send or a read still on its way
    // ends without touching them).
    void close();
    // Never fails; asked while one runs, it runs once more after it.
    QCoro::Task<void> refresh();
    QCoro::Task<void> markRead();
    // Fails with the service's error; a blank text, or a send while one runs, does nothing. A message whose
    // answer was lost goes again under its first keys, so the same message sent again is stored once.
    QCoro::Task<void> send(QString text);
    // Uploads the file and sends it as a message of its own; fails with the upload's or the service's error.
    QCoro::Task<void> sendMedia(QByteArray bytes, QString fileName, QString mimeType);
    QCoro::Task<void> loadOlder();
    QCoro::Task<void> nudge();
    void focusMessage(const QString& messageId);
    void clearFocus() { m_focusMessageId.reset(); }

    static constexpr std::chrono::milliseconds pollInterval { 5'000 };

private:
    // A file to upload before its message is sent.
    struct TeamChatUpload
    {
        QByteArray bytes;
        QString fileName;
        QString mimeType;
    };

    void startRefresh();
    QCoro::Task<bool> loadNewest();
    QCoro::Task<void> deliver(QString body, std::optional<TeamChatUpload> upload);
    void merge(const QList<TeamChatMessage>& incoming);

    QString m_conversationId;
    TeamChatService& m_service;
    TeamChatConversationsController& m_conversations;
    ConversationPoll* m_poll;
    UnansweredSends m_sends;
    QList<TeamChatMessage> m_messages;
    std::optional<QString> m_focusMessageId;
    bool m_loading = false;
    bool m_closed = false;
    bool m_refreshAgain = false;
    bool m_loadingOlder = false;
    bool m_hasMore = false;
    bool m_sending = false;
    bool m_loaded = false;
};

} // namespace oravela
