#include "features/atendimento/screens/inbox_state.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/clinic_branding_notifier.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "features/atendimento/models/inbox_board_rules.h"
#include "features/atendimento/models/inbox_rules.h"
#include "features/whatsapp/whatsapp_template_formatter.h"

#include <QPointer>

#include <algorithm>

namespace oravela {

namespace {

constexpr std::chrono::seconds inboxPollInterval { 5 };

bool inboxListHolds(const JsonList& conversations, const QString& id)
{
    return std::any_of(conversations.cbegin(), conversations.cend(),
        [&id](const QJsonObject& conversation) { return inboxIdOf(conversation) == id; });
}

} // namespace

InboxState::InboxState(std::optional<QString> initialStatus, QObject* parent)
    : QObject(parent)
{
    m_filters.status = inboxInitialStatus(initialStatus);
}

InboxState::~InboxState() = default;

bool InboxState::inBackground() const { return readProvider(appLifecycleProvider).inBackground(); }

bool InboxState::hasOlderMessages() const
{
    return m_open.id() && readProvider(inboxApiProvider).atendimentoHasOlder(*m_open.id());
}

void InboxState::start()
{
    loadConversations();
    m_pollTimer
        = readProvider(appClockProvider).start(inboxPollInterval, TimerRepeat::periodic, [this] { pollRefresh(); });
    connect(&readProvider(appLifecycleProvider), &AppLifecycle::shownAgain, this, [this] { pollRefresh(); });
}

void InboxState::setConversations(JsonList conversations)
{
    if (conversations == m_conversations)
        return;
    m_conversations = std::move(conversations);
    Q_EMIT conversationsChanged();
}

QCoro::Task<> InboxState::loadConversations(bool silent)
{
    QPointer<InboxState> self(this);
    const quint64 request = ++m_listRequest;
    if (!silent && m_conversations.isEmpty() && !m_loading) {
        m_loading = true;
        Q_EMIT changed();
    }
    ConversationFilter filter;
    filter.q = m_filters.search;
    filter.status = m_filters.status;
    filter.unread = m_filters.unreadOnly;
    const std::optional<QString> channel = m_filters.channel;
    std::optional<JsonList> list;
    std::exception_ptr failure;
    try {
        QCoro::Task<JsonList> fetching = readProvider(inboxApiProvider).getAtendimentoConversations(channel, filter);
        list = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // Only the newest load counts: an older answer (a poll asked before a filter changed) changes nothing.
    if (!self || request != m_listRequest)
        co_return;
    if (list) {
        m_listFailing = false;
        setConversations(*list);
        const std::optional<QString> open = m_open.id();
        if (open && !inboxListHolds(m_conversations, *open))
            clearSelection();
    } else if (!silent || !m_listFailing) {
        m_listFailing = true;
        notify(errorNotice(QStringLiteral("Erro ao carregar conversas"), failure));
    }
    if (m_loading) {
        m_loading = false;
        Q_EMIT changed();
    }
}

QCoro::Task<> InboxState::pollRefresh()
{
    if (m_loading || m_boardWrites > 0 || m_polling || inBackground())
        co_return;
    QPointer<InboxState> self(this);
    m_polling = true;
    co_await loadConversations(true);
    if (!self)
        co_return;
    if (m_open.id() && !m_loadingMessages) {
        QCoro::Task<> refreshing = refreshSelectedThread();
        co_await std::move(refreshing);
        if (!self)
            co_return;
    }
    m_polling = false;
}

// The poll's read of the selected thread; a failure says nothing and the next poll tries again.
QCoro::Task<> InboxState::refreshSelectedThread()
{
    QPointer<InboxState> self(this);
    const QString id = *m_open.id();
    const OpenConversation::Ticket ticket = m_open.ticket();
    const qsizetype shown = m_messages.size();
    std::optional<InboxThreadPage> page;
    try {
        QCoro::Task<InboxThreadPage> fetching
            = readProvider(inboxApiProvider).getAtendimentoMessages(id, messageLimit, true);
        page = co_await std::move(fetching);
    } catch (...) {
    }
    if (!self || !page || !m_open.isCurrent(id, ticket))
        co_return;
    if (page->conversation)
        takeConversation(*page->conversation);
    if (page->messages != m_messages) {
        m_messages = page->messages;
        Q_EMIT messagesChanged(m_messages.size() > shown);
    }
}

QCoro::Task<> InboxState::selectConversation(QJsonObject conversation)
{
    QPointer<InboxState> self(this);
    const QString id = inboxIdOf(conversation);
    if (id.isEmpty())
        co_return;
    m_selected = conversation;
    const OpenConversation::Ticket ticket = m_open.open(id);
    m_loadingMessages = true;
    m_loadingOlder = false;
    m_senderInstanceId.reset();
    m_messages.clear();
    Q_EMIT selectionChanged();
    Q_EMIT messagesChanged(false);
    Q_EMIT changed();
    std::optional<InboxThreadPage> page;
    std::exception_ptr failure;
    try {
        QCoro::Task<InboxThreadPage> fetching
            = readProvider(inboxApiProvider).getAtendimentoMessages(id, messageLimit, true);
        page = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !m_open.isCurrent(id, ticket))
        co_return;
    if (page) {
        m_messages = page->messages;
        if (page->conversation)
            takeConversation(*page->conversation);
    } else {
        notify(errorNotice(QStringLiteral("Erro ao carregar mensagens"), failure));
    }
    m_loadingMessages = false;
    Q_EMIT messagesChanged(false);
    Q_EMIT changed();
}

void InboxState::clearSelection()
{
    if (!m_open.id() && !m_selected)
        return;
    m_open.close();
    m_selected.reset();
    m_messages.clear();
    m_loadingMessages = false;
    m_loadingOlder = false;
    Q_EMIT selectionChanged();
    Q_EMIT messagesChanged(false);
    Q_EMIT changed();
}

void InboxState::takeConversation(const QJsonObject& conversation)
{
    const QString id = inboxIdOf(conversation);
    JsonList replaced = m_conversations;
    for (QJsonObject& listed : replaced) {
        if (inboxIdOf(listed) == id)
            listed = conversation;
    }
    setConversations(std::move(replaced));
    if (m_open.isOpen(id) && m_selected != conversation) {
        m_selected = conversation;
        Q_EMIT selectionChanged();
    }
}

QCoro::Task<bool> InboxState::mergeSelected(QJsonObject patch, bool persist)
{
    if (!m_selected)
        co_return false;
    QPointer<InboxState> self(this);
    const QString id = inboxIdOf(*m_selected);
    QJsonObject taken = patch;
    if (persist) {
        std::exception_ptr failure;
        try {
            QCoro::Task<QJsonObject> updating = readProvider(inboxApiProvider).updateAtendimentoConversation(id, patch);
            taken = co_await std::move(updating);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            co_return !failure;
        if (failure) {
            notify(errorNotice(QStringLiteral("Erro ao atualizar conversa"), failure));
            co_return false;
        }
    }
    overlayConversation(id, taken);
    co_return true;
}

// Laid over what is held now: a poll or another change may have brought newer keys since the change began.
void InboxState::overlayConversation(const QString& id, const QJsonObject& changes)
{
    const auto overlaid = [&changes](QJsonObject conversation) {
        for (auto key = changes.begin(); key != changes.end(); ++key)
            conversation.insert(key.key(), key.value());
        return conversation;
    };
    JsonList replaced = m_conversations;
    for (QJsonObject& listed : replaced) {
        if (inboxIdOf(listed) == id)
            listed = overlaid(listed);
    }
    setConversations(std::move(replaced));
    if (m_selected && m_open.isOpen(id)) {
        m_selected = overlaid(*m_selected);
        Q_EMIT selectionChanged();
    }
}

void InboxState::setBoardView(bool board)
{
    m_boardView = board;
    Q_EMIT changed();
    if (board && m_stages.isEmpty() && !m_loadingStages)
        loadStages();
}

QCoro::Task<> InboxState::loadStages()
{
    QPointer<InboxState> self(this);
    m_stagesError.reset();
    m_loadingStages = m_stages.isEmpty();
    Q_EMIT changed();
    std::optional<JsonList> stages;
    try {
        QCoro::Task<JsonList> loading = readProvider(inboxApiProvider).getAtendimentoStages();
        stages = co_await std::move(loading);
    } catch (...) {
    }
    if (!self)
        co_return;
    if (stages)
        m_stages = *stages;
    else
        m_stagesError = QStringLiteral("Não foi possível carregar as etapas do quadro.");
    m_loadingStages = false;
    Q_EMIT changed();
    Q_EMIT conversationsChanged();
}

void InboxState::showCardChanges(const QList<std::pair<QString, QJsonObject>>& writes)
{
    JsonList changed = m_conversations;
    for (QJsonObject& conversation : changed) {
        for (const auto& [id, write] : writes) {
            if (inboxIdOf(conversation) != id)
                continue;
            for (auto key = write.begin(); key != write.end(); ++key)
                conversation.insert(key.key(), key.value());
        }
    }
    setConversations(std::move(changed));
}

QCoro::Task<> InboxState::moveCard(QString conversationId, QString stageId, int index)
{
    const QList<std::pair<QString, QJsonObject>> writes
        = inboxMoveWrites(m_stages, m_conversations, conversationId, stageId, index);
    if (writes.isEmpty())
        co_return;
    QPointer<InboxState> self(this);
    showCardChanges(writes);
    ++m_boardWrites;
    std::vector<QCoro::Task<QJsonObject>> sending;
    for (const auto& [id, write] : writes)
        sending.push_back(readProvider(inboxApiProvider).updateAtendimentoConversationKanban(id, write));
    std::exception_ptr failure;
    for (QCoro::Task<QJsonObject>& task : sending) {
        try {
            co_await std::move(task);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (!self)
        co_return;
    --m_boardWrites;
    if (failure) {
        notify(errorNotice(QStringLiteral("Não foi possível mover a conversa"), failure));
        // What the service holds now, not a copy from before the drag that a later move may have overtaken.
        loadConversations(true);
    }
}

QCoro::Task<> InboxState::writeCard(QString conversationId, QJsonObject patch)
{
    QPointer<InboxState> self(this);
    ++m_boardWrites;
    std::optional<QJsonObject> answered;
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> writing
            = readProvider(inboxApiProvider).updateAtendimentoConversationKanban(conversationId, patch);
        answered = co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    --m_boardWrites;
    if (failure)
        std::rethrow_exception(failure);
    showCardChanges({ { conversationId, *answered } });
}

QCoro::Task<> InboxState::patchCard(QString conversationId, QJsonObject patch, QString successMessage)
{
    QPointer<InboxState> self(this);
    showCardChanges({ { conversationId, patch } });
    std::exception_ptr failure;
    try {
        QCoro::Task<> writing = writeCard(conversationId, patch);
        co_await std::move(writing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!failure) {
        if (!successMessage.isEmpty())
            notify(successMessage, AppNoticeType::success);
        co_return;
    }
    notify(errorNotice(QStringLiteral("Não foi possível salvar o card"), failure));
    // What the service holds now, not a copy from before the change that a later write may have overtaken.
    loadConversations(true);
}

QCoro::Task<> InboxState::loadOlderMessages()
{
    const std::optional<QString> open = m_open.id();
    if (!open || m_loadingOlder)
        co_return;
    QPointer<InboxState> self(this);
    const QString id = *open;
    const OpenConversation::Ticket ticket = m_open.ticket();
    m_loadingOlder = true;
    Q_EMIT changed();
    std::optional<JsonList> older;
    std::exception_ptr failure;
    try {
        QCoro::Task<JsonList> fetching = readProvider(inboxApiProvider).loadOlderAtendimentoMessages(id);
        older = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !m_open.isCurrent(id, ticket))
        co_return;
    m_loadingOlder = false;
    if (older && !older->isEmpty()) {
        m_messages = *older;
        Q_EMIT messagesChanged(false);
    } else if (failure) {
        notify(errorNotice(QStringLiteral("Não foi possível carregar as mensagens anteriores"), failure));
    }
    Q_EMIT changed();
}

void InboxState::setSearch(const QString& text)
{
    const QString trimmed = text.trimmed();
    m_filters.search = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    reload();
}

void InboxState::setStatusFilter(std::optional<QString> status)
{
    m_filters.status = std::move(status);
    Q_EMIT changed();
    reload();
}

void InboxState::setChannelFilter(std::optional<QString> channel)
{
    m_filters.channel = std::move(channel);
    Q_EMIT changed();
    reload();
}

void InboxState::setUnreadOnly(bool unreadOnly)
{
    m_filters.unreadOnly = unreadOnly;
    Q_EMIT changed();
    reload();
}

void InboxState::clearFilters()
{
    m_filters = {};
    Q_EMIT changed();
    reload();
}

void InboxState::setSenderInstanceId(std::optional<QString> id)
{
    m_senderInstanceId = std::move(id);
    Q_EMIT changed();
}

void InboxState::setShowPanel(bool show)
{
    m_showPanel = show;
    Q_EMIT changed();
}

void InboxState::appendMessage(const QString& conversationId, const QJsonObject& message)
{
    if (!m_open.isOpen(conversationId))
        return;
    m_messages.append(message);
    Q_EMIT messagesChanged(true);
}

// One send to conversation `id`, one at a time: the message joins the thread while that conversation is
// still selected, and the chosen number is used up.
QCoro::Task<bool> InboxState::deliver(QString id, OutgoingInboxMessage message, QString failureContext)
{
    QPointer<InboxState> self(this);
    m_sending = true;
    Q_EMIT changed();
    std::optional<QJsonObject> sent;
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> sending = readProvider(inboxApiProvider).createAtendimentoMessage(id, message);
        sent = co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return false;
    if (sent) {
        appendMessage(id, *sent);
        m_senderInstanceId.reset();
    } else {
        notify(errorNotice(failureContext, failure));
    }
    m_sending = false;
    Q_EMIT changed();
    co_return sent.has_value();
}

QCoro::Task<> InboxState::sendMessage(QString text)
{
    const QString body = text.trimmed();
    if (!m_selected || body.isEmpty() || m_sending)
        co_return;
    QPointer<InboxState> self(this);
    Q_EMIT composerTextRequested(QString());
    OutgoingInboxMessage message;
    message.body = body;
    if (!inboxIsGroup(*m_selected))
        message.senderInstanceId = m_senderInstanceId;
    QCoro::Task<bool> sending = deliver(inboxIdOf(*m_selected), message, QStringLiteral("Erro ao enviar mensagem"));
    const bool sent = co_await std::move(sending);
    if (self && !sent)
        Q_EMIT composerTextRequested(body);
}

QCoro::Task<> InboxState::useReadyMessage(QJsonObject item, QString composerText)
{
    const QJsonObject conversation = m_selected.value_or(QJsonObject());
    const QString filled
        = formatWhatsAppTemplate(quickReplyText(item), readProvider(clinicBrandingProvider).branding().name,
            inboxContactName(conversation), {}, readProvider(clinicClockProvider));
    if (!m_selected || !quickReplyHasFile(item)) {
        Q_EMIT composerTextRequested(filled);
        co_return;
    }
    // A ready message with a file goes at once, under the same one-send-at-a-time rule as typed text.
    if (m_sending)
        co_return;
    QPointer<InboxState> self(this);
    // Emptied now rather than on success, so what is typed while it travels stays.
    Q_EMIT composerTextRequested(QString());
    OutgoingInboxMessage message;
    message.body = filled;
    message.storedFileId = jsonIdAsString(item.value(u"stored_file_id"));
    message.senderInstanceId = m_senderInstanceId;
    QCoro::Task<bool> sending = deliver(inboxIdOf(conversation), message, QStringLiteral("Erro ao enviar mídia"));
    const bool sent = co_await std::move(sending);
    if (self && !sent)
        Q_EMIT composerTextRequested(composerText);
}

QCoro::Task<> InboxState::suggestReply()
{
    if (!m_selected || m_suggesting)
        co_return;
    const QString incoming = inboxLastIncomingBody(m_messages);
    if (incoming.isEmpty()) {
        notify(QStringLiteral("Sem mensagem do paciente para sugerir uma resposta."), AppNoticeType::info);
        co_return;
    }
    QPointer<InboxState> self(this);
    const QString id = inboxIdOf(*m_selected);
    const OpenConversation::Ticket ticket = m_open.ticket();
    m_suggesting = true;
    Q_EMIT changed();
    std::optional<ConciergeSuggestion> suggestion;
    std::exception_ptr failure;
    try {
        QCoro::Task<ConciergeSuggestion> asking = readProvider(conciergeApiProvider).suggestConciergeReply(incoming);
        suggestion = co_await std::move(asking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (suggestion && m_open.isCurrent(id, ticket)) {
        Q_EMIT composerTextRequested(suggestion->reply);
    } else if (failure && failureStatus(failure) == 501) {
        notify(QStringLiteral("IA Zurodivir não está configurada nesta instância."), AppNoticeType::info);
    } else if (failure) {
        notify(QStringLiteral("Não foi possível sugerir uma resposta."),
            isRequestFailure(failure) ? AppNoticeType::info : AppNoticeType::error);
    }
    m_suggesting = false;
    Q_EMIT changed();
}

QCoro::Task<> InboxState::toggleConversationStatus()
{
    if (!m_selected)
        co_return;
    QPointer<InboxState> self(this);
    const QString id = inboxIdOf(*m_selected);
    const QJsonObject changes { { "status", inboxIsOpen(*m_selected) ? "closed" : "open" } };
    std::optional<QJsonObject> updated;
    std::exception_ptr failure;
    try {
        QCoro::Task<QJsonObject> updating = readProvider(inboxApiProvider).updateAtendimentoConversation(id, changes);
        updated = co_await std::move(updating);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (!updated) {
        notify(errorNotice(QStringLiteral("Erro ao atualizar conversa"), failure));
        co_return;
    }
    takeConversation(*updated);
    Q_EMIT changed();
    co_await loadConversations();
}

QCoro::Task<QJsonObject> InboxState::createConversation(QString channel, QString subject)
{
    const QString trimmed = subject.trimmed();
    const QJsonObject body { { "channel", channel },
        { "subject", trimmed.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(trimmed) } };
    QCoro::Task<QJsonObject> creating = readProvider(inboxApiProvider).createAtendimentoConversation(body);
    co_return co_await std::move(creating);
}

QCoro::Task<> InboxState::openCreatedConversation(QJsonObject created)
{
    QPointer<InboxState> self(this);
    co_await loadConversations();
    if (!self)
        co_return;
    QCoro::Task<> opening = selectConversation(created);
    co_await std::move(opening);
}

} // namespace oravela
