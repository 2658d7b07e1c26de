/*
 * Sends the composer's text, an uploaded file or a voice note into one conversation. Each route
 * fixes the conversation id before its first wait and ends in deliver, which either appends the
 * returned message to the thread or reports the failure. Text and attachment sends hold m_sending
 * for their duration, so neither starts while it is up; voice notes neither check nor raise it.
 * Before an upload or send, a byte content is built that tells m_sends which attempts are the same
 * message. After waiting, the code checks a QPointer before it touches members again.
 */
#include "features/whatsapp/screens/whatsapp_message_sender.h"

#include "core/api/file/file_api.h"
#include "core/api/inbox/inbox_api.h"
#include "core/async/captured.h"
#include "core/service_files/stored_file_uploader.h"
#include "core/state/provider_scope.h"
#include "core/widgets/files/safe_file_picker.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_state.h"

#include <QPointer>
#include <QWidget>

namespace oravela {

namespace {

const QString whatsAppMediaResource = QStringLiteral("whatsapp_media");

} // namespace

const QStringList WhatsAppMessageSender::attachmentExtensions { "jpg", "jpeg", "png", "webp", "gif", "pdf", "doc",
    "docx", "xls", "xlsx", "mp3", "m4a", "ogg", "wav", "mp4" };

// The search is case sensitive and 8 is the length of "consulta": "consulta_7.m4a" becomes
// "audio_7.m4a", while "Consulta_7.m4a" comes back as it was.
QString whatsAppVoiceNoteFileName(const QString& recordingName)
{
    QString name = recordingName;
    const qsizetype at = name.indexOf(u"consulta");
    if (at >= 0)
        name.replace(at, 8, QStringLiteral("audio"));
    return name;
}

// The state is held by reference and must outlive the sender. All three composer functions must be
// set, since calling an empty std::function throws.
WhatsAppMessageSender::WhatsAppMessageSender(WhatsAppChatState& state, WhatsAppComposerAccess composer, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_composer(std::move(composer))
{
}

// Listeners hear only real flips: setting the value it already has emits nothing.
void WhatsAppMessageSender::setSending(bool sending)
{
    if (sending == m_sending)
        return;
    m_sending = sending;
    Q_EMIT sendingChanged(sending);
}

// One message into `conversationId`, kept as the same send while its answer is unknown: it joins the thread of
// its conversation, or its text goes back to the composer with the reason.
QCoro::Task<> WhatsAppMessageSender::deliver(
    QString conversationId, OutgoingInboxMessage outgoing, QByteArray content, QString failureContext)
{
    // The sender may be destroyed while the request travels, and the coroutine still resumes
    // afterwards. The parameters are taken by value for the same reason: they live in the
    // coroutine's frame, not in the caller's.
    QPointer<WhatsAppMessageSender> self(this);
    // The lambda may capture by reference because the id and the message stay in this frame until
    // the wait below ends. A failure comes back inside the Captured value, so it is handled below
    // as an ordinary branch.
    QCoro::Task<Captured<QJsonObject>> sending = captured(m_sends.send<QJsonObject>(std::move(content),
        [&] { return readProvider(inboxApiProvider).createAtendimentoMessage(conversationId, outgoing); }));
    const Captured<QJsonObject> sent = co_await std::move(sending);
    if (!self)
        co_return;
    if (sent.value) {
        m_state.thread().append(conversationId, *sent.value);
        co_return;
    }
    giveBack(conversationId, outgoing.body);
    m_state.notify(whatsAppSendErrorText(sent.failure, failureContext));
}

void WhatsAppMessageSender::giveBack(const QString& conversationId, const QString& text)
{
    // With no conversation open, selectedId is an empty optional and differs from any id, so
    // nothing is restored then either.
    if (text.isEmpty() || m_state.selectedId() != conversationId)
        return;
    const QString typed = m_composer.text();
    // The refused text goes above what was typed since: "Bom dia" refused while "tudo bem?" was
    // typed gives two lines, "Bom dia" first. A composer holding only spaces is simply replaced.
    m_composer.setText(typed.trimmed().isEmpty() ? text : text + u'\n' + typed);
}

QCoro::Task<> WhatsAppMessageSender::sendMessage()
{
    const std::optional<QString> conversationId = m_state.selectedId();
    const QString text = m_composer.text().trimmed();
    if (!conversationId || text.isEmpty() || m_sending)
        co_return;
    QPointer<WhatsAppMessageSender> self(this);
    // Raised before the first wait, so a second call made meanwhile stops at the check above
    // instead of sending twice.
    setSending(true);
    m_composer.setText(QString());
    OutgoingInboxMessage outgoing;
    outgoing.body = text;
    // Built from the conversation and the trimmed text, so a retry of the same words matches the
    // earlier attempt, while the same words to another conversation do not.
    const QByteArray content = unansweredSendContent({ *conversationId, text });
    QCoro::Task<> sending = deliver(*conversationId, outgoing, content, QStringLiteral("Erro ao enviar mensagem"));
    co_await std::move(sending);
    if (!self)
        co_return;
    // Reached after a refusal too, because deliver reports it with a notice and returns normally.
    setSending(false);
    m_composer.focus();
}

QCoro::Task<> WhatsAppMessageSender::pickAndSendAttachment(QWidget* context)
{
    const std::optional<QString> conversationId = m_state.selectedId();
    if (!conversationId || m_sending)
        co_return;
    QPointer<WhatsAppMessageSender> self(this);
    const FilePickOptions options { .multiple = false, .extensions = attachmentExtensions };
    QCoro::Task<std::optional<QList<ChosenFile>>> picking
        = readProvider(filePickerProvider).pickFiles(context, options);
    const std::optional<QList<ChosenFile>> picked = co_await std::move(picking);
    // A cancelled dialog and an empty choice end here, before sending was ever raised.
    if (!self || !picked || picked->isEmpty())
        co_return;
    const ChosenFile file = picked->first();
    setSending(true);
    const QString failureContext = QStringLiteral("Erro ao enviar anexo");
    QCoro::Task<Captured<QString>> uploading
        = captured(uploadStoredFile(readProvider(fileApiProvider), file.name, file.bytes, whatsAppMediaResource));
    const Captured<QString> stored = co_await std::move(uploading);
    if (!self)
        co_return;
    if (stored.value) {
        // Taken only now: what was typed during the upload is the caption too.
        const QString caption = m_composer.text().trimmed();
        m_composer.setText(QString());
        OutgoingInboxMessage outgoing;
        outgoing.body = caption;
        outgoing.storedFileId = *stored.value;
        // The file picked again is uploaded again: the message is told by the file's bytes.
        const QByteArray content
            = unansweredSendContent({ *conversationId, caption, unansweredSendDigest(file.bytes) });
        QCoro::Task<> sending = deliver(*conversationId, outgoing, content, failureContext);
        co_await std::move(sending);
    } else {
        // A failed upload leaves the composer untouched, so there is no text to give back, unlike
        // a failure inside deliver.
        m_state.notify(whatsAppSendErrorText(stored.failure, failureContext));
    }
    if (!self)
        co_return;
    setSending(false);
    m_composer.focus();
}

QCoro::Task<> WhatsAppMessageSender::sendVoiceNote(QString storedFileId)
{
    const std::optional<QString> conversationId = m_state.selectedId();
    if (!conversationId)
        co_return;
    // The recording is already stored, so its id is enough to tell the message; deliverVoiceNote
    // uploads on each call and uses a digest of the bytes instead.
    const QByteArray content = unansweredSendContent({ *conversationId, storedFileId });
    co_await sendVoiceNoteTo(*conversationId, storedFileId, content);
}

QCoro::Task<> WhatsAppMessageSender::sendVoiceNoteTo(QString conversationId, QString storedFileId, QByteArray content)
{
    OutgoingInboxMessage outgoing;
    outgoing.storedFileId = storedFileId;
    QCoro::Task<> sending = deliver(conversationId, outgoing, content, QStringLiteral("Erro ao enviar o áudio"));
    co_await std::move(sending);
}

QCoro::Task<void> WhatsAppMessageSender::deliverVoiceNote(QString conversationId, RecordedConsultationAudio audio)
{
    QPointer<WhatsAppMessageSender> self(this);
    // Not wrapped in captured, so an upload failure leaves through this task to whoever awaits it.
    // A failure of the send that follows is handled by deliver as a notice.
    QCoro::Task<QString> uploading = uploadStoredFileFromBytes(readProvider(fileApiProvider), audio.bytes,
        whatsAppVoiceNoteFileName(audio.fileName), audio.mimeType, whatsAppMediaResource);
    const QString storedFileId = co_await std::move(uploading);
    if (!self)
        co_return;
    const QByteArray content = unansweredSendContent({ conversationId, unansweredSendDigest(audio.bytes) });
    co_await sendVoiceNoteTo(conversationId, storedFileId, content);
}

} // namespace oravela

#include "moc_whatsapp_message_sender.cpp"
