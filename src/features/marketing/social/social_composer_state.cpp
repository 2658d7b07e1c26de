/*
 * Holds what is written in the inbox, per conversation, and carries it to the server. send() turns
 * the open draft and its attachments into an outbox entry and hands its id to dispatch(), which
 * does the request and writes the result back into that entry; retry() sends the same entry
 * through dispatch() again. rebuildMessages() merges the outbox with the fetched thread into
 * m_messages and has to run after each outbox change. Coroutines can outlive this object, so each
 * checks its QPointer after an await before touching a member.
 */
#include "features/marketing/social/social_composer_state.h"

#include "core/api/file/file_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/async/captured.h"
#include "core/conversation/inbox_thread.h"
#include "core/diagnostics/error_message.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "core/utils/conversation_records.h"
#include "core/widgets/files/safe_file_picker.h"
#include "features/marketing/models/social_inbox_rules.h"

#include <QJsonArray>
#include <QPointer>

namespace oravela {

namespace {

// Marks an outbox entry with the conversation it was written in. It sits beside "_payload", not
// inside it, so it isn't part of what is sent.
const QString socialOwnerKey = QStringLiteral("_conversation");

// Gives cend() when the id is unknown. The iterator is good only until the outbox is next changed,
// and rebuildMessages() replaces the whole list.
JsonList::const_iterator socialOutboxEntry(const JsonList& outbox, const QString& messageId)
{
    return std::find_if(outbox.cbegin(), outbox.cend(),
        [&messageId](const QJsonObject& kept) { return conversationRecordId(kept) == messageId; });
}

} // namespace

SocialComposerState::SocialComposerState(InboxThread& thread, QObject* parent)
    : QObject(parent)
    , m_thread(thread)
{
    connect(&m_thread, &InboxThread::messagesChanged, this, &SocialComposerState::rebuildMessages);
}

SocialComposerState::~SocialComposerState() = default;

QString SocialComposerState::openId() const { return m_thread.selectedId().value_or(QString()); }

// value() rather than [], so merely asking adds no entry for a conversation without attachments.
JsonList SocialComposerState::pending() const { return m_pending.value(openId()); }

std::shared_ptr<RichTextController> SocialComposerState::draft()
{
    if (!m_thread.selected())
        return nullptr;
    // Made on first use and then handed out again, so a half-written text is still there when the
    // user comes back to the conversation.
    std::shared_ptr<RichTextController>& held = m_drafts[openId()];
    if (!held)
        held = std::make_shared<RichTextController>();
    return held;
}

// With a and b fetched, temp_0 written here and temp_1 in another conversation, the thread shows
// a, b, temp_0 and the outbox keeps both temps. Once temp_0 has been replaced by stored record c
// and the thread brings c, it leaves the outbox and shows once, from the fetched list. Entries of
// other conversations are kept until theirs is open.
void SocialComposerState::rebuildMessages()
{
    const QString id = openId();
    const JsonList& fetched = m_thread.messages();
    QSet<QString> held;
    for (const QJsonObject& message : fetched)
        held.insert(conversationRecordId(message));
    // A sent message leaves the outbox once a thread answer of its conversation holds it.
    JsonList kept;
    JsonList shown = fetched;
    for (const QJsonObject& message : std::as_const(m_outbox)) {
        const bool mine = !id.isEmpty() && message.value(socialOwnerKey).toString() == id;
        if (mine && held.contains(conversationRecordId(message)))
            continue;
        kept.append(message);
        if (mine)
            shown.append(message);
    }
    m_outbox = kept;
    // Compared first, so a thread answer that changes nothing doesn't make the listeners draw
    // again.
    if (shown != m_messages) {
        m_messages = shown;
        Q_EMIT threadChanged();
    }
}

QCoro::Task<> SocialComposerState::pickAttachment(QWidget* context)
{
    if (m_uploading || !m_thread.selected())
        co_return;
    QPointer<SocialComposerState> self(this);
    // The file belongs to the conversation it was picked for, wherever the user is when it arrives.
    const QString id = openId();
    FilePickOptions options;
    QCoro::Task<std::optional<QList<ChosenFile>>> picking
        = readProvider(filePickerProvider).pickFiles(context, options);
    const std::optional<QList<ChosenFile>> chosen = co_await std::move(picking);
    // m_uploading is asked again because another pick may have started its upload while this
    // picker was open. A cancelled pick ends here without a notice.
    if (!self || !chosen || chosen->isEmpty() || m_uploading)
        co_return;
    // One file per pick: any further ones chosen are left out.
    const ChosenFile file = chosen->first();
    m_uploading = true;
    Q_EMIT flagsChanged();
    try {
        QCoro::Task<QString> uploading = readProvider(fileApiProvider)
                                             .uploadStoredFileViaApi(file.bytes, file.name, socialMimeFor(file.name),
                                                 QStringLiteral("email_attachment"));
        const QString storedId = co_await std::move(uploading);
        // Goes under the id taken before the picker opened; openId() may name another conversation
        // by now.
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
    // Reached after success and failure alike, so a failed upload doesn't leave the flag blocking
    // the next pick or send().
    m_uploading = false;
    Q_EMIT flagsChanged();
}

void SocialComposerState::removePending(const QString& storedFileId)
{
    // While a send runs the attachments stay as they are, matching the disabled remove buttons.
    if (m_sending)
        return;
    JsonList& list = m_pending[openId()];
    list.removeIf([&storedFileId](const QJsonObject& file) { return conversationRecordId(file) == storedFileId; });
    Q_EMIT flagsChanged();
}

void SocialComposerState::send()
{
    const std::optional<QJsonObject> selected = m_thread.selected();
    if (!selected || m_sending || m_uploading)
        return;
    // Not null here: draft() gives nothing only without a selection, which was checked above.
    const std::shared_ptr<RichTextController> controller = draft();
    const QString id = openId();
    const QString channel = readText(*selected, u"channel");
    const bool email = channel == u"email";
    const JsonList attachments = email ? pending() : JsonList {};
    SocialComposedText text;
    // Blank text such as spaces and line breaks trims to nothing and isn't sent, unless an e-mail
    // carries attachments.
    text.plain = RichTextContent::plainTextFromController(*controller).trimmed();
    if (text.plain.isEmpty() && attachments.isEmpty())
        return;
    text.html = RichTextContent::htmlFromController(*controller);
    text.whatsapp = RichTextContent::whatsappFromController(*controller).trimmed();
    QStringList attachmentIds;
    QJsonArray copies;
    for (const QJsonObject& file : attachments) {
        attachmentIds.append(conversationRecordId(file));
        copies.append(file);
    }
    // Fixed at this moment and kept in the entry, so a retry sends this text and signature choice
    // whatever has been changed since.
    const QJsonObject payload = socialMessagePayload(channel, text, attachmentIds, m_signature);
    // temp_0, temp_1 and so on: the counter never goes back, so a retry finds its own entry until
    // the stored record takes its place.
    const QString messageId = QStringLiteral("temp_") + QString::number(m_tempCounter++);
    QJsonObject message { { "id", messageId }, { "direction", QStringLiteral("out") },
        { "body", payload.value(u"body").toString() }, { "attachments", copies },
        { "sent_at", socialNowText(readProvider(clinicClockProvider)) },
        { "delivery_status", QStringLiteral("sending") }, { "_payload", payload }, { socialOwnerKey, id } };
    if (payload.contains(u"body_html"))
        message.insert(QStringLiteral("body_html"), payload.value(u"body_html"));
    m_outbox.append(message);
    m_pending.remove(id);
    rebuildMessages();
    Q_EMIT sentTo(id);
    // The written text goes with the message; the conversation starts a fresh draft.
    m_drafts[id] = std::make_shared<RichTextController>();
    Q_EMIT draftReplaced();
    dispatch(messageId);
}

void SocialComposerState::retry(const QJsonObject& message)
{
    const QString messageId = conversationRecordId(message);
    const auto held = socialOutboxEntry(m_outbox, messageId);
    // Only a message written here that did not arrive goes again, and never while it is already on its way.
    if (held == m_outbox.cend() || !held->value(u"_payload").isObject() || m_dispatching.contains(messageId))
        return;
    const QString status = readText(*held, u"delivery_status");
    if (status == u"failed" || status == u"unconfirmed")
        dispatch(messageId);
}

// The id is taken by value: a reference could dangle once the caller has returned and this is
// still waiting.
QCoro::Task<> SocialComposerState::dispatch(QString messageId)
{
    QPointer<SocialComposerState> self(this);
    const auto held = socialOutboxEntry(m_outbox, messageId);
    if (held == m_outbox.cend())
        co_return;
    // Copied out now, since setOutboxStatus() below rebuilds the outbox and ends the iterator's
    // life.
    const QString conversationId = held->value(socialOwnerKey).toString();
    const OutgoingInboxMessage outgoing = socialOutgoingOf(held->value(u"_payload").toObject());
    m_dispatching.insert(messageId);
    m_sending = true;
    setOutboxStatus(messageId, QStringLiteral("sending"));
    Q_EMIT flagsChanged();
    // The bubble is the message: its retry is the same send.
    const QByteArray content = unansweredSendContent({ conversationId, messageId });
    QCoro::Task<Captured<QJsonObject>> sending = captured(m_sends.send<QJsonObject>(
        content, [&] { return readProvider(inboxApiProvider).createAtendimentoMessage(conversationId, outgoing); }));
    const Captured<QJsonObject> answer = co_await std::move(sending);
    const std::optional<QJsonObject>& stored = answer.value;
    const std::exception_ptr failure = answer.failure;
    if (!self)
        co_return;
    m_dispatching.remove(messageId);
    if (stored) {
        for (QJsonObject& kept : m_outbox) {
            if (conversationRecordId(kept) == messageId) {
                // The stored record takes the temporary entry's place, server id included, and the
                // owner mark is put back because rebuildMessages() needs it to show the entry. If
                // the thread already holds that id, the rebuild drops the entry at once.
                kept = *stored;
                kept.insert(socialOwnerKey, conversationId);
            }
        }
        rebuildMessages();
    } else if (isOutcomeUnknown(failure)) {
        // The server may have stored it, so it isn't called failed; retry() accepts this status as
        // well.
        setOutboxStatus(messageId, QStringLiteral("unconfirmed"));
        Q_EMIT noticeRequested(unconfirmedSaveText(failure));
    } else {
        setOutboxStatus(messageId, QStringLiteral("failed"));
        Q_EMIT noticeRequested(
            QStringLiteral("Não foi possível enviar: ") + socialFriendlyError(messageFromError(failure)));
    }
    // Retries can overlap: with temp_0 and temp_1 both on their way, the first answer leaves one
    // id in the set and sending stays true until the second.
    m_sending = !m_dispatching.isEmpty();
    Q_EMIT flagsChanged();
}

void SocialComposerState::setOutboxStatus(const QString& messageId, const QString& status)
{
    for (QJsonObject& kept : m_outbox) {
        if (conversationRecordId(kept) == messageId) {
            kept.insert(QStringLiteral("delivery_status"), status);
            break;
        }
    }
    // After the loop, not inside it: the rebuild assigns m_outbox anew.
    rebuildMessages();
}

} // namespace oravela

#include "moc_social_composer_state.cpp"
