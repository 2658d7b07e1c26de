#pragma once

#include "core/conversation/unanswered_sends.h"
#include "core/json/json_read.h"
#include "core/rich_text/rich_text_controller.h"

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace oravela {

class InboxThread;

// The social inbox's composer: each conversation's draft and pending attachments, and the messages written
// here on their way, shown after the open thread's until a thread answer holds them. A failed message can be
// sent again from its bubble; one whose answer was lost goes again under its first keys, so it is stored once.
class SocialComposerState : public QObject
{
    Q_OBJECT

public:
    explicit SocialComposerState(InboxThread& thread, QObject* parent = nullptr);
    ~SocialComposerState() override;

    // The open thread with the messages on their way after it.
    const JsonList& messages() const { return m_messages; }
    bool isSending() const { return m_sending; }
    bool isUploading() const { return m_uploading; }
    bool signature() const { return m_signature; }
    void setSignature(bool on) { m_signature = on; }
    // The open conversation's pending attachments and draft.
    JsonList pending() const;
    std::shared_ptr<RichTextController> draft();

    QCoro::Task<> pickAttachment(QWidget* context);
    void removePending(const QString& storedFileId);
    void send();
    void retry(const QJsonObject& message);

Q_SIGNALS:
    void threadChanged();
    void flagsChanged();
    void draftReplaced();
    // A message left for `conversationId`.
    void sentTo(const QString& conversationId);
    void noticeRequested(const QString& text);

private:
    QCoro::Task<> dispatch(QString messageId);
    void rebuildMessages();
    void setOutboxStatus(const QString& messageId, const QString& status);
    QString openId() const;

    InboxThread& m_thread;
    JsonList m_messages;
    // Messages written here, each with the conversation they belong to, kept until a thread answer holds them.
    JsonList m_outbox;
    QSet<QString> m_dispatching;
    QHash<QString, JsonList> m_pending;
    QHash<QString, std::shared_ptr<RichTextController>> m_drafts;
    UnansweredSends m_sends;
    bool m_sending = false;
    bool m_uploading = false;
    bool m_signature = true;
    int m_tempCounter = 0;
};

} // namespace oravela
