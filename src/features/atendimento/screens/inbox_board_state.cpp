/*
 * Holds the board's stages and lays card changes over the shared conversation list before the
 * service answers. A drop or an edit goes into the list through showCardChanges, is then sent, and
 * on refusal ends in a notice and a silent reload of the list. m_writes counts the operations in
 * flight, which is what isBusy reports to hold polls off. The object may be destroyed while a
 * coroutine is suspended, so a QPointer is checked before members are touched again.
 */
#include "features/atendimento/screens/inbox_board_state.h"

#include "core/api/inbox/inbox_api.h"
#include "core/async/captured.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/utils/conversation_records.h"
#include "features/atendimento/models/inbox_board_rules.h"
#include "features/atendimento/screens/inbox_conversation_list.h"

#include <QPointer>

#include <vector>

namespace oravela {

InboxBoardState::InboxBoardState(InboxConversationList& list, QObject* parent)
    : QObject(parent)
    , m_list(list)
{
}

void InboxBoardState::setBoardView(bool board)
{
    m_boardView = board;
    Q_EMIT changed();
    // Stages already held are not asked for again. A failed load leaves m_stages empty, so the
    // next switch to the board tries once more.
    if (board && m_stages.isEmpty() && !m_loadingStages)
        loadStages();
}

QCoro::Task<> InboxBoardState::loadStages()
{
    QPointer<InboxBoardState> self(this);
    m_stagesError.reset();
    m_loadingStages = m_stages.isEmpty();
    Q_EMIT changed();
    QCoro::Task<Captured<JsonList>> loading = captured(readProvider(inboxApiProvider).getAtendimentoStages());
    Captured<JsonList> stages = co_await std::move(loading);
    if (!self)
        co_return;
    // A failed reload keeps the stages already held and only sets the error. Both signals below
    // follow either outcome.
    if (stages.value)
        m_stages = std::move(*stages.value);
    else
        m_stagesError = QStringLiteral("Não foi possível carregar as etapas do quadro.");
    m_loadingStages = false;
    Q_EMIT changed();
    Q_EMIT stagesLoaded();
}

void InboxBoardState::showCardChanges(const QList<std::pair<QString, QJsonObject>>& writes)
{
    // Works on a copy so that a move touching several cards reaches the list as one change, with
    // at most one conversationsChanged.
    JsonList changed = m_list.conversations();
    for (const auto& [id, write] : writes)
        changed = withConversationKeys(std::move(changed), id, write);
    m_list.setConversations(std::move(changed));
}

QCoro::Task<> InboxBoardState::moveCard(QString conversationId, QString stageId, int index)
{
    const QList<std::pair<QString, QJsonObject>> writes
        = inboxMoveWrites(m_stages, m_list.conversations(), conversationId, stageId, index);
    if (writes.isEmpty())
        co_return;
    QPointer<InboxBoardState> self(this);
    showCardChanges(writes);
    ++m_writes;
    // Every write is created before the first is awaited, so they overlap. The whole move counts
    // as one in m_writes, however many cards it touches.
    std::vector<QCoro::Task<QJsonObject>> sending;
    for (const auto& [id, write] : writes)
        sending.push_back(readProvider(inboxApiProvider).updateAtendimentoConversationKanban(id, write));
    std::exception_ptr failure;
    for (QCoro::Task<QJsonObject>& task : sending) {
        try {
            co_await std::move(task);
        } catch (...) {
            // The loop goes on after a failure, so m_writes drops only once no write of this move
            // is left in flight. If the second of three fails, the third is still awaited and one
            // notice is shown.
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (!self)
        co_return;
    --m_writes;
    if (failure) {
        Q_EMIT noticeRequested(
            errorNotice(QStringLiteral("Não foi possível mover a conversa"), failure), AppNoticeType::error);
        // What the service holds now, not a copy from before the drag that a later move may have overtaken.
        m_list.load(true);
    }
}

QCoro::Task<> InboxBoardState::writeCard(QString conversationId, QJsonObject patch)
{
    QPointer<InboxBoardState> self(this);
    ++m_writes;
    // One counter serves all cards. If a card is written with ticket 4 and again with ticket 5,
    // the answer to 4 finds 5 in m_cardWrites and is not shown, while the answer to 5 is.
    const quint64 ticket = ++m_lastCardWrite;
    m_cardWrites.insert(conversationId, ticket);
    QCoro::Task<Captured<QJsonObject>> writing
        = captured(readProvider(inboxApiProvider).updateAtendimentoConversationKanban(conversationId, patch));
    const Captured<QJsonObject> answered = co_await std::move(writing);
    if (!self)
        co_return;
    --m_writes;
    // Thrown only after m_writes has been lowered, otherwise a refused write would leave the board
    // busy and stop the polls.
    if (answered.failure)
        std::rethrow_exception(answered.failure);
    // A later change of the same card is shown already and its own answer follows.
    if (m_cardWrites.value(conversationId) == ticket)
        showCardChanges({ { conversationId, *answered.value } });
}

QCoro::Task<> InboxBoardState::patchCard(QString conversationId, QJsonObject patch, QString successMessage)
{
    QPointer<InboxBoardState> self(this);
    showCardChanges({ { conversationId, patch } });
    QCoro::Task<Captured<void>> writing = captured(writeCard(conversationId, patch));
    const Captured<void> written = co_await std::move(writing);
    const std::exception_ptr failure = written.failure;
    // writeCard also ends without an error when the board is gone, so this check must come before
    // success is announced.
    if (!self)
        co_return;
    if (!failure) {
        if (!successMessage.isEmpty())
            Q_EMIT noticeRequested(successMessage, AppNoticeType::success);
        co_return;
    }
    Q_EMIT noticeRequested(
        errorNotice(QStringLiteral("Não foi possível salvar o card"), failure), AppNoticeType::error);
    // What the service holds now, not a copy from before the change that a later write may have overtaken.
    m_list.load(true);
}

} // namespace oravela

#include "moc_inbox_board_state.cpp"
