#include "features/marketing/social/social_inbox_state.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/file/file_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/files/safe_file_picker.h"

#include <QJsonArray>
#include <QPointer>

namespace oravela {

namespace {

constexpr std::chrono::milliseconds socialPollInterval { 8000 };
const QString socialOwnerKey = QStringLiteral("_conversation");

QString socialIdOf(const QJsonObject& record) { return jsonIdAsString(record.value(u"id")).value_or(QString()); }

QString socialNowText()
{
    return readProvider(clinicClockProvider).currentInstant().toUTC().toString(Qt::ISODateWithMs);
}

std::optional<qint64> signedInUserId() { return socialUserId(readProvider(authProvider).user()); }

} // namespace

SocialInboxState::SocialInboxState(QObject* parent)
    : QObject(parent)
{
}

SocialInboxState::~SocialInboxState() = default;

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
    m_pollTimer
        = readProvider(appClockProvider).start(socialPollInterval, TimerRepeat::periodic, [this] { pollRefresh(); });
}

void SocialInboxState::setTags(JsonList tags)
{
    m_tags = std::move(tags);
    Q_EMIT listChanged();
}

bool SocialInboxState::hasOlder() const
{
    return m_selected && readProvider(inboxApiProvider).atendimentoHasOlder(selectedId());
}

QString SocialInboxState::selectedId() const { return m_selected ? socialIdOf(*m_selected) : QString(); }

JsonList SocialInboxState::pending() const { return m_pending.value(selectedId()); }

std::shared_ptr<RichTextController> SocialInboxState::draft()
{
    if (!m_selected)
        return nullptr;
    std::shared_ptr<RichTextController>& held = m_drafts[selectedId()];
    if (!held)
        held = std::make_shared<RichTextController>();
    return held;
}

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

QCoro::Task<> SocialInboxState::load()
{
    QPointer<SocialInboxState> self(this);
    const LoadState<bool>::Ticket ticket = m_list.begin();
    m_loading = m_conversations.isEmpty();
    m_failed = false;
    Q_EMIT flagsChanged();
    std::optional<JsonList> answer;
    try {
        QCoro::Task<JsonList> fetching = fetchConversations();
        answer = co_await std::move(fetching);
    } catch (...) {
        if (self && m_list.fail(ticket, messageFromError(std::current_exception()))) {
            m_failed = true;
            m_loading = false;
            Q_EMIT flagsChanged();
        }
        co_return;
    }
    if (!self || !m_list.succeed(ticket, true))
        co_return;
    m_loading = false;
    setConversations(std::move(*answer));
    Q_EMIT flagsChanged();
}

QCoro::Task<> SocialInboxState::pollRefresh()
{
    if (m_loading || m_polling || readProvider(appLifecycleProvider).inBackground())
        co_return;
    QPointer<SocialInboxState> self(this);
    m_polling = true;
    // A load started after this poll (a filter change) makes its answer stale.
    const LoadState<bool>::Ticket ticket = m_list.begin();
    try {
        QCoro::Task<JsonList> fetching = fetchConversations();
        JsonList fresh = co_await std::move(fetching);
        if (self && m_list.succeed(ticket, true))
            setConversations(std::move(fresh));
    } catch (...) {
        if (self)
            m_list.fail(ticket, {});
    }
    if (!self)
        co_return;
    if (m_selected) {
        QCoro::Task<> thread = loadThread(true);
        co_await std::move(thread);
        if (!self)
            co_return;
    }
    m_polling = false;
}

