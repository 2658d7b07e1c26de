#pragma once

#include "core/audio/recorded_consultation_audio.h"
#include "core/conversation/unanswered_sends.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

class WhatsAppChatState;
struct OutgoingInboxMessage;

// The composer as the sender reads and writes it.
struct WhatsAppComposerAccess
{
    std::function<QString()> text;
    std::function<void(QString)> setText;
    std::function<void()> focus;
};

// Sends into the open conversation: the composer's text, a picked file with the text as its caption, and
// a recorded voice note. Nothing is shown before the service returns the message, which then joins the
// thread of its own conversation only (never the one opened meanwhile). A refused text or attachment puts
// its text back into the composer while its conversation is still open; when its answer was lost, the same
// message sent again keeps its keys, so the patient gets it once.
class WhatsAppMessageSender : public QObject
{
    Q_OBJECT

public:
    // What the file dialog offers.
    static const QStringList attachmentExtensions;

    WhatsAppMessageSender(WhatsAppChatState& state, WhatsAppComposerAccess composer, QObject* parent = nullptr);

    bool isSending() const { return m_sending; }
    QCoro::Task<> sendMessage();
    QCoro::Task<> pickAndSendAttachment(QWidget* context);
    // Into the open conversation.
    QCoro::Task<> sendVoiceNote(QString storedFileId);
    // The voice-note bar's delivery for the conversation it was recorded in: uploads the recording (a failure
    // goes back to the bar) and sends it there.
    QCoro::Task<void> deliverVoiceNote(QString conversationId, RecordedConsultationAudio audio);

Q_SIGNALS:
    void sendingChanged(bool sending);

private:
    void setSending(bool sending);
    void giveBack(const QString& conversationId, const QString& text);
    QCoro::Task<> sendVoiceNoteTo(QString conversationId, QString storedFileId, QByteArray content);
    QCoro::Task<> deliver(
        QString conversationId, OutgoingInboxMessage outgoing, QByteArray content, QString failureContext);

    WhatsAppChatState& m_state;
    WhatsAppComposerAccess m_composer;
    UnansweredSends m_sends;
    bool m_sending = false;
};

// A recording's name as it is sent: "consulta" becomes "audio" the first time it appears.
QString whatsAppVoiceNoteFileName(const QString& recordingName);

} // namespace oravela
