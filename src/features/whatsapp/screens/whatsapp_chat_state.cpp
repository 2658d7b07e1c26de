/*
 * Holds the WhatsApp page's data and keeps it current. A full load asks for the list, templates,
 * numbers, organization and teams together, stores what came back, signals, then opens the
 * conversation the address names. Polls, filter changes and paging go through a lighter list
 * reload. Both kinds of load draw tickets from one counter, so an older list answer cannot replace
 * a newer one. Each coroutine that touches members after a wait holds a QPointer to the state and
 * checks it first, since the page may close meanwhile.
 */
#include "features/whatsapp/screens/whatsapp_chat_state.h"

#include "core/api/inbox/inbox_api.h"
#include "core/api/request_owner.h"
#include "core/api/unit/unit_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/captured.h"
#include "core/async/release_on_thread.h"
#include "core/auth/auth_notifier.h"
#include "core/conversation/conversation_poll.h"
#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/utils/conversation_records.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/models/whatsapp_team_slots.h"
#include "features/whatsapp/whatsapp_status_refresher.h"

#include <QPointer>

#include <exception>

namespace oravela {

namespace {

constexpr std::chrono::seconds whatsAppChatPollInterval { 5 };
constexpr std::chrono::seconds whatsAppChatStatusInterval { 30 };
const QString whatsAppChannel = QStringLiteral("whatsapp");

// The reading of each conversation of a list request, on the threads that decode it, its teams numbered in
// `teamSlots`: a team filter then picks the rows without reading them again.
std::function<char(const QJsonObject&)> whatsAppTeamReading(const std::shared_ptr<WhatsAppTeamSlots>& teamSlots)
{
    // The lambda holds its own share of the slots, so they outlive the caller's frame while
    // decoding threads still use them.
    return [teamSlots](const QJsonObject& conversation) { return whatsAppRowReading(conversation, *teamSlots); };
}

} // namespace

// Defined here because the header only declares it; the unique_ptr holding it needs the full type
// where it is reset or destroyed. The id is kept beside the answer so that an opening can tell
// whether the messages are its own.
struct WhatsAppChatState::ThreadPrefetch
{
    QString id;
    QCoro::Task<Captured<InboxThreadPage>> answer;
};

namespace {

// The prefetched read as the thread's read of its opening.
QCoro::Task<InboxThreadPage> whatsAppPrefetchedPage(QCoro::Task<Captured<InboxThreadPage>> prefetched)
{
    Captured<InboxThreadPage> answer = co_await std::move(prefetched);
    // The stored failure becomes an exception again, so the thread meets it as if its own read had
    // failed.
    if (answer.failure)
        std::rethrow_exception(answer.failure);
    co_return std::move(*answer.value);
}

} // namespace

// The thread, the poll and the status refresher are children of this object, so their callbacks
// can capture `this`. No timer starts here; start() does that.
WhatsAppChatState::WhatsAppChatState(WhatsAppChatRoute route, QObject* parent)
    : QObject(parent)
    , m_route(std::move(route))
    , m_thread(new InboxThread({ .messageLimit = messageLimit }, this))
    , m_poll(new ConversationPoll(
          readProvider(appClockProvider), readProvider(appLifecycleProvider), { .interval = whatsAppChatPollInterval },
          [this] { return pollOnce(); }, this))
    , m_statuses(
          new WhatsAppStatusRefresher(WhatsAppStatusRefresher::Source { .instances = [this] { return m_instances; },
                                          .apply = [this](JsonList fresh) { setInstances(std::move(fresh)); },
                                          .enabled = [this] { return !m_instances.isEmpty() && !inBackground(); } },
              this))
{
    connect(m_thread, &InboxThread::selectionChanged, this, &WhatsAppChatState::selectionChanged);
    connect(m_thread, &InboxThread::messagesChanged, this, &WhatsAppChatState::messagesChanged);
    connect(m_thread, &InboxThread::changed, this, &WhatsAppChatState::changed);
    connect(m_thread, &InboxThread::noticeRequested, this, &WhatsAppChatState::noticeRequested);
    // A fresh record read by the thread is merged into the list too, so the row and the open
    // conversation show the same data.
    connect(m_thread, &InboxThread::conversationRead, this, [this](const QJsonObject& conversation) {
        setConversations(whatsAppMergeConversation(m_conversations, conversation));
    });
}

// The lists are shared with the page's models, which let go of them on a pooled thread too.
WhatsAppChatState::~WhatsAppChatState() { releaseOnThread(std::move(m_conversations)); }

bool WhatsAppChatState::inBackground() const { return readProvider(appLifecycleProvider).inBackground(); }

// The load is not awaited, so both timers start while it runs. A poll that fires early finds
// m_loading still set and returns at once.
void WhatsAppChatState::start()
{
    load();
    m_poll->start();
    m_statuses->startPolling(whatsAppChatStatusInterval);
}

bool WhatsAppChatState::isPolling() const { return m_poll->isRefreshing(); }

WhatsAppVisibleRows WhatsAppChatState::visibleRows() const
{
    // Readings and slots go together, since a reading's team number means something only against
    // the slots it was made with. After a merge there are none, and the rows are judged without
    // them.
    return whatsAppVisibleRows(m_conversations, m_filters, m_teams, m_rowReadings, m_teamSlots.get());
}

// The list, its readings and its slots are replaced as one. Callers that merge a single record
// pass no readings, which drops the old ones instead of leaving them matched to changed rows. An
// equal list emits nothing, so a poll that brings no news causes no redraw.
void WhatsAppChatState::setConversations(
    JsonList conversations, std::vector<char> readings, std::shared_ptr<const WhatsAppTeamSlots> teamSlots)
{
    if (conversations == m_conversations) {
        // The same records: readings of the one list are the other's.
        if (m_rowReadings.empty()) {
            // For example, a merge cleared the readings and the next poll brings the same records:
            // its readings are adopted here without a signal.
            m_rowReadings = std::move(readings);
            m_teamSlots = std::move(teamSlots);
        }
        return;
    }
    m_conversations = std::move(conversations);
    m_rowReadings = std::move(readings);
    m_teamSlots = std::move(teamSlots);
    Q_EMIT conversationsChanged();
}

void WhatsAppChatState::setInstances(JsonList instances)
{
    if (instances == m_instances)
        return;
    m_instances = std::move(instances);
    Q_EMIT changed();
}

// Loads everything the page needs. Each answer is stored on its own, so a failed one leaves the
// earlier value of its field in place while the others still count.
QCoro::Task<> WhatsAppChatState::load()
{
    QPointer<WhatsAppChatState> self(this);
    m_loading = true;
    Q_EMIT changed();
    // Shared with loadConversations(). If this load draws 1 and a list reload draws 2 before it
    // ends, the list from 1 is dropped, but its templates, numbers and teams are still taken.
    const quint64 request = ++m_listRequest;
    const auto teamSlots = std::make_shared<WhatsAppTeamSlots>();
    const std::function<char(const QJsonObject&)> reading = whatsAppTeamReading(teamSlots);
    // Optionals let the tasks be created inside the guarded block and awaited after it. A QCoro
    // task starts running when it is created, so the requests overlap and the waits below add
    // little to the slowest one.
    std::optional<QCoro::Task<Captured<ReadConversations>>> conversations;
    std::optional<QCoro::Task<Captured<JsonList>>> templates;
    std::optional<QCoro::Task<Captured<JsonList>>> instances;
    std::optional<QCoro::Task<Captured<QJsonObject>>> organization;
    std::optional<QCoro::Task<Captured<QJsonObject>>> teams;
    {
        // The guard's block closes before the first co_await, so the guard is never held across a
        // suspension, where other code would run under it.
        const RequestOwnerGuard guard(this);
        const WhatsAppApi& whatsApp = readProvider(whatsAppApiProvider);
        // The filters in force (none at the first load): a reload after a change of unit keeps them.
        const ConversationFilter filter = whatsAppConversationFilter(m_filters, m_conversationLimit,
            whatsAppMyUserId(readProvider(authProvider).user().value_or(QJsonObject())));
        conversations.emplace(
            captured(readProvider(inboxApiProvider).getAtendimentoConversationsRead(whatsAppChannel, filter, reading)));
        templates.emplace(captured(whatsApp.getWhatsAppTemplates()));
        instances.emplace(captured(whatsApp.getWhatsAppInstances()));
        organization.emplace(captured(readProvider(unitApiProvider).getOrganization()));
        teams.emplace(captured(whatsApp.getWhatsAppTeams()));
        // The conversation the address names opens once this load ends: its messages travel beside it
        // instead of after it (the newest load's, when one overtakes another).
        m_prefetch.reset();
        // A patient or phone target has no conversation id yet, so there is nothing to fetch ahead
        // for it.
        if (m_route.conversation && !m_targetHandled) {
            const QString id = *m_route.conversation;
            m_prefetch = std::make_unique<ThreadPrefetch>(ThreadPrefetch {
                id, captured(readProvider(inboxApiProvider).getAtendimentoMessages(id, messageLimit, true)) });
        }
    }
    Captured<ReadConversations> conversationList = co_await std::move(*conversations);
    const Captured<JsonList> templateList = co_await std::move(*templates);
    const Captured<JsonList> instanceList = co_await std::move(*instances);
    const Captured<QJsonObject> organizationReply = co_await std::move(*organization);
    const Captured<QJsonObject> teamsReply = co_await std::move(*teams);
    if (!self)
        co_return;
    if (conversationList.value) {
        m_conversationsFailed = false;
        // Drawn once, by the list signal at the end, after the teams answer set the team filter.
        if (request == m_listRequest) {
            // Assigned directly rather than through setConversations(), which would signal at
            // once.
            m_conversations = std::move(conversationList.value->conversations);
            m_rowReadings = std::move(conversationList.value->readings);
            m_teamSlots = teamSlots;
        }
    } else {
        m_conversationsFailed = true;
    }
    if (templateList.value)
        m_templates = *templateList.value;
    if (instanceList.value) {
        // Told before the new numbers go in, so that a status pass begun with the old list does
        // not bring it back.
        m_statuses->listReplaced();
        setInstances(*instanceList.value);
        m_instancesChecked = true;
    }
    if (teamsReply.value)
        applyTeams(*teamsReply.value);
    if (organizationReply.value && organizationReply.value->value(u"organization").isObject())
        m_organization = organizationReply.value->value(u"organization").toObject();
    // Not awaited: the load finishes now, and the connection states arrive later through the
    // refresher's `apply`. Without a fresh list this extra check is skipped.
    if (!m_instances.isEmpty() && instanceList.value)
        m_statuses->refresh();
    if (conversationList.failure)
        notify(messageFromError(conversationList.failure, QStringLiteral("Erro ao carregar conversas.")));
    // Cleared before the target is opened, so polling and takeRoute() work normally while that
    // opening waits for its answers.
    m_loading = false;
    // The list first: the page that shows it then comes up once, with its rows, not empty and again.
    Q_EMIT conversationsChanged();
    Q_EMIT changed();
    // Comes last because the search for the target begins in the list just stored.
    co_await maybeOpenForInitialTarget();
}

// Replaces the teams and settles the team filter. Entries that are not objects are skipped.
void WhatsAppChatState::applyTeams(const QJsonObject& reply)
{
    JsonList teams;
    for (const QJsonValue& team : reply.value(u"teams").toArray()) {
        if (team.isObject())
            teams.append(team.toObject());
    }
    m_teams = teams;
    // The user's own team is preset a single time. If someone later clears the filter, a reload
    // leaves it cleared instead of putting the team back.
    if (!m_teamDefaultApplied) {
        m_teamDefaultApplied = true;
        m_filters.team = jsonIdAsString(reply.value(u"my_team_id"));
    }
    const bool known = std::any_of(m_teams.cbegin(), m_teams.cend(),
        [this](const QJsonObject& team) { return jsonIdAsString(team.value(u"id")) == m_filters.team; });
    // A team missing from the reply, perhaps after a change of unit, would leave a filter the page
    // has no entry for, so it is dropped.
    if (m_filters.team && !known)
        m_filters.team.reset();
}

// Reads the list again with the current filters and limit. A silent call shows no progress mark
// and reports no failure; the rows on screen simply stay.
QCoro::Task<> WhatsAppChatState::loadConversations(bool silent)
{
    QPointer<WhatsAppChatState> self(this);
    const quint64 request = ++m_listRequest;
    if (!silent) {
        // A count rather than a flag, because visible reloads can overlap: with two running it is
        // 2, the first to end makes it 1, and the mark stays until it reaches 0.
        ++m_visibleReloads;
        Q_EMIT changed();
    }
    const ConversationFilter filter = whatsAppConversationFilter(
        m_filters, m_conversationLimit, whatsAppMyUserId(readProvider(authProvider).user().value_or(QJsonObject())));
    const auto teamSlots = std::make_shared<WhatsAppTeamSlots>();
    const std::function<char(const QJsonObject&)> reading = whatsAppTeamReading(teamSlots);
    QCoro::Task<Captured<ReadConversations>> fetching
        = captured(readProvider(inboxApiProvider).getAtendimentoConversationsRead(whatsAppChannel, filter, reading));
    Captured<ReadConversations> list = co_await std::move(fetching);
    if (!self)
        co_return;
    // Each visible reload takes its own mark down, overtaken or not, so the line never stays.
    if (!silent)
        --m_visibleReloads;
    // A newer request owns the list now, so this answer is ignored, and so is its failure.
    if (request != m_listRequest) {
        if (!silent)
            Q_EMIT changed();
        co_return;
    }
    if (list.value) {
        setConversations(std::move(list.value->conversations), std::move(list.value->readings), teamSlots);
        const std::optional<QString> open = selectedId();
        // Absence proves something only when the list is complete. With a limit of 100, 40 rows
        // without the open conversation close it; 100 rows leave it open, since it may lie beyond
        // the limit.
        if (open && !listHasMore() && !conversationListHolds(m_conversations, *open))
            m_thread->close();
    } else if (!silent) {
        notify(errorNotice(QStringLiteral("Erro ao carregar conversas"), list.failure));
    }
    // A silent reload changes no flag; its list tells by itself.
    if (!silent)
        Q_EMIT changed();
}

QCoro::Task<> WhatsAppChatState::loadMoreConversations()
{
    if (m_loadingMore || !listHasMore())
        co_return;
    QPointer<WhatsAppChatState> self(this);
    m_loadingMore = true;
    // Paging widens the limit and reads the list again from the top: 100 becomes 200. Later polls
    // use the wider limit too, so the added rows do not vanish at the next refresh.
    m_conversationLimit += conversationPage;
    Q_EMIT changed();
    co_await loadConversations(true);
    if (!self)
        co_return;
    m_loadingMore = false;
    Q_EMIT changed();
}

// Opens a conversation, using the messages fetched ahead when they belong to it. The record is
// taken by value because the coroutine outlives the caller's argument. A record without an id is
// ignored.
QCoro::Task<> WhatsAppChatState::selectConversation(QJsonObject conversation)
{
    QPointer<WhatsAppChatState> self(this);
    const QString id = conversationRecordId(conversation);
    if (id.isEmpty())
        co_return;
    QJsonObject read = conversation;
    // The row loses its unread count at once, before the service answers. The thread below still
    // receives the record as it was passed in.
    read.insert(QStringLiteral("unread_count"), 0);
    setConversations(whatsAppMergeConversation(m_conversations, read));
    // Moved out whatever its id, so messages fetched for another conversation are discarded here
    // and cannot be used by a later opening.
    std::unique_ptr<ThreadPrefetch> prefetched = std::move(m_prefetch);
    std::optional<QCoro::Task<InboxThreadPage>> page;
    if (prefetched && prefetched->id == id)
        page.emplace(whatsAppPrefetchedPage(std::move(prefetched->answer)));
    QCoro::Task<bool> opening = m_thread->open(conversation, std::move(page));
    const bool taken = co_await std::move(opening);
    // No focus request is made when the thread reports that the opening did not take.
    if (self && taken)
        Q_EMIT composerFocusRequested();
}

void WhatsAppChatState::takeConversation(const QJsonObject& conversation)
{
    setConversations(whatsAppMergeConversation(m_conversations, conversation));
    m_thread->takeConversation(conversation);
}

void WhatsAppChatState::mergeConversationKeys(const QJsonObject& changes)
{
    setConversations(whatsAppMergeConversation(m_conversations, changes));
    m_thread->takeChange(conversationRecordId(changes), changes);
}

// The poll's refresh: the list without a mark, then the open thread (which also marks it read).
QCoro::Task<> WhatsAppChatState::pollOnce()
{
    // A poll during the full load would draw a newer ticket and make that load drop its list.
    if (m_loading)
        co_return;
    QPointer<WhatsAppChatState> self(this);
    co_await loadConversations(true);
    if (!self)
        co_return;
    QCoro::Task<> refreshing = m_thread->refresh();
    co_await std::move(refreshing);
}

QCoro::Task<> WhatsAppChatState::refreshConnectionStatus(bool silent)
{
    QPointer<WhatsAppChatState> self(this);
    if (!silent) {
        m_checkingConnection = true;
        Q_EMIT changed();
    }
    QCoro::Task<bool> refreshing = m_statuses->refresh();
    co_await std::move(refreshing);
    if (!self || silent)
        co_return;
    m_checkingConnection = false;
    Q_EMIT changed();
}

void WhatsAppChatState::setFilters(const WhatsAppChatFilters& filters, bool reload)
{
    if (filters == m_filters)
        return;
    // Giving the copy the old team isolates the other fields. If just the team changed, the copy
    // equals m_filters and nothing is asked; if another field changed as well, they differ and the
    // list is read again.
    WhatsAppChatFilters withoutTeam = filters;
    withoutTeam.team = m_filters.team;
    const bool asks = withoutTeam != m_filters;
    m_filters = filters;
    Q_EMIT changed();
    // The records are the same, but visibleRows() depends on the filters, so the rows must be
    // worked out again.
    Q_EMIT conversationsChanged();
    if (asks && reload)
        loadConversations();
}

void WhatsAppChatState::takeRoute(const WhatsAppChatRoute& route)
{
    if (route == m_route)
        return;
    // An address without a target is stored as well. Returning from it to the earlier conversation
    // then counts as a new address and opens it again.
    m_route = route;
    if (!route.hasTarget())
        return;
    m_targetHandled = false;
    // A full load on its way (a change of unit) opens it as it ends.
    if (!m_loading)
        maybeOpenForInitialTarget();
}

QCoro::Task<> WhatsAppChatState::maybeOpenForInitialTarget()
{
    if (!m_route.hasTarget() || m_targetHandled)
        co_return;
    // Set before the first wait, so a second call meanwhile returns early and cannot create the
    // same conversation twice. It stays set after a failure, so later reloads do not retry by
    // themselves.
    m_targetHandled = true;
    QPointer<WhatsAppChatState> self(this);
    // A copy, because takeRoute() may replace m_route during the waits and the draft must come
    // from the address being opened.
    const WhatsAppChatRoute route = m_route;
    std::optional<QJsonObject> target;
    std::exception_ptr failure;
    try {
        QCoro::Task<std::optional<QJsonObject>> finding = findOrCreateTarget();
        std::optional<QJsonObject> found = co_await std::move(finding);
        target = std::move(found);
    } catch (...) {
        // C++ does not allow co_await inside a catch handler, so the failure is kept and dealt
        // with below, where the list can be awaited.
        failure = std::current_exception();
    }
    if (failure) {
        if (!self)
            co_return;
        m_prefetch.reset();
        notify(writeFailureText(failure, QStringLiteral("Erro ao abrir conversa.")));
        // The conversation may have been made though its answer was lost: the list read again holds it, and
        // the same address opened again finds it there instead of making another.
        if (isOutcomeUnknown(failure)) {
            QCoro::Task<> reloading = loadConversations(true);
            co_await std::move(reloading);
        }
        co_return;
    }
    if (!self)
        co_return;
    if (!target) {
        m_prefetch.reset();
        co_return;
    }
    co_await selectConversation(*target);
    if (!self)
        co_return;
    // The draft goes only into the conversation it came with.
    const QString draft = route.draft.value_or(QString());
    // The user may have picked another conversation while this one was opening, so it must still
    // be the open one.
    if (!draft.isEmpty() && m_thread->isOpen(conversationRecordId(*target)))
        Q_EMIT draftRequested(draft);
}

// Looks in the loaded list first, then asks the service: by id for a conversation, by creating one
// for a patient or phone. Failures are thrown to the caller.
QCoro::Task<std::optional<QJsonObject>> WhatsAppChatState::findOrCreateTarget()
{
    QPointer<WhatsAppChatState> self(this);
    const WhatsAppChatRoute route = m_route;
    for (const QJsonObject& conversation : m_conversations) {
        // A conversation id takes precedence over a patient. Testing route.patient first keeps an
        // address with just a phone from matching any row; it goes on to the create request.
        if (route.conversation ? conversationRecordId(conversation) == *route.conversation
                               : route.patient && jsonIdAsString(conversation.value(u"patient_id")) == route.patient) {
            const QJsonObject listed = conversation;
            co_return listed;
        }
    }
    InboxApi& inbox = readProvider(inboxApiProvider);
    if (route.conversation) {
        QCoro::Task<QJsonObject> fetching = inbox.getAtendimentoConversation(*route.conversation);
        const QJsonObject fetched = co_await std::move(fetching);
        co_return fetched;
    }
    QJsonObject body { { "channel", whatsAppChannel } };
    if (route.patient)
        body.insert(QStringLiteral("patient_id"), *route.patient);
    else
        body.insert(QStringLiteral("phone"), route.phone.value_or(QString()));
    QCoro::Task<QJsonObject> creating = inbox.createAtendimentoConversation(body);
    const QJsonObject created = co_await std::move(creating);
    if (!self)
        co_return std::nullopt;
    // Awaited so that the list has been read again, with the new conversation on the service,
    // before the caller selects it.
    co_await loadConversations(true);
    co_return created;
}

} // namespace oravela

#include "moc_whatsapp_chat_state.cpp"
