#pragma once

#include "core/api/inbox/inbox_api.h"
#include "core/conversation/unanswered_sends.h"
#include "core/widgets/notices/app_notice.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace oravela {

class InboxThread;

// The inbox's composer: sending into the open conversation, one message at a time, with the sending number
// chosen for it; ready messages; the reply suggestion. The composer is emptied as a message leaves and given
// its text back if the send fails; a send whose answer was lost keeps its keys, so the same message sent
// again reaches the contact once.
class InboxComposerState : public QObject
{
    Q_OBJECT

public:
    explicit InboxComposerState(InboxThread& thread, QObject* parent = nullptr);

    bool isSending() const { return m_sending; }
    bool isSuggesting() const { return m_suggesting; }
    const std::optional<QString>& senderInstanceId() const { return m_senderInstanceId; }
    void setSenderInstanceId(std::optional<QString> id);

    // Sends the composer's text (trimmed) to the open conversation; a refused send gives it back.
    QCoro::Task<> sendMessage(QString text);
    // A picked ready message: filled for the contact, then put in the composer, or sent at once with its file
    // (the composer, holding `composerText`, is emptied as it leaves and given it back if refused); one picked
    // while another message travels goes after it.
    QCoro::Task<> useReadyMessage(QJsonObject item, QString composerText);
    // Asks a reply to the last incoming message; it replaces the composer's text (`composerText` reads it)
    // unless the user typed on while it was written.
    QCoro::Task<> suggestReply(std::function<QString()> composerText);

Q_SIGNALS:
    void changed();
    // The composer's text becomes this (a ready message, a suggestion, empty).
    void composerTextRequested(const QString& text);
    // A refused send's text goes back to the composer, ahead of what was typed while it travelled.
    void composerTextReturned(const QString& text);
    void noticeRequested(const QString& text, AppNoticeType type);

private:
    QCoro::Task<bool> deliver(QString id, OutgoingInboxMessage message, QString failureContext);
    QCoro::Task<> sendFileMessage(QString id, OutgoingInboxMessage message, QString composerText);

    InboxThread& m_thread;
    UnansweredSends m_sends;
    std::optional<QString> m_senderInstanceId;
    bool m_sending = false;
    bool m_suggesting = false;
    // A file message picked while another send travels, sent once that one is answered.
    std::function<void()> m_nextFileMessage;
};

} // namespace oravela
