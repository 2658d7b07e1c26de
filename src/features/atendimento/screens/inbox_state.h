#pragma once

#include "core/conversation/inbox_thread.h"
#include "features/atendimento/screens/inbox_board_state.h"
#include "features/atendimento/screens/inbox_composer_state.h"
#include "features/atendimento/screens/inbox_conversation_list.h"

#include <QJsonObject>
#include <QObject>
#include <qcoro/qcorotask.h>

#include <optional>

namespace oravela {

class ConversationPoll;

// Everything the inbox page shows and does, without widgets, in its parts: the conversation list with its
// filters (InboxConversationList), the board (InboxBoardState), the open conversation and its messages (the
// kit's InboxThread) and the composer (InboxComposerState); here the 5-second poll, the selection and the
// changes of the open conversation. An answer about a conversation counts only while the conversation it was
// asked for is still the open one.
class InboxState : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 messageLimit = 200;

    explicit InboxState(std::optional<QString> initialStatus, QObject* parent = nullptr);
    ~InboxState() override;

    InboxConversationList& list() const { return *m_list; }
    InboxBoardState& board() const { return *m_board; }
    InboxThread& thread() const { return *m_thread; }
    InboxComposerState& composer() const { return *m_composer; }

    const JsonList& conversations() const { return m_list->conversations(); }
    const InboxFilters& filters() const { return m_list->filters(); }
    bool isLoading() const { return m_list->isLoading(); }
    const JsonList& messages() const { return m_thread->messages(); }
    const std::optional<QJsonObject>& selected() const { return m_thread->selected(); }
    std::optional<QString> selectedId() const { return m_thread->selectedId(); }
    bool isLoadingMessages() const { return m_thread->isLoading(); }
    bool isSending() const { return m_composer->isSending(); }
    const std::optional<QString>& senderInstanceId() const { return m_composer->senderInstanceId(); }
    bool isBoardView() const { return m_board->isBoardView(); }
    void setBoardView(bool board) { m_board->setBoardView(board); }
    bool isBoardBusy() const { return m_board->isBusy(); }
    const JsonList& stages() const { return m_board->stages(); }
    bool showPanel() const { return m_showPanel; }
    void setShowPanel(bool show);

    // The first load and the poll.
    void start();
    QCoro::Task<> selectConversation(QJsonObject conversation);
    void clearSelection() { m_thread->close(); }
    // Closes or reopens the open conversation; a press while one change travels is ignored.
    QCoro::Task<> toggleConversationStatus();
    bool isChangingStatus() const { return m_changingStatus; }
    // Creates a conversation; a refusal reaches the caller.
    QCoro::Task<QJsonObject> createConversation(QString channel, QString subject);
    // A conversation just created: the list is read again and it is selected.
    QCoro::Task<> openCreatedConversation(QJsonObject created);
    // A change of the open conversation: with `persist` sent to the service first (its answer is laid over
    // the list's entry and, while it is still open, over the conversation as it is then); without, only here.
    // False when nothing was taken (no selection, or the service refused and the notice says so).
    QCoro::Task<bool> mergeSelected(QJsonObject patch, bool persist = true);
    // The service's copy of one conversation, put in place of the list's entry and the open one.
    void takeConversation(const QJsonObject& conversation);

Q_SIGNALS:
    void changed();
    void conversationsChanged();
    void selectionChanged();
    void messagesChanged(bool followNewest);
    // The composer's text becomes this (a ready message, a suggestion, empty).
    void composerTextRequested(const QString& text);
    // A refused send's text goes back to the composer, ahead of what was typed while it travelled.
    void composerTextReturned(const QString& text);
    void noticeRequested(const QString& text, AppNoticeType type);

private:
    QCoro::Task<> pollOnce();
    QCoro::Task<std::optional<QJsonObject>> updateConversation(QString id, QJsonObject changes);
    void dropUnlisted();
    void notify(const QString& text) { Q_EMIT noticeRequested(text, AppNoticeType::error); }

    InboxConversationList* m_list;
    InboxBoardState* m_board;
    InboxThread* m_thread;
    InboxComposerState* m_composer;
    ConversationPoll* m_poll;
    bool m_showPanel = true;
    bool m_changingStatus = false;
};

} // namespace oravela
