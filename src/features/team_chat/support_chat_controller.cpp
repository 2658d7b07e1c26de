/*
 * Starts a support session when the chat is opened, sends the user's texts and gathers the
 * answers. Opening runs ensureInitialized, then one read, then the poll, whose ticks go through
 * the same fetchMessages that follows a successful send. Service calls are awaited in coroutines,
 * so other calls can arrive in between: flags keep a second start, send or read from overlapping
 * the first, and after a wait members are touched only once a QPointer shows that the controller
 * still exists.
 */
#include "features/team_chat/support_chat_controller.h"

#include "core/conversation/conversation_poll.h"
#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "features/team_chat/services/support_chat_service.h"

#include <QPointer>

#include <algorithm>

namespace oravela {

const Provider<SupportChatController> supportChatProvider { "supportChatProvider",
    [](ProviderScope& scope) {
        return std::make_unique<SupportChatController>(
            scope.read(supportChatServiceProvider), scope.read(appClockProvider), scope.read(appLifecycleProvider));
    } };

SupportChatController::SupportChatController(
    SupportChatService& service, AppClock& clock, AppLifecycle& lifecycle, QObject* parent)
    : Notifier(parent)
    , m_service(service)
    , m_poll(new ConversationPoll(
          clock, lifecycle, { .interval = pollInterval, .realtime = true }, [this] { return pollTick(); }, this))
{
}

SupportChatController::~SupportChatController() = default;

bool SupportChatController::isPolling() const { return m_poll->isRunning(); }

// Session and messages of an earlier opening are kept, so a reopened panel shows them at once. A
// start that failed left m_initialized false, so opening again repeats it.
void SupportChatController::open()
{
    if (m_open)
        return;
    m_open = true;
    m_error.reset();
    notifyChanged();
    initAndPoll();
}

void SupportChatController::close()
{
    if (!m_open)
        return;
    m_open = false;
    m_poll->stop();
    notifyChanged();
}

void SupportChatController::toggle()
{
    if (m_open)
        close();
    else
        open();
}

void SupportChatController::openWithDraft(const std::optional<QString>& text)
{
    const QString trimmed = text.value_or(QString()).trimmed();
    // The count rises even when the same text comes twice, say from 1 to 2, which lets the panel
    // notice each new draft. Blank text leaves an earlier untaken draft waiting.
    if (!trimmed.isEmpty()) {
        m_draft = trimmed;
        ++m_draftVersion;
    }
    // For an open panel open() would return without telling anyone, so the draft is announced
    // here.
    if (m_open)
        notifyChanged();
    else
        open();
}

std::optional<QString> SupportChatController::takeDraft() { return std::exchange(m_draft, std::nullopt); }

// Shows the text at once as an echo, then replaces it with the stored message that the following
// read brings. Blank text, a send already running or a missing session gives false without setting
// an error.
QCoro::Task<bool> SupportChatController::send(QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_sending || !m_session)
        co_return false;
    SupportChatMessage echo;
    echo.id = QStringLiteral("optimistic-%1-%2").arg(m_messages.size()).arg(qHash(trimmed));
    echo.direction = QStringLiteral("in");
    echo.body = trimmed;
    echo.isOptimistic = true;
    m_messages.append(echo);
    m_sending = true;
    m_error.reset();
    notifyChanged();
    QPointer<SupportChatController> self(this);
    // Copied before the wait, because m_session may be replaced while the message is on its way.
    const QString sessionId = m_session->id;
    const QByteArray content = unansweredSendContent({ sessionId, trimmed });
    bool sent = false;
    std::exception_ptr failure;
    try {
        QCoro::Task<void> sending
            = m_sends.send<void>(content, [&] { return m_service.sendMessage(sessionId, trimmed); });
        co_await std::move(sending);
        sent = true;
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (!self)
        co_return sent;
    // The echo goes in both cases: after a success the read brings the stored message, after a
    // failure the caller still has the text.
    dropOptimistic();
    if (sent)
        co_await fetchMessages();
    else
        m_error = refusedOrUnconfirmed(failure, QStringLiteral("Não foi possível enviar a mensagem. Tente novamente."));
    if (!self)
        co_return sent;
    // Held through the read as well, so poll ticks stay out until the send is complete.
    m_sending = false;
    notifyChanged();
    co_return sent;
}

QCoro::Task<void> SupportChatController::retry()
{
    // Otherwise ensureInitialized would return at once after an earlier success. m_session stays,
    // so a failed retry loses no messages.
    m_initialized = false;
    m_error.reset();
    notifyChanged();
    co_await initAndPoll();
}

QCoro::Task<void> SupportChatController::ensureInitialized()
{
    if (m_initialized || m_initializing)
        co_return;
    m_initializing = true;
    m_error.reset();
    notifyChanged();
    QPointer<SupportChatController> self(this);
    std::optional<SupportChatSession> fresh;
    try {
        auto awaitedFresh = co_await m_service.createOrGetSession();
        fresh = std::move(awaitedFresh);
    } catch (const std::exception&) {
    }
    if (!self)
        co_return;
    if (fresh) {
        // Another id means another conversation, whose messages, seen ids and cursor must not mix
        // with the old ones.
        if (m_session && m_session->id != fresh->id)
            resetConversation();
        m_session = fresh;
        m_initialized = true;
    } else {
        m_error = QStringLiteral("Não foi possível iniciar o suporte.");
    }
    m_initializing = false;
    notifyChanged();
}

QCoro::Task<void> SupportChatController::initAndPoll()
{
    QPointer<SupportChatController> self(this);
    co_await ensureInitialized();
    // Asked after the wait: a panel closed meanwhile starts no polling.
    if (!self || !m_open || !m_session || !m_initialized)
        co_return;
    co_await fetchMessages();
    if (self && m_open)
        m_poll->start();
}

QCoro::Task<void> SupportChatController::pollTick()
{
    // A successful send reads the messages itself.
    if (!m_session || m_sending)
        co_return;
    co_await fetchMessages();
}

QCoro::Task<void> SupportChatController::fetchMessages()
{
    if (!m_session)
        co_return;
    // One read at a time; one asked meanwhile runs after it, from the cursor it moved.
    if (m_reading) {
        m_readAgain = true;
        co_return;
    }
    QPointer<SupportChatController> self(this);
    m_reading = true;
    // Each round takes the session id and cursor afresh. If a read asked from m7 is running when
    // another is requested, and its answer moves the cursor to m9, the next round asks from m9.
    do {
        m_readAgain = false;
        const QString sessionId = m_session->id;
        const std::optional<QString> after = m_lastMessageId;
        std::optional<SupportChatPoll> poll;
        try {
            auto awaitedPoll = co_await m_service.pollMessages(sessionId, after);
            poll = std::move(awaitedPoll);
        } catch (const std::exception&) {
        }
        if (!self)
            co_return;
        // In a do-while, continue jumps to the condition: a failed answer, or one for a replaced
        // session, is dropped, yet a read asked meanwhile still runs.
        if (!poll || !m_session || m_session->id != sessionId)
            continue;
        bool changed = false;
        takeMessages(poll->messages, changed);
        if (poll->lastId)
            m_lastMessageId = poll->lastId;
        if (poll->session && poll->session->status != m_session->status) {
            m_session = poll->session;
            changed = true;
        }
        if (changed) {
            sortMessages();
            notifyChanged();
        }
    } while (m_readAgain && m_session);
    m_reading = false;
}

void SupportChatController::takeMessages(const QList<SupportChatMessage>& received, bool& changed)
{
    for (const SupportChatMessage& message : received) {
        if (m_seenIds.contains(message.id))
            continue;
        m_seenIds.insert(message.id);
        m_messages.append(message);
        // A read already under way can bring the user's message before the send has answered;
        // removing the echo with the same body keeps it from showing twice.
        if (message.isFromUser()) {
            m_messages.removeIf([&message](const SupportChatMessage& shown) {
                return shown.isOptimistic && shown.body == message.body;
            });
        }
        changed = true;
    }
}

void SupportChatController::sortMessages()
{
    // Dated messages come first, oldest on top, and undated ones follow, so an echo, given no time
    // by send, stands below them. Equal times are ordered by id.
    std::stable_sort(
        m_messages.begin(), m_messages.end(), [](const SupportChatMessage& a, const SupportChatMessage& b) {
            if (a.sentAt.has_value() != b.sentAt.has_value())
                return a.sentAt.has_value();
            if (a.sentAt && *a.sentAt != *b.sentAt)
                return *a.sentAt < *b.sentAt;
            return a.id < b.id;
        });
}

void SupportChatController::resetConversation()
{
    m_messages.clear();
    m_seenIds.clear();
    m_lastMessageId.reset();
}

void SupportChatController::dropOptimistic()
{
    m_messages.removeIf([](const SupportChatMessage& message) { return message.isOptimistic; });
}

} // namespace oravela

#include "moc_support_chat_controller.cpp"
