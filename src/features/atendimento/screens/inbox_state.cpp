/*
 * Joins the conversation list, the board, the open thread and the composer for the inbox page.
 * Their signals are passed on as this object's own, and a changed conversation is written to both
 * the list and the thread so that the two agree. start begins the first load and the poll, which
 * reads the list and then the thread. An answered list can close the thread through dropUnlisted,
 * so operations that reload and open must do so in that order.
 */
#include "features/atendimento/screens/inbox_state.h"

#include "core/api/inbox/inbox_api.h"
#include "core/async/captured.h"
#include "core/conversation/conversation_poll.h"
#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/utils/conversation_records.h"
#include "features/atendimento/models/inbox_rules.h"

#include <QPointer>

namespace oravela {

namespace {

constexpr std::chrono::seconds inboxPollInterval { 5 };

} // namespace

// Members are initialised in the order the class declares them, not the order written here. The
// board keeps a reference to the list and the composer one to the thread, so the list and the
// thread must be declared first. As children of this object, all five are deleted with it.
InboxState::InboxState(std::optional<QString> initialStatus, QObject* parent)
    : QObject(parent)
    , m_list(new InboxConversationList(std::move(initialStatus), this))
    , m_board(new InboxBoardState(*m_list, this))
    , m_thread(new InboxThread({ .messageLimit = messageLimit }, this))
    , m_composer(new InboxComposerState(*m_thread, this))
    , m_poll(new ConversationPoll(
          readProvider(appClockProvider), readProvider(appLifecycleProvider), { .interval = inboxPollInterval },
          [this] { return pollOnce(); }, this))
{
    connect(m_list, &InboxConversationList::changed, this, &InboxState::changed);
    connect(m_board, &InboxBoardState::changed, this, &InboxState::changed);
    connect(m_thread, &InboxThread::changed, this, &InboxState::changed);
    connect(m_composer, &InboxComposerState::changed, this, &InboxState::changed);
    connect(m_list, &InboxConversationList::conversationsChanged, this, &InboxState::conversationsChanged);
    // Tied to `listed` and not to conversationsChanged: only an answer from the service may close
    // the open conversation, not a change made locally.
    connect(m_list, &InboxConversationList::listed, this, &InboxState::dropUnlisted);
    connect(m_list, &InboxConversationList::noticeRequested, this, &InboxState::noticeRequested);
    connect(m_board, &InboxBoardState::stagesLoaded, this, &InboxState::conversationsChanged);
    connect(m_board, &InboxBoardState::noticeRequested, this, &InboxState::noticeRequested);
    connect(m_thread, &InboxThread::selectionChanged, this, &InboxState::selectionChanged);
    connect(m_thread, &InboxThread::messagesChanged, this, &InboxState::messagesChanged);
    connect(m_thread, &InboxThread::noticeRequested, this, &InboxState::notify);
    // The thread's copy of the conversation goes into the list at once, without waiting for the
    // next poll.
    connect(m_thread, &InboxThread::conversationRead, this, [this](const QJsonObject& conversation) {
        m_list->setConversations(withConversationRecord(m_list->conversations(), conversation));
    });
    connect(m_composer, &InboxComposerState::composerTextRequested, this, &InboxState::composerTextRequested);
    connect(m_composer, &InboxComposerState::composerTextReturned, this, &InboxState::composerTextReturned);
    connect(m_composer, &InboxComposerState::noticeRequested, this, &InboxState::noticeRequested);
}

InboxState::~InboxState() = default;

void InboxState::start()
{
    m_list->load();
    // The poll may start right away, since pollOnce does nothing while the first load is still
    // marked as loading.
    m_poll->start();
}

// The poll waits for every card write, and reads the open thread once the list is answered.
QCoro::Task<> InboxState::pollOnce()
{
    // The turn is skipped rather than delayed. A list read during a card write could still hold
    // the card's old place and make it jump back.
    if (m_list->isLoading() || m_board->isBusy())
        co_return;
    QPointer<InboxState> self(this);
    QCoro::Task<> listing = m_list->load(true);
    co_await std::move(listing);
    if (!self)
        co_return;
    // Comes after the list because that answer may have closed the thread. Awaiting both makes
    // pollOnce last until the whole round is done.
    QCoro::Task<> refreshing = m_thread->refresh();
    co_await std::move(refreshing);
}

// A conversation the service no longer lists under the filters is closed.
void InboxState::dropUnlisted()
{
    // Under the "open" status filter, a conversation closed elsewhere is missing from the next
    // answer, and its thread closes here.
    const std::optional<QString> open = m_thread->selectedId();
    if (open && !conversationListHolds(m_list->conversations(), *open))
        m_thread->close();
}

void InboxState::setShowPanel(bool show)
{
    m_showPanel = show;
    Q_EMIT changed();
}

QCoro::Task<> InboxState::selectConversation(QJsonObject conversation)
{
    // A record without an id is ignored before anything changes, so the chosen number survives.
    if (conversationRecordId(conversation).isEmpty())
        co_return;
    // The chosen number goes with one conversation's message.
    m_composer->setSenderInstanceId(std::nullopt);
    QCoro::Task<bool> opening = m_thread->open(conversation);
    co_await std::move(opening);
}

// Takes a whole record, for the list and for the thread. mergeSelected is the counterpart for a
// few changed keys.
void InboxState::takeConversation(const QJsonObject& conversation)
{
    m_list->setConversations(withConversationRecord(m_list->conversations(), conversation));
    m_thread->takeConversation(conversation);
}

// With `persist` the service is asked first and its answer is what gets laid over; without it the
// patch is applied locally only. The result is false when no conversation is open or the service
// refused.
QCoro::Task<bool> InboxState::mergeSelected(QJsonObject patch, bool persist)
{
    const std::optional<QString> open = m_thread->selectedId();
    if (!open)
        co_return false;
    QPointer<InboxState> self(this);
    // The id is kept from before the wait, because the user may open another conversation
    // meanwhile and the change must still go to this one.
    const QString id = *open;
    QJsonObject taken = patch;
    if (persist) {
        QCoro::Task<std::optional<QJsonObject>> updating = updateConversation(id, patch);
        std::optional<QJsonObject> answered = co_await std::move(updating);
        // When this object is gone the caller still learns whether the service accepted the
        // change, but nothing is applied.
        if (!self || !answered)
            co_return answered.has_value();
        taken = std::move(*answered);
    }
    // Laid over what is held now: a poll or another change may have brought newer keys since the change began.
    m_list->setConversations(withConversationKeys(m_list->conversations(), id, taken));
    m_thread->takeChange(id, taken);
    co_return true;
}

// A change of conversation `id` as the service took it; none when it refused, which the notice says.
QCoro::Task<std::optional<QJsonObject>> InboxState::updateConversation(QString id, QJsonObject changes)
{
    QPointer<InboxState> self(this);
    QCoro::Task<Captured<QJsonObject>> updating
        = captured(readProvider(inboxApiProvider).updateAtendimentoConversation(id, changes));
    Captured<QJsonObject> answered = co_await std::move(updating);
    if (self && answered.failure)
        notify(errorNotice(QStringLiteral("Erro ao atualizar conversa"), answered.failure));
    // The answer is returned even if this object was destroyed during the wait, so callers check
    // their own QPointer before using members.
    co_return std::move(answered.value);
}

QCoro::Task<> InboxState::toggleConversationStatus()
{
    const std::optional<QJsonObject> selected = m_thread->selected();
    // A second press is ignored until the first change is answered.
    if (!selected || m_changingStatus)
        co_return;
    QPointer<InboxState> self(this);
    const QString id = conversationRecordId(*selected);
    // An open conversation is closed; one in a different state is reopened.
    const QJsonObject changes { { "status", inboxIsOpen(*selected) ? "closed" : "open" } };
    m_changingStatus = true;
    Q_EMIT changed();
    QCoro::Task<std::optional<QJsonObject>> updating = updateConversation(id, changes);
    const std::optional<QJsonObject> updated = co_await std::move(updating);
    if (!self)
        co_return;
    // Cleared before the outcome is looked at, so a refusal does not block later changes.
    m_changingStatus = false;
    Q_EMIT changed();
    if (!updated)
        co_return;
    // The answered record is shown first, then the list is read again, since the new status may no
    // longer fit the filter. In that case the reload closes the thread through dropUnlisted.
    takeConversation(*updated);
    Q_EMIT changed();
    QCoro::Task<> listing = m_list->load();
    co_await std::move(listing);
}

QCoro::Task<QJsonObject> InboxState::createConversation(QString channel, QString subject)
{
    const QString trimmed = subject.trimmed();
    // A blank subject is sent as JSON null, not as an empty text. The request is not captured
    // here, so a failure is thrown to whoever awaits this coroutine.
    const QJsonObject body { { "channel", channel },
        { "subject", trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed) } };
    QCoro::Task<QJsonObject> creating = readProvider(inboxApiProvider).createAtendimentoConversation(body);
    co_return co_await std::move(creating);
}

QCoro::Task<> InboxState::openCreatedConversation(QJsonObject created)
{
    QPointer<InboxState> self(this);
    // The list is read before the conversation is opened, so this load's answer cannot close the
    // thread just opened. A failed load is told by the list and does not stop the opening.
    QCoro::Task<> listing = m_list->load();
    co_await std::move(listing);
    if (!self)
        co_return;
    QCoro::Task<> opening = selectConversation(created);
    co_await std::move(opening);
}

} // namespace oravela
