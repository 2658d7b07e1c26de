/*
 * Keeps the team-chat conversations, the members and the panel's state, and announces new
 * messages. Full lists come in through refresh(), run by the poll, by opening the panel and after
 * a member is removed; loadOnce() stores the answer and passes it to announceIncoming() for the
 * dock, the desktop and the sound. Single conversations answered by the service are merged by
 * upsert(). Coroutines that store an answer note m_generation before waiting and compare it
 * afterwards, so reset() makes late answers fall away by raising it. Their QPointer covers the
 * controller being destroyed while they wait.
 */
#include "features/team_chat/team_chat_conversations_controller.h"

#include "core/conversation/conversation_poll.h"
#include "core/desktop/desktop_service.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/state/signal_wait.h"
#include "core/time/app_clock.h"
#include "features/team_chat/models/mention_markup.h"
#include "features/team_chat/services/team_chat_service.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/team_chat_notification_choice.h"
#include "features/team_chat/team_chat_notification_sound.h"

#include <algorithm>

namespace oravela {

const Provider<TeamChatConversationsController> teamChatConversationsProvider { "teamChatConversationsProvider",
    [](ProviderScope& scope) {
        return std::make_unique<TeamChatConversationsController>(scope.read(teamChatServiceProvider),
            scope.read(teamChatDockProvider), scope.read(appClockProvider), scope.read(appLifecycleProvider));
    } };

// The poll is only built here, with refresh() as its work; it stays idle until ensureListStarted()
// starts it.
TeamChatConversationsController::TeamChatConversationsController(
    TeamChatService& service, TeamChatDockController& dock, AppClock& clock, AppLifecycle& lifecycle, QObject* parent)
    : Notifier(parent)
    , m_service(service)
    , m_dock(dock)
    , m_poll(new ConversationPoll(
          clock, lifecycle, { .interval = pollInterval, .realtime = true }, [this] { return refresh(); }, this))
{
    // A chat window shows the members' pictures and offers them for mentions.
    connect(&m_dock, &Notifier::changed, this, [this] {
        // Before the start, and after a reset, changes in the dock ask for nothing. Once the
        // members were asked for, further windows do not ask again.
        if (m_started && !m_membersAsked && !m_dock.openOrder().isEmpty())
            loadMembers();
    });
}

TeamChatConversationsController::~TeamChatConversationsController() = default;

// A negative count adds nothing, so it cannot hide another chat's messages: counts of 3, -1 and 2
// give 5.
qint64 TeamChatConversationsController::totalUnread() const
{
    qint64 total = 0;
    for (const TeamChatConversation& conversation : m_conversations)
        total += std::max<qint64>(0, conversation.unreadCount);
    return total;
}

std::optional<TeamChatConversation> TeamChatConversationsController::general() const
{
    for (const TeamChatConversation& conversation : m_conversations) {
        if (conversation.isGeneral())
            return conversation;
    }
    return std::nullopt;
}

QList<TeamChatConversation> TeamChatConversationsController::groups() const
{
    QList<TeamChatConversation> groups;
    for (const TeamChatConversation& conversation : m_conversations) {
        if (conversation.isGroup())
            groups.append(conversation);
    }
    // The sort is stable, so groups with equal keys keep the order they have in the list.
    std::stable_sort(groups.begin(), groups.end(),
        [](const TeamChatConversation& a, const TeamChatConversation& b) { return a.sortKey() > b.sortKey(); });
    return groups;
}

std::optional<TeamChatConversation> TeamChatConversationsController::byId(const QString& id) const
{
    for (const TeamChatConversation& conversation : m_conversations) {
        if (conversation.id == id)
            return conversation;
    }
    return std::nullopt;
}

std::optional<TeamChatConversation> TeamChatConversationsController::directWith(qint64 userId) const
{
    for (const TeamChatConversation& conversation : m_conversations) {
        // Groups are passed over: sharing a group with this user does not make it a direct chat.
        if (!conversation.isDirect())
            continue;
        for (const TeamChatParticipant& participant : conversation.participants) {
            if (participant.id == userId)
                return conversation;
        }
    }
    return std::nullopt;
}

// May be called repeatedly: the list start and the members' load each have their own flag.
void TeamChatConversationsController::ensureStarted()
{
    ensureListStarted();
    if (!m_membersAsked)
        loadMembers();
}

void TeamChatConversationsController::ensureListStarted()
{
    if (m_started)
        return;
    // Set before the refresh, which runs at once up to its first wait and notifies listeners on
    // the way; one that calls back here then finds the start already made.
    m_started = true;
    startRefresh();
    m_poll->start();
}

void TeamChatConversationsController::startRefresh()
{
    // Runs on by itself; refresh() never throws.
    refresh();
}

QCoro::Task<void> TeamChatConversationsController::refresh()
{
    // If two callers arrive during a load, both set the same flag: one more load runs, not two,
    // and all of them finish when it ends. A reset emits the signal too, so nobody is left
    // waiting.
    if (m_loading) {
        m_refreshAgain = true;
        SignalWait ended(this, &TeamChatConversationsController::listLoadEnded);
        co_await ended;
        co_return;
    }
    const quint64 generation = m_generation;
    QPointer<TeamChatConversationsController> self(this);
    m_loading = true;
    notifyChanged();
    bool again = true;
    while (again) {
        // Cleared before the load, so that a call made while it runs is noticed afterwards.
        m_refreshAgain = false;
        const bool current = co_await loadOnce(generation);
        // After a reset m_loading is left alone: reset() has cleared it already, and a newer
        // refresh() may have set it again for its own load.
        if (!self || !current)
            co_return;
        again = m_refreshAgain;
    }
    // Lowered before the signal, so a waiter that resumes and calls refresh() starts a new load
    // instead of waiting for one that has ended.
    m_loading = false;
    notifyChanged();
    Q_EMIT listLoadEnded();
}

// False means the answer was dropped because of a reset or a destroyed controller. A failed load
// still returns true, with m_error set, so refresh() can end in the normal way.
QCoro::Task<bool> TeamChatConversationsController::loadOnce(quint64 generation)
{
    QPointer<TeamChatConversationsController> self(this);
    std::optional<TeamChatConversationList> list;
    try {
        auto awaitedList = co_await m_service.listConversations();
        list = std::move(awaitedList);
    } catch (...) {
    }
    if (!self || generation != m_generation)
        co_return false;
    // On failure the last conversations stay beside the error text.
    if (list) {
        m_conversations = list->conversations;
        m_error.reset();
        // Must follow the assignment above, because announceIncoming() looks conversations up with
        // byId() in m_conversations.
        announceIncoming(m_conversations, generation);
    } else {
        m_error = QStringLiteral("Não foi possível carregar as conversas.");
    }
    co_return true;
}

QCoro::Task<void> TeamChatConversationsController::ensureLoaded()
{
    // An empty list counts as not loaded, so it is fetched again. As refresh() does not throw, a
    // caller learns of a failure from error().
    if (m_conversations.isEmpty())
        co_await refresh();
}

QCoro::Task<void> TeamChatConversationsController::loadMembers()
{
    // Set before the wait, so dock changes during the request do not send a second one. It stays
    // set after a failure; open() asks again regardless of it.
    m_membersAsked = true;
    const quint64 generation = m_generation;
    QPointer<TeamChatConversationsController> self(this);
    std::optional<JsonList> members;
    try {
        auto awaitedMembers = co_await m_service.members();
        members = std::move(awaitedMembers);
    } catch (...) {
        // The contacts stay as they were.
    }
    if (!self || generation != m_generation || !members)
        co_return;
    m_members = *members;
    notifyChanged();
}

void TeamChatConversationsController::open()
{
    if (m_open)
        return;
    // The panel is shown as open first, with whatever is already held; the list and the members
    // are then fetched without waiting.
    m_open = true;
    notifyChanged();
    startRefresh();
    loadMembers();
}

void TeamChatConversationsController::close()
{
    if (!m_open)
        return;
    m_open = false;
    notifyChanged();
}

void TeamChatConversationsController::toggle()
{
    if (m_open)
        close();
    else
        open();
}

// The dock's change signal may in turn load the members, through the connection made in the
// constructor. Closing does nothing if the panel was not open.
void TeamChatConversationsController::openConversation(const QString& id)
{
    m_dock.open(id);
    close();
}

QCoro::Task<std::optional<QString>> TeamChatConversationsController::openDirect(qint64 userId)
{
    const quint64 generation = m_generation;
    QPointer<TeamChatConversationsController> self(this);
    std::optional<TeamChatConversation> direct;
    try {
        auto awaitedDirect = co_await m_service.getOrCreateDirect(userId);
        direct = std::move(awaitedDirect);
    } catch (...) {
    }
    // A refusal, an empty id and a reset during the wait all give no id, and no window is opened.
    if (!self || generation != m_generation || !direct || direct->id.isEmpty())
        co_return std::nullopt;
    // Merged first, so that byId() already finds the conversation when the dock opens its window.
    upsert(*direct);
    openConversation(direct->id);
    co_return direct->id;
}

// The parameters are taken by value because the coroutine outlives the call: its frame keeps its
// own copies across the wait, where a reference could dangle. A service error passes through to
// the caller before anything is changed.
QCoro::Task<QString> TeamChatConversationsController::createGroup(
    QString name, QList<qint64> memberIds, std::optional<QJsonObject> extra)
{
    const quint64 generation = m_generation;
    QPointer<TeamChatConversationsController> self(this);
    const TeamChatConversation created = co_await m_service.createGroup(name, memberIds, extra);
    if (self && generation == m_generation) {
        upsert(created);
        openConversation(created.id);
    }
    // The id is returned even after a reset, since the group was created; only the list and the
    // dock are then left untouched.
    co_return created.id;
}

QCoro::Task<void> TeamChatConversationsController::updateGroup(
    QString id, std::optional<QJsonObject> extra, QString name)
{
    const quint64 generation = m_generation;
    QPointer<TeamChatConversationsController> self(this);
    const TeamChatConversation updated = co_await m_service.updateGroup(id, extra, name);
    // The answer replaces the whole known entry, so the new name shows without waiting for the
    // next poll.
    if (self && generation == m_generation)
        upsert(updated);
}

QCoro::Task<void> TeamChatConversationsController::addMembers(QString id, QList<qint64> memberIds)
{
    const quint64 generation = m_generation;
    QPointer<TeamChatConversationsController> self(this);
    const TeamChatConversation updated = co_await m_service.addMembers(id, memberIds);
    if (self && generation == m_generation)
        upsert(updated);
}

// No updated conversation is taken from the answer, so the whole list is loaded again. If a load
// is already running, refresh() adds another after it, as the running one may have been answered
// before the removal.
QCoro::Task<void> TeamChatConversationsController::removeMember(QString id, qint64 userId)
{
    QPointer<TeamChatConversationsController> self(this);
    co_await m_service.removeMember(id, userId);
    if (self)
        co_await refresh();
}

QCoro::Task<void> TeamChatConversationsController::leaveGroup(QString id)
{
    const quint64 generation = m_generation;
    QPointer<TeamChatConversationsController> self(this);
    // If the service refuses, the exception leaves here, and the window and the list entry both
    // stay.
    co_await m_service.leave(id);
    if (!self || generation != m_generation)
        co_return;
    m_dock.close(id);
    m_conversations.removeIf([&id](const TeamChatConversation& conversation) { return conversation.id == id; });
    notifyChanged();
}

// Changes nothing held here; a service error goes to the caller.
QCoro::Task<void> TeamChatConversationsController::nudge(QString id) { co_await m_service.nudge(id); }

void TeamChatConversationsController::markReadLocal(const QString& id)
{
    bool changed = false;
    for (TeamChatConversation& conversation : m_conversations) {
        // A chat already at zero is skipped, so repeated calls do not notify listeners again.
        // Nothing is sent to the service from here, and the next loaded list brings its own
        // counts.
        if (conversation.id == id && conversation.unreadCount != 0) {
            conversation = conversation.copyWith(0);
            changed = true;
        }
    }
    if (changed)
        notifyChanged();
}

// A known conversation is replaced where it stands, so the list order does not change; an unknown
// one goes to the end.
void TeamChatConversationsController::upsert(const TeamChatConversation& conversation)
{
    const auto it = std::find_if(m_conversations.begin(), m_conversations.end(),
        [&conversation](const TeamChatConversation& known) { return known.id == conversation.id; });
    if (it != m_conversations.end())
        *it = conversation;
    else
        m_conversations.append(conversation);
    notifyChanged();
}

void TeamChatConversationsController::announceIncoming(
    const QList<TeamChatConversation>& conversations, quint64 generation)
{
    TeamChatNotificationChoice& choice = readProvider(teamChatNotificationPreferencesProvider);
    // The tracker is fed with every list that loads, even when nothing gets announced, because it
    // finds new messages by comparing with what it saw before.
    const QStringList incoming = m_tracker.update(conversations, choice.identity().userId);
    if (incoming.isEmpty())
        return;
    // The preferences are read from memory at once, so there is nothing to wait for here.
    const TeamChatNotificationSettings settings = choice.current().settings();
    std::optional<TeamChatConversation> first;
    for (const QString& id : incoming) {
        // Say A is open, B is minimized and C has no window, and all three got messages: the dock
        // is told of B and C, the notification names only B, and one sound plays. If only A did,
        // nothing is announced.
        const bool looking = m_dock.openOrder().contains(id) && !m_dock.isMinimized(id);
        if (looking)
            continue;
        m_dock.receiveMessage(id, settings.mode);
        if (!first)
            first = byId(id);
    }
    if (!first)
        return;
    // A window left open behind another program counts as away too.
    if (!readProvider(appLifecycleProvider).inForeground()) {
        const QString title = QStringLiteral("Chat da equipe: ") + first->name;
        // The second branch is reached only with a non-empty body, so the dereference there always
        // finds a value.
        const QString body = first->lastMessageBody.value_or(QString()).isEmpty()
            ? QStringLiteral("Nova mensagem")
            : mentionsAsText(*first->lastMessageBody);
        readProvider(desktopServiceProvider).showNotification(title, body);
    }
    // The sound does not depend on the foreground check, and it is not awaited, so the list load
    // ends without waiting for the tone.
    if (settings.soundEnabled)
        playNotificationSound(generation);
}

QCoro::Task<void> TeamChatConversationsController::playNotificationSound(quint64 generation)
{
    QPointer<TeamChatConversationsController> self(this);
    bool played = true;
    try {
        // Started inside the try, so a failure to begin playing is reported like one that comes
        // while waiting.
        QCoro::Task<void> playing = readProvider(teamChatNotificationSoundProvider).play();
        co_await std::move(playing);
    } catch (...) {
        played = false;
    }
    // A sound begun before a reset must not leave its error to the next user.
    if (!self || generation != m_generation)
        co_return;
    if (played)
        m_soundError.reset();
    else
        m_soundError = QStringLiteral("O som não pôde tocar. Abra Configurações do chat e use Testar som.");
    notifyChanged();
}

void TeamChatConversationsController::reset()
{
    // From here on, answers to requests already sent no longer match and are dropped when they
    // arrive.
    ++m_generation;
    // The next user's first list must not be compared with this user's messages.
    m_tracker.reset();
    m_soundError.reset();
    // Lowered here because the dropped refresh() returns without doing it; otherwise the next
    // refresh() would wait for a load that never ends.
    m_loading = false;
    m_refreshAgain = false;
    m_poll->stop();
    m_conversations.clear();
    m_members.clear();
    m_membersAsked = false;
    m_open = false;
    // Lets ensureListStarted() start the list and the stopped poll again for the next user.
    m_started = false;
    m_error.reset();
    notifyChanged();
    // Emitted last, so callers waiting in refresh() resume when everything is already cleared.
    Q_EMIT listLoadEnded();
}

} // namespace oravela
#include "moc_team_chat_conversations_controller.cpp"