void SocialInboxState::setFilters(SocialInboxFilters filters)
{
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

void SocialInboxState::select(const QJsonObject& conversation)
{
    m_selected = conversation;
    m_open.open(socialIdOf(conversation));
    m_fetched.clear();
    m_threadFailed = false;
    rebuildMessages();
    Q_EMIT selectionChanged();
    loadThread(false);
}

void SocialInboxState::clearSelection()
{
    m_selected.reset();
    m_open.close();
    m_fetched.clear();
    rebuildMessages();
    Q_EMIT selectionChanged();
}

QCoro::Task<> SocialInboxState::reloadThread()
{
    if (!m_selected)
        co_return;
    m_open.open(selectedId());
    QCoro::Task<> loading = loadThread(false);
    co_await std::move(loading);
}

QCoro::Task<> SocialInboxState::loadThread(bool silent)
{
    QPointer<SocialInboxState> self(this);
    const QString id = selectedId();
    const OpenConversation::Ticket ticket = m_open.ticket();
    const quint64 revision = m_selectedRevision;
    if (!silent) {
        m_threadLoading = true;
        m_threadFailed = false;
        Q_EMIT flagsChanged();
    }
    std::optional<InboxThreadPage> page;
    try {
        QCoro::Task<InboxThreadPage> fetching = readProvider(inboxApiProvider).getAtendimentoMessages(id, messageLimit);
        page = co_await std::move(fetching);
    } catch (...) {
        if (self && !silent && m_open.isCurrent(id, ticket)) {
            m_threadLoading = false;
            m_threadFailed = true;
            Q_EMIT flagsChanged();
        }
        co_return;
    }
    if (!self || !m_open.isCurrent(id, ticket))
        co_return;
    m_fetched = page->messages;
    if (page->conversation && revision == m_selectedRevision)
        m_selected = *page->conversation;
    if (!silent)
        m_threadLoading = false;
    m_threadFailed = false;
    rebuildMessages();
    Q_EMIT selectionChanged();
    Q_EMIT flagsChanged();
}

void SocialInboxState::rebuildMessages()
{
    const QString id = selectedId();
    QSet<QString> held;
    for (const QJsonObject& message : std::as_const(m_fetched))
        held.insert(socialIdOf(message));
    // A sent message leaves the outbox once a thread answer of its conversation holds it.
    JsonList kept;
    JsonList shown = m_fetched;
    for (const QJsonObject& message : std::as_const(m_outbox)) {
        const bool mine = message.value(socialOwnerKey).toString() == id && m_selected;
        if (mine && held.contains(socialIdOf(message)))
            continue;
        kept.append(message);
        if (mine)
            shown.append(message);
    }
    m_outbox = kept;
    if (shown != m_messages) {
        m_messages = shown;
        Q_EMIT threadChanged();
    }
}

QCoro::Task<> SocialInboxState::loadOlder()
{
    if (!m_selected || m_loadingOlder)
        co_return;
    QPointer<SocialInboxState> self(this);
    const QString id = selectedId();
    const OpenConversation::Ticket ticket = m_open.ticket();
    m_loadingOlder = true;
    Q_EMIT flagsChanged();
    try {
        QCoro::Task<JsonList> fetching = readProvider(inboxApiProvider).loadOlderAtendimentoMessages(id);
        const JsonList older = co_await std::move(fetching);
        if (self && m_open.isCurrent(id, ticket) && !older.isEmpty()) {
            m_fetched = older;
            rebuildMessages();
        }
    } catch (...) {
        if (self)
            Q_EMIT noticeRequested(QStringLiteral("Não foi possível carregar as mensagens anteriores: ")
                + messageFromError(std::current_exception()));
    }
    if (!self)
        co_return;
    m_loadingOlder = false;
    Q_EMIT flagsChanged();
}

QCoro::Task<> SocialInboxState::pickAttachment(QWidget* context)
{
    if (m_uploading || !m_selected)
        co_return;
    QPointer<SocialInboxState> self(this);
    // The file belongs to the conversation it was picked for, wherever the user is when it arrives.
    const QString id = selectedId();
    FilePickOptions options;
    QCoro::Task<std::optional<QList<ChosenFile>>> picking
        = readProvider(filePickerProvider).pickFiles(context, options);
    const std::optional<QList<ChosenFile>> chosen = co_await std::move(picking);
    if (!self || !chosen || chosen->isEmpty() || m_uploading)
        co_return;
    const ChosenFile file = chosen->first();
    m_uploading = true;
    Q_EMIT flagsChanged();
    try {
        QCoro::Task<QString> uploading = readProvider(fileApiProvider)
                                             .uploadStoredFileViaApi(file.bytes, file.name, socialMimeFor(file.name),
                                                 QStringLiteral("email_attachment"));
        const QString storedId = co_await std::move(uploading);
        if (self)
            m_pending[id].append(QJsonObject {
                { "id", storedId }, { "original_name", file.name }, { "size_bytes", double(file.bytes.size()) } });
    } catch (...) {
        if (self)
            Q_EMIT noticeRequested(
                QStringLiteral("Falha ao anexar: ") + socialFriendlyError(messageFromError(std::current_exception())));
    }
    if (!self)
        co_return;
    m_uploading = false;
    Q_EMIT flagsChanged();
}

void SocialInboxState::removePending(const QString& storedFileId)
{
    if (m_sending)
        return;
    JsonList& list = m_pending[selectedId()];
    list.removeIf([&storedFileId](const QJsonObject& file) { return socialIdOf(file) == storedFileId; });
    Q_EMIT flagsChanged();
}

void SocialInboxState::send()
{
    if (!m_selected || m_sending || m_uploading)
        return;
    const std::shared_ptr<RichTextController> controller = draft();
    const QString id = selectedId();
    const QString channel = readText(*m_selected, u"channel");
    const bool email = channel == u"email";
    const JsonList attachments = email ? pending() : JsonList {};
    SocialComposedText text;
    text.plain = RichTextContent::plainTextFromController(*controller).trimmed();
    if (text.plain.isEmpty() && attachments.isEmpty())
        return;
    text.html = RichTextContent::htmlFromController(*controller);
    text.whatsapp = RichTextContent::whatsappFromController(*controller).trimmed();
    QStringList attachmentIds;
    QJsonArray copies;
    for (const QJsonObject& file : attachments) {
        attachmentIds.append(socialIdOf(file));
        copies.append(file);
    }
    const QJsonObject payload = socialMessagePayload(channel, text, attachmentIds, m_signature);
    const QString messageId = QStringLiteral("temp_") + QString::number(m_tempCounter++);
    QJsonObject message { { "id", messageId }, { "direction", QStringLiteral("out") },
        { "body", payload.value(u"body").toString() }, { "attachments", copies }, { "sent_at", socialNowText() },
        { "delivery_status", QStringLiteral("sending") }, { "_payload", payload }, { socialOwnerKey, id } };
    if (payload.contains(u"body_html"))
        message.insert(QStringLiteral("body_html"), payload.value(u"body_html"));
    m_outbox.append(message);
    m_pending.remove(id);
    rebuildMessages();
    bumpToTop(id);
    // The written text goes with the message; the conversation starts a fresh draft.
    m_drafts[id] = std::make_shared<RichTextController>();
    Q_EMIT draftReplaced();
    dispatch(messageId);
}

void SocialInboxState::retry(const QJsonObject& message)
{
    const QString messageId = socialIdOf(message);
    const auto held = std::find_if(m_outbox.cbegin(), m_outbox.cend(),
        [&messageId](const QJsonObject& kept) { return socialIdOf(kept) == messageId; });
    // Only a failed message written here goes again, and never while it is already on its way.
    if (held == m_outbox.cend() || !held->value(u"_payload").isObject() || m_dispatching.contains(messageId)
        || readText(*held, u"delivery_status") != u"failed")
        return;
    dispatch(messageId);
}

QCoro::Task<> SocialInboxState::dispatch(QString messageId)
{
    QPointer<SocialInboxState> self(this);
    const auto held = std::find_if(m_outbox.cbegin(), m_outbox.cend(),
        [&messageId](const QJsonObject& kept) { return socialIdOf(kept) == messageId; });
    if (held == m_outbox.cend())
        co_return;
    const QString conversationId = held->value(socialOwnerKey).toString();
    const OutgoingInboxMessage outgoing = socialOutgoingOf(held->value(u"_payload").toObject());
    m_dispatching.insert(messageId);
    m_sending = true;
    setOutboxStatus(messageId, QStringLiteral("sending"));
    Q_EMIT flagsChanged();
    std::optional<QJsonObject> stored;
    QString failure;
    try {
        QCoro::Task<QJsonObject> sending
            = readProvider(inboxApiProvider).createAtendimentoMessage(conversationId, outgoing);
        stored = co_await std::move(sending);
    } catch (...) {
        failure = messageFromError(std::current_exception());
    }
    if (!self)
        co_return;
    m_dispatching.remove(messageId);
    if (stored) {
        for (QJsonObject& kept : m_outbox) {
            if (socialIdOf(kept) == messageId) {
                kept = *stored;
                kept.insert(socialOwnerKey, conversationId);
            }
        }
        rebuildMessages();
    } else {
        setOutboxStatus(messageId, QStringLiteral("failed"));
        Q_EMIT noticeRequested(QStringLiteral("Não foi possível enviar: ") + socialFriendlyError(failure));
    }
    m_sending = !m_dispatching.isEmpty();
    Q_EMIT flagsChanged();
}

void SocialInboxState::setOutboxStatus(const QString& messageId, const QString& status)
{
    for (QJsonObject& kept : m_outbox) {
        if (socialIdOf(kept) == messageId) {
            kept.insert(QStringLiteral("delivery_status"), status);
            break;
        }
    }
    rebuildMessages();
}

void SocialInboxState::bumpToTop(const QString& conversationId)
{
    const auto at = std::find_if(m_conversations.cbegin(), m_conversations.cend(),
        [&conversationId](const QJsonObject& conversation) { return socialIdOf(conversation) == conversationId; });
    if (at == m_conversations.cend() || at == m_conversations.cbegin())
        return;
    QJsonObject moved = *at;
    m_conversations.erase(at);
    moved.insert(QStringLiteral("updated_at"), socialNowText());
    m_conversations.prepend(moved);
    Q_EMIT listChanged();
}

bool SocialInboxState::takeSelected(
    const QString& conversationId, OpenConversation::Ticket ticket, const QJsonObject& answer)
{
    if (!m_open.isCurrent(conversationId, ticket))
        return false;
    m_selected = answer;
    ++m_selectedRevision;
    Q_EMIT selectionChanged();
    return true;
}

QCoro::Task<> SocialInboxState::assign(std::optional<qint64> userId)
{
    const QJsonObject changes { { "assigned_to",
        userId ? QJsonValue(double(*userId)) : QJsonValue(QJsonValue::Null) } };
    QCoro::Task<> saving = changeSelected(changes, QStringLiteral("Erro ao atribuir: "));
    co_await std::move(saving);
}

QCoro::Task<> SocialInboxState::changeSelected(QJsonObject changes, QString failurePrefix)
{
    if (!m_selected)
        co_return;
    QPointer<SocialInboxState> self(this);
    const QString id = selectedId();
    const OpenConversation::Ticket ticket = m_open.ticket();
    try {
        QCoro::Task<QJsonObject> saving = readProvider(inboxApiProvider).updateAtendimentoConversation(id, changes);
        const QJsonObject answer = co_await std::move(saving);
        if (!self)
            co_return;
        takeSelected(id, ticket, answer);
    } catch (...) {
        if (self)
            Q_EMIT noticeRequested(failurePrefix + messageFromError(std::current_exception()));
        co_return;
    }
    load();
}

QCoro::Task<> SocialInboxState::toggleTag(QJsonObject tag)
{
    if (!m_selected)
        co_return;
    QPointer<SocialInboxState> self(this);
    const QString id = selectedId();
    const QString tagId = socialIdOf(tag);
    const OpenConversation::Ticket ticket = m_open.ticket();
    const JsonList current = readList(*m_selected, u"tags");
    const bool has = std::any_of(
        current.cbegin(), current.cend(), [&tagId](const QJsonObject& held) { return socialIdOf(held) == tagId; });
    try {
        const InboxApi& inbox = readProvider(inboxApiProvider);
        QCoro::Task<JsonList> changing
            = has ? inbox.detachConversationTag(id, tagId) : inbox.attachConversationTag(id, tagId);
        const JsonList tags = co_await std::move(changing);
        if (!self)
            co_return;
        QJsonObject changed = *m_selected;
        changed.insert(QStringLiteral("tags"), toJsonArray(tags));
        takeSelected(id, ticket, changed);
    } catch (...) {
        if (self)
            Q_EMIT noticeRequested(
                QStringLiteral("Erro ao alterar tag: ") + messageFromError(std::current_exception()));
        co_return;
    }
    load();
}

QCoro::Task<> SocialInboxState::toggleStatus()
{
    if (!m_selected || isChangingStatus())
        co_return;
    QPointer<SocialInboxState> self(this);
    const bool open = readText(*m_selected, u"status") == u"open";
    const QJsonObject changes { { "status", open ? QStringLiteral("closed") : QStringLiteral("open") } };
    const QString id = selectedId();
    m_statusChanging.insert(id);
    Q_EMIT flagsChanged();
    QCoro::Task<> saving = changeSelected(changes, QStringLiteral("Erro ao alterar status: "));
    co_await std::move(saving);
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
