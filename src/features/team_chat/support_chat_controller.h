#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"
#include "features/team_chat/models/support_chat_records.h"

#include <QList>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <optional>

namespace oravela {

class AppClock;
class AppLifecycle;
class ConversationPoll;
class SupportChatService;

// One support chat for the whole program: is its panel up, which session the user talks in, the messages
// in the order shown, a send on its way and text left for the panel by the search palette. Only an open
// panel keeps polling (realtime signals plus a 3-second timer); reads never overlap, so a slow answer
// cannot bring back a status that has since changed.
class SupportChatController : public Notifier
{
    Q_OBJECT

public:
    SupportChatController(
        SupportChatService& service, AppClock& clock, AppLifecycle& lifecycle, QObject* parent = nullptr);
    ~SupportChatController() override;

    bool isOpen() const { return m_open; }
    bool isInitializing() const { return m_initializing; }
    bool isInitialized() const { return m_initialized; }
    bool isSending() const { return m_sending; }
    bool isPolling() const;
    // A read of messages is on its way.
    bool isReading() const { return m_reading; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<SupportChatSession>& session() const { return m_session; }
    // A copy: readers never see it change under them.
    QList<SupportChatMessage> messages() const { return m_messages; }
    int draftVersion() const { return m_draftVersion; }

    void open();
    void close();
    void toggle();
    // Blank text opens the panel without a draft.
    void openWithDraft(const std::optional<QString>& text);
    // The panel takes a draft at most once.
    std::optional<QString> takeDraft();
    // False when the service refused the message (the caller gives the text back to the user); a message whose
    // answer was lost goes again under its first keys, so sending it again stores it once.
    QCoro::Task<bool> send(QString text);
    QCoro::Task<void> retry();

    static constexpr std::chrono::milliseconds pollInterval { 3'000 };

private:
    QCoro::Task<void> ensureInitialized();
    QCoro::Task<void> initAndPoll();
    QCoro::Task<void> fetchMessages();
    QCoro::Task<void> pollTick();
    void takeMessages(const QList<SupportChatMessage>& received, bool& changed);
    void sortMessages();
    void resetConversation();
    void dropOptimistic();

    SupportChatService& m_service;
    ConversationPoll* m_poll;
    UnansweredSends m_sends;
    bool m_open = false;
    bool m_initializing = false;
    bool m_initialized = false;
    bool m_sending = false;
    bool m_reading = false;
    bool m_readAgain = false;
    std::optional<QString> m_error;
    std::optional<SupportChatSession> m_session;
    QList<SupportChatMessage> m_messages;
    QSet<QString> m_seenIds;
    std::optional<QString> m_lastMessageId;
    std::optional<QString> m_draft;
    int m_draftVersion = 0;
};

extern const Provider<SupportChatController> supportChatProvider;

} // namespace oravela
