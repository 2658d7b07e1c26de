/*
 * Loads and polls the conversation list and applies changes to the selected conversation, telling
 * the widgets through signals. Each list request takes a ticket from m_list, and an answer whose
 * ticket is no longer current is dropped; answers about one conversation are checked against the
 * thread's opening ticket in the same way. Changes go out under a write action kept in
 * m_changeWrites until their outcome is known, and then the list is loaded again. Coroutines hold
 * a QPointer to the object, because it can be destroyed while they are suspended, and test it
 * before touching members. start() sets the first loads and the poll going.
 */
#include "features/marketing/social/social_inbox_state.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/write_action.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/conversation/conversation_poll.h"
#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/utils/conversation_records.h"

#include <QPointer>

namespace oravela {

namespace {

constexpr std::chrono::milliseconds socialPollInterval { 8000 };

std::optional<qint64> signedInUserId() { return socialUserId(readProvider(authProvider).user()); }

} // namespace

// The composer is built on the thread, so m_thread has to stay declared before m_composer: members
// are initialised in declaration order, whatever the order written here.
SocialInboxState::SocialInboxState(QObject* parent)
    : QObject(parent)
    , m_thread(new InboxThread({ .messageLimit = messageLimit, .markRead = false, .openFailure = {} }, this))
    , m_composer(new SocialComposerState(*m_thread, this))
    , m_poll(new ConversationPoll(
          readProvider(appClockProvider), readProvider(appLifecycleProvider),
          { .interval = socialPollInterval, .whenShown = false }, [this] { return pollOnce(); }, this))
{
    connect(m_thread, &InboxThread::selectionChanged, this, &SocialInboxState::selectionChanged);
    connect(m_thread, &InboxThread::changed, this, &SocialInboxState::flagsChanged);
    connect(m_thread, &InboxThread::noticeRequested, this, &SocialInboxState::noticeRequested);
    // threadChanged comes from the composer rather than the thread, as messages() returns the
    // composer's list, which adds the messages on their way.
    connect(m_composer, &SocialComposerState::threadChanged, this, &SocialInboxState::threadChanged);
    connect(m_composer, &SocialComposerState::flagsChanged, this, &SocialInboxState::flagsChanged);
    connect(m_composer, &SocialComposerState::draftReplaced, this, &SocialInboxState::draftReplaced);
    connect(m_composer, &SocialComposerState::noticeRequested, this, &SocialInboxState::noticeRequested);
    connect(m_composer, &SocialComposerState::sentTo, this, &SocialInboxState::bumpToTop);
}

SocialInboxState::~SocialInboxState() = default;

// Tags and members are extras: if either request fails, the list stays empty and no notice is
// shown. The conversation load starts before the poll, so a poll that fires early finds it on its
// way and steps aside.
void SocialInboxState::start()
{
    whileAlive(
        this, readProvider(inboxApiProvider).getConversationTags(), [this](JsonList tags) { setTags(std::move(tags)); },
        [](std::exception_ptr) {});
    whileAlive(
        this, readProvider(accessMemberApiProvider).getMembers(),
        [this](JsonList members) {
            m_members = std::move(members);
            Q_EMIT listChanged();
        },
        [](std::exception_ptr) {});
    load();
    m_poll->start();
}

bool SocialInboxState::isPolling() const { return m_poll->isRefreshing(); }

void SocialInboxState::setTags(JsonList tags)
{
    m_tags = std::move(tags);
    Q_EMIT listChanged();
}

// Reads the filters when called, so a poll asks for what is chosen at that moment. The channel
// travels beside the filter, not inside it.
QCoro::Task<JsonList> SocialInboxState::fetchConversations() const
{
    const ConversationFilter filter = socialConversationFilter(m_filters, signedInUserId());
    const std::optional<QString> channel = m_filters.channel;
    return readProvider(inboxApiProvider).getAtendimentoConversations(channel, filter);
}

void SocialInboxState::setConversations(JsonList conversations)
{
    m_conversations = std::move(conversations);
    Q_EMIT listChanged();
}

// Fetches the list for a user's action. Of two overlapping loads, only the newer one's ticket is
// accepted; the older still lowers m_userLoads but leaves the list and flags to the newer.
QCoro::Task<> SocialInboxState::load()
{
    QPointer<SocialInboxState> self(this);
    const LoadState<bool>::Ticket ticket = m_list.begin();
    // With rows already on screen a reload does not count as loading, so they stay in view until
    // the answer replaces them.
    m_loading = m_conversations.isEmpty();
    m_failed = false;
    ++m_userLoads;
    Q_EMIT flagsChanged();
    std::optional<JsonList> answer;
    try {
        QCoro::Task<JsonList> fetching = fetchConversations();
        auto awaitedAnswer = co_await std::move(fetching);
        answer = std::move(awaitedAnswer);
    } catch (...) {
        // Lowered before the ticket is checked, since a superseded load must be counted out too;
        // otherwise the count would stay above zero and polling would stop for good.
        if (self)
            --m_userLoads;
        if (self && m_list.fail(ticket, messageFromError(std::current_exception()))) {
            m_failed = true;
            m_loading = false;
            Q_EMIT flagsChanged();
        }
        co_return;
    }
    if (!self)
        co_return;
    --m_userLoads;
    if (!m_list.succeed(ticket, true))
        co_return;
    // Cleared before the list is set, so that whoever handles listChanged already reads
    // isLoading() as false.
    m_loading = false;
    setConversations(std::move(*answer));
    Q_EMIT flagsChanged();
}

// Refreshes the list quietly, then the open thread. The thread is refreshed even when the list
// request failed or its answer was stale.
QCoro::Task<> SocialInboxState::pollOnce()
{
    // A reload the user asked for brings the list itself, and tells its failure.
    if (m_loading || m_userLoads > 0)
        co_return;
    QPointer<SocialInboxState> self(this);
    // A load started after this poll (a filter change) makes its answer stale.
    const LoadState<bool>::Ticket ticket = m_list.begin();
    try {
        QCoro::Task<JsonList> fetching = fetchConversations();
        JsonList fresh = co_await std::move(fetching);
        if (self && m_list.succeed(ticket, true))
            setConversations(std::move(fresh));
    } catch (...) {
        // Closes the ticket without setting m_failed: a failed poll leaves the rows as they were,
        // and the next one tries again.
        if (self)
            m_list.fail(ticket, {});
    }
    if (!self)
        co_return;
    QCoro::Task<> refreshing = m_thread->refresh();
    co_await std::move(refreshing);
}

void SocialInboxState::setFilters(SocialInboxFilters filters)
{
    // The search text is set through setSearch alone, so whatever the new filters carry is
    // overwritten. With "ana" typed, a change of channel keeps searching for "ana".
    filters.search = m_filters.search;
    m_filters = std::move(filters);
    Q_EMIT flagsChanged();
    load();
}

void SocialInboxState::setSearch(const QString& text)
{
    m_filters.search = text;
    load();
}

// Moves a conversation up as soon as a message is sent to it, without waiting for a reload. One
// that is already first, or not in the list, causes no change and no signal.
void SocialInboxState::bumpToTop(const QString& conversationId)
{
    const auto at = std::find_if(
        m_conversations.cbegin(), m_conversations.cend(), [&conversationId](const QJsonObject& conversation) {
            return conversationRecordId(conversation) == conversationId;
        });
    if (at == m_conversations.cend() || at == m_conversations.cbegin())
        return;
    // Copied out first, because the erase invalidates the iterator.
    QJsonObject moved = *at;
    m_conversations.erase(at);
    moved.insert(QStringLiteral("updated_at"), socialNowText(readProvider(clinicClockProvider)));
    m_conversations.prepend(moved);
    Q_EMIT listChanged();
}

void SocialInboxState::takeSelected(
    const QString& conversationId, OpenConversation::Ticket ticket, const QJsonObject& answer)
{
    if (m_thread->opening().isCurrent(conversationId, ticket))
        m_thread->takeConversation(answer);
}

QCoro::Task<> SocialInboxState::assign(std::optional<qint64> userId)
{
    // No user means an explicit JSON null, which is sent as a value instead of leaving the key
    // out.
    const QJsonObject changes { { "assigned_to",
        userId ? QJsonValue(double(*userId)) : QJsonValue(QJsonValue::Null) } };
    QCoro::Task<> saving = changeSelected(changes, QStringLiteral("Erro ao atribuir"));
    co_await std::move(saving);
}

// Sends the changes, shows the answer in the header and reloads the list. The id and ticket are
// captured before the wait, as the user may have opened another conversation by the time the
// answer arrives.
QCoro::Task<> SocialInboxState::changeSelected(QJsonObject changes, QString failureContext)
{
    if (!selected())
        co_return;
    QPointer<SocialInboxState> self(this);
    const QString id = selectedId();
    const OpenConversation::Ticket ticket = m_thread->opening().ticket();
    // For conversation 12 and a status change this gives "12/set:status". The "set:" part keeps
    // such entries apart from the tag entries, which are "12/5" for tag 5.
    const QString write = id + QStringLiteral("/set:") + changes.keys().join(u',');
    std::optional<QCoro::Task<QJsonObject>> saving;
    {
        // The guard covers the call itself: a QCoro task starts running when called, so the
        // request is begun inside this block. The block ends before the wait, so the guard is gone
        // while the coroutine is suspended.
        const WriteActionGuard keys(m_changeWrites[write]);
        saving.emplace(readProvider(inboxApiProvider).updateAtendimentoConversation(id, changes));
    }
    try {
        const QJsonObject answer = co_await std::move(*saving);
        if (!self)
            co_return;
        takeSelected(id, ticket, answer);
    } catch (...) {
        if (self) {
            Q_EMIT noticeRequested(errorNotice(failureContext, std::current_exception()));
            settleChange(write, std::current_exception());
        }
        co_return;
    }
    m_changeWrites.remove(write);
    load();
}

// On a definite refusal the entry goes, and the next press starts a new action. With an unknown
// outcome the entry stays.
void SocialInboxState::settleChange(const QString& write, std::exception_ptr failure)
{
    if (!isOutcomeUnknown(failure)) {
        m_changeWrites.remove(write);
        return;
    }
    // It may be done: the list and the header show what the service holds now.
    load();
    whileAlive(this, m_thread->refresh(), [] {});
}

// Detaches the tag if the conversation holds it and attaches it otherwise: with tags 3 and 5 held,
// choosing 5 detaches it and choosing 7 attaches it.
QCoro::Task<> SocialInboxState::toggleTag(QJsonObject tag)
{
    if (!selected())
        co_return;
    QPointer<SocialInboxState> self(this);
    const QString id = selectedId();
    const QString tagId = conversationRecordId(tag);
    const QString change = id + u'/' + tagId;
    if (m_tagsChanging.contains(change))
        co_return;
    const OpenConversation::Ticket ticket = m_thread->opening().ticket();
    const JsonList current = readList(*selected(), u"tags");
    const bool has = std::any_of(current.cbegin(), current.cend(),
        [&tagId](const QJsonObject& held) { return conversationRecordId(held) == tagId; });
    m_tagsChanging.insert(change);
    std::optional<QCoro::Task<JsonList>> changing;
    {
        const WriteActionGuard keys(m_changeWrites[change]);
        const InboxApi& inbox = readProvider(inboxApiProvider);
        changing.emplace(has ? inbox.detachConversationTag(id, tagId) : inbox.attachConversationTag(id, tagId));
    }
    try {
        const JsonList tags = co_await std::move(*changing);
        if (!self)
            co_return;
        m_tagsChanging.remove(change);
        m_changeWrites.remove(change);
        if (!selected())
            co_return;
        // The selection may be another conversation by now. The copy would then be built from the
        // wrong record, but takeSelected drops it because the id and ticket no longer match.
        QJsonObject changed = *selected();
        changed.insert(QStringLiteral("tags"), toJsonArray(tags));
        takeSelected(id, ticket, changed);
    } catch (...) {
        if (self) {
            m_tagsChanging.remove(change);
            Q_EMIT noticeRequested(errorNotice(QStringLiteral("Erro ao alterar tag"), std::current_exception()));
            settleChange(change, std::current_exception());
        }
        co_return;
    }
    load();
}

bool SocialInboxState::isChangingTag(const QString& tagId) const
{
    return selected() && m_tagsChanging.contains(selectedId() + u'/' + tagId);
}

QCoro::Task<> SocialInboxState::toggleStatus()
{
    if (!selected() || isChangingStatus())
        co_return;
    QPointer<SocialInboxState> self(this);
    // Any status other than "open" is treated as closed, so the change sent for it is "open".
    const bool open = readText(*selected(), u"status") == u"open";
    const QJsonObject changes { { "status", open ? QStringLiteral("closed") : QStringLiteral("open") } };
    const QString id = selectedId();
    m_statusChanging.insert(id);
    Q_EMIT flagsChanged();
    QCoro::Task<> saving = changeSelected(changes, QStringLiteral("Erro ao alterar status"));
    co_await std::move(saving);
    // changeSelected handles a failed request itself, so this point is reached after a refusal as
    // well and the id is released. The captured id is used, since the selection may have moved on.
    if (!self)
        co_return;
    m_statusChanging.remove(id);
    Q_EMIT flagsChanged();
}

QCoro::Task<> SocialInboxState::reloadTags()
{
    QPointer<SocialInboxState> self(this);
    try {
        QCoro::Task<JsonList> fetching = readProvider(inboxApiProvider).getConversationTags();
        JsonList tags = co_await std::move(fetching);
        if (self)
            setTags(std::move(tags));
    } catch (...) {
        // The chips keep the tags they had.
    }
}

} // namespace oravela

#include "moc_social_inbox_state.cpp"
