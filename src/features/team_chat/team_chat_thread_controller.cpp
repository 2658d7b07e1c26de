/*
 * Holds one conversation's messages and keeps them current by polling, while sending and loading
 * older pages add to the same list through merge(). Its coroutines can outlive the object, so
 * after each wait they check a guarded pointer before touching a member. Flags set before the
 * first wait turn away or join calls that overlap. Once close() has been called, no new refresh or
 * older page is started.
 */
#include "features/team_chat/team_chat_thread_controller.h"

#include "core/conversation/conversation_poll.h"
#include "features/team_chat/models/team_chat_time.h"
#include "features/team_chat/services/team_chat_service.h"
#include "features/team_chat/team_chat_conversations_controller.h"

#include <QHash>
#include <QPointer>

#include <algorithm>

namespace oravela {

namespace {

bool teamChatMessageBefore(const TeamChatMessage& a, const TeamChatMessage& b)
{
    // A message without a time counts as the epoch and sorts first; equal times fall back to the
    // id, so the order is the same on each merge.
    const QDateTime at = a.createdAt.value_or(teamChatEpoch());
    const QDateTime bt = b.createdAt.value_or(teamChatEpoch());
    if (at != bt)
        return at < bt;
    return a.id < b.id;
}

} // namespace

TeamChatThreadController::TeamChatThreadController(QString conversationId, TeamChatService& service,
    TeamChatConversationsController& conversations, AppClock& clock, AppLifecycle& lifecycle, QObject* parent)
    : Notifier(parent)
    , m_conversationId(std::move(conversationId))
    , m_service(service)
    , m_conversations(conversations)
    , m_poll(new ConversationPoll(
          clock, lifecycle, { .interval = pollInterval, .realtime = true }, [this] { return refresh(); }, this))
{
}

TeamChatThreadController::~TeamChatThreadController() = default;

void TeamChatThreadController::start()
{
    startRefresh();
    m_poll->start();
}

void TeamChatThreadController::startRefresh()
{
    // Runs on by itself; refresh() never throws.
    refresh();
}

void TeamChatThreadController::close()
{
    // Stopping the poll does not end a request already under way; the flag makes it drop its
    // result when it returns.
    m_closed = true;
    m_poll->stop();
}

QCoro::Task<void> TeamChatThreadController::refresh()
{
    if (m_closed)
        co_return;
    // A call during a running refresh only asks for one more round and returns at once. However
    // many calls arrive during a round, they add a single one, which starts after them and so sees
    // what they were told of.
    if (m_loading) {
        m_refreshAgain = true;
        co_return;
    }
    QPointer<TeamChatThreadController> self(this);
    m_loading = true;
    notifyChanged();
    bool again = true;
    while (again) {
        m_refreshAgain = false;
        const bool alive = co_await loadNewest();
        if (!alive || !self || m_closed)
            co_return;
        again = m_refreshAgain;
    }
    m_loading = false;
    notifyChanged();
}

QCoro::Task<bool> TeamChatThreadController::loadNewest()
{
    QPointer<TeamChatThreadController> self(this);
    std::optional<TeamChatMessageList> page;
    // No time limit asks for the newest page; loadOlder() passes one.
    const std::optional<QString> newest;
    if (m_closed)
        co_return false;
    try {
        auto awaitedPage = co_await m_service.messages(m_conversationId, newest);
        page = std::move(awaitedPage);
    } catch (...) {
        // The thread keeps what it shows.
    }
    if (!self || m_closed)
        co_return false;
    // A failed request still counts as alive, so refresh() ends its loop normally and clears the
    // loading flag.
    if (!page)
        co_return true;
    // Only the first page tells whether older messages exist. Later newest pages say nothing about
    // what lies before the list, and must not undo what loadOlder() found.
    if (m_messages.isEmpty())
        m_hasMore = page->messages.size() >= TeamChatService::pageSize;
    merge(page->messages);
    m_loaded = true;
    // Started without waiting, so the messages show without the extra round trip.
    if (page->unreadCount > 0)
        markRead();
    co_return true;
}

QCoro::Task<void> TeamChatThreadController::markRead()
{
    if (m_closed)
        co_return;
    QPointer<TeamChatThreadController> self(this);
    const QString id = m_conversationId;
    TeamChatConversationsController* conversations = &m_conversations;
    try {
        co_await m_service.markRead(id);
    } catch (...) {
        // The local count is left alone on failure; a later refresh that still reports unread
        // messages tries again.
        co_return;
    }
    if (self)
        conversations->markReadLocal(id);
}

QCoro::Task<void> TeamChatThreadController::send(QString text)
{
    const QString body = text.trimmed();
    // Blank text and a call during another send are dropped without an error.
    if (body.isEmpty() || m_sending)
        co_return;
    co_await deliver(body, std::nullopt);
}

QCoro::Task<void> TeamChatThreadController::sendMedia(QByteArray bytes, QString fileName, QString mimeType)
{
    if (m_sending)
        co_return;
    const std::optional<TeamChatUpload> upload = TeamChatUpload { bytes, fileName, mimeType };
    const QString noBody;
    co_await deliver(noBody, upload);
}

QCoro::Task<void> TeamChatThreadController::deliver(QString body, std::optional<TeamChatUpload> upload)
{
    QPointer<TeamChatThreadController> self(this);
    // Set before the first wait, so a second send cannot slip in during the upload.
    m_sending = true;
    notifyChanged();
    // A photo picked again is uploaded again: the message is told by the file's bytes.
    const QByteArray content
        = unansweredSendContent({ m_conversationId, body, upload ? unansweredSendDigest(upload->bytes) : QString() });
    const QString conversationId = m_conversationId;
    try {
        std::optional<QString> file;
        if (upload) {
            QCoro::Task<QString> uploading = m_service.uploadMedia(upload->bytes, upload->fileName, upload->mimeType);
            QString stored = co_await std::move(uploading);
            file = std::move(stored);
        }
        if (!self || m_closed)
            co_return;
        // The lambda refers to locals of this coroutine, which live on because the send is awaited
        // right here.
        QCoro::Task<TeamChatMessage> sending
            = m_sends.send<TeamChatMessage>(content, [&] { return m_service.send(conversationId, body, file); });
        const TeamChatMessage sent = co_await std::move(sending);
        if (!self)
            co_return;
        merge({ sent });
    } catch (...) {
        if (self) {
            // The flag is cleared before the error goes on to the caller, so the user can send
            // again.
            m_sending = false;
            notifyChanged();
        }
        throw;
    }
    m_sending = false;
    notifyChanged();
}

QCoro::Task<void> TeamChatThreadController::loadOlder()
{
    // Without a message there is no time to page back from.
    if (m_closed || m_loadingOlder || m_messages.isEmpty() || !m_hasMore)
        co_return;
    QPointer<TeamChatThreadController> self(this);
    m_loadingOlder = true;
    notifyChanged();
    // The list is sorted, so its first message is the oldest one held.
    const QString oldest = m_messages.first().createdAtText;
    const std::optional<QString> before = oldest.isEmpty() ? std::nullopt : std::optional(oldest);
    try {
        const TeamChatMessageList page = co_await m_service.messages(m_conversationId, before);
        if (!self || m_closed)
            co_return;
        m_hasMore = page.messages.size() >= TeamChatService::pageSize;
        merge(page.messages);
    } catch (...) {
        // hasMore stays; the reader may try again.
    }
    if (!self)
        co_return;
    m_loadingOlder = false;
    notifyChanged();
}

QCoro::Task<void> TeamChatThreadController::nudge()
{
    if (m_closed)
        co_return;
    const QString id = m_conversationId;
    co_await m_conversations.nudge(id);
}

void TeamChatThreadController::focusMessage(const QString& messageId)
{
    m_focusMessageId = messageId;
    notifyChanged();
}

// Joins pages by id, so overlapping ones do no harm: a, b with an incoming newer b and c gives a,
// the newer b, c. It does not notify; the callers do that once their flags are set.
void TeamChatThreadController::merge(const QList<TeamChatMessage>& incoming)
{
    QHash<QString, qsizetype> at;
    QList<TeamChatMessage> merged = m_messages;
    for (qsizetype i = 0; i < merged.size(); ++i)
        at.insert(merged.at(i).id, i);
    for (const TeamChatMessage& message : incoming) {
        if (const auto known = at.constFind(message.id); known != at.cend()) {
            merged[*known] = message;
        } else {
            // The index is noted before appending, when the size is still the new message's
            // position, so a repeat within the same page is found too.
            at.insert(message.id, merged.size());
            merged.append(message);
        }
    }
    // A replaced message may carry another time, so the whole list is sorted again.
    std::stable_sort(merged.begin(), merged.end(), teamChatMessageBefore);
    m_messages = merged;
}

} // namespace oravela
#include "moc_team_chat_thread_controller.cpp"
