#pragma once

#include "core/api/inbox/inbox_api.h"
#include "core/conversation/open_conversation.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

// The open conversation of a page over the inbox area's threads (WhatsApp, the inbox, the social inbox): the
// conversation as the page holds it, its messages, the visible read of an opening, the poll's silent read
// and the older pages. Every answer counts only under the opening it was asked for (OpenConversation), and
// a read asked before a change of the conversation was answered (takeChange) no longer brings the
// conversation as it was.
class InboxThread : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        qint64 messageLimit = 200;
        // The thread's reads mark it read.
        bool markRead = true;
        // What a failed opening says ("Erro ao carregar mensagens: …"); none says nothing but `hasFailed`.
        QString openFailure = QStringLiteral("Erro ao carregar mensagens");
    };

    explicit InboxThread(Options options, QObject* parent = nullptr);
    ~InboxThread() override;

    const std::optional<QJsonObject>& selected() const { return m_selected; }
    const std::optional<QString>& selectedId() const { return m_open.id(); }
    bool isOpen(const QString& id) const { return m_open.isOpen(id); }
    const OpenConversation& opening() const { return m_open; }
    const JsonList& messages() const { return m_messages; }
    bool isLoading() const { return m_loading; }
    // The last visible read failed; a later read that succeeds clears it.
    bool hasFailed() const { return m_failed; }
    bool isLoadingOlder() const { return m_loadingOlder; }
    bool hasOlder() const;

    // Opens `conversation` with its thread emptied and reads it (`page`: its read already asked). True when
    // the answer was taken: the same opening still holds.
    QCoro::Task<bool> open(QJsonObject conversation, std::optional<QCoro::Task<InboxThreadPage>> page = std::nullopt);
    // The open thread read again, visibly, under an opening of its own.
    QCoro::Task<> reload();
    void close();
    // The poll's read of the open thread (none while one is opening); its failures say nothing.
    QCoro::Task<> refresh();
    QCoro::Task<> loadOlder();

    // A message sent to `conversationId`: shown only while it is open, and once.
    void append(const QString& conversationId, const QJsonObject& message);
    // The service's new copy of one message of `conversationId`, while it is open.
    void replaceMessage(const QString& conversationId, const QString& messageId, const QJsonObject& message);
    // The service's answer to a change of a conversation, in place of the open one when it is that one;
    // reads asked before it keep their messages but not their copy of the conversation.
    void takeConversation(const QJsonObject& conversation);
    // The same for an answer holding only some keys of conversation `id`, laid over the open one.
    void takeChange(const QString& id, const QJsonObject& changes);

Q_SIGNALS:
    void selectionChanged();
    // The messages were replaced; `followNewest` when new ones came in.
    void messagesChanged(bool followNewest);
    // The loading flags.
    void changed();
    // A thread answer carried its conversation (already taken here): the page's list may take it too.
    void conversationRead(const QJsonObject& conversation);
    void noticeRequested(const QString& text);

private:
    QCoro::Task<bool> read(
        QString id, OpenConversation::Ticket ticket, bool visible, std::optional<QCoro::Task<InboxThreadPage>> page);
    QCoro::Task<InboxThreadPage> fetch(const QString& id) const;
    void takePage(InboxThreadPage page, quint64 revision);
    void setSelected(const QJsonObject& conversation);

    Options m_options;
    OpenConversation m_open;
    std::optional<QJsonObject> m_selected;
    JsonList m_messages;
    bool m_loading = false;
    bool m_failed = false;
    bool m_loadingOlder = false;
    // Moves with every change of the conversation the service answered.
    quint64 m_revision = 0;
};

} // namespace oravela
