/*
 * Runs the cycle of loading, showing and moving cards on the board. load() takes one ticket from
 * the load state and one from the move gate, and answered() needs both to hold before it replaces
 * the board. moveTask() edits the loaded board first and tells the service afterwards;
 * moveAnswered() closes the move at the gate and reloads when an error or the gate calls for it.
 * Filters and sorts are applied only while shownColumns() builds its result, so changing them
 * leaves the stored columns alone.
 */
#include "features/tasks/models/task_board_state.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/request_owner.h"
#include "core/api/task/task_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/time/clinic_clock.h"
#include "features/tasks/models/task_records.h"

namespace oravela {

namespace {

// The list accessors return references, so their empty case needs a list that outlives the call.
const JsonList& noTaskRecords()
{
    static const JsonList none;
    return none;
}

} // namespace

TaskBoardState::TaskBoardState(QObject* parent)
    : Notifier(parent)
{
}

const TaskBoardData* TaskBoardState::data() const { return m_board.hasValue() ? &*m_board.value() : nullptr; }

const JsonList& TaskBoardState::columns() const { return data() ? data()->columns : noTaskRecords(); }

const JsonList& TaskBoardState::pipes() const { return data() ? data()->pipes : noTaskRecords(); }

const JsonList& TaskBoardState::members() const { return data() ? data()->members : noTaskRecords(); }

TaskBoardState::View TaskBoardState::view() const
{
    // Failure wins only when there are no pipes to show: failed with two pipes held is still the
    // board, failed with no data or an empty pipe list is the error view.
    const bool noPipes = !data() || data()->pipes.isEmpty();
    if (m_board.status() == LoadStatus::failed && noPipes)
        return View::error;
    if (!data())
        return View::loading;
    return noPipes ? View::empty : View::board;
}

void TaskBoardState::load()
{
    const LoadState<TaskBoardData>::Ticket ticket = m_board.begin();
    const BoardMoveGate::Ticket gate = m_gate.loadStarted();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this,
        fetchTaskBoardData(&readProvider(taskApiProvider), &readProvider(accessMemberApiProvider), m_selectedPipeId),
        [this, ticket, gate](TaskBoardData data) { answered(ticket, gate, std::move(data)); },
        [this, ticket](std::exception_ptr error) {
            // When fail() does not accept the ticket, the error is dropped without a signal, so an
            // overtaken load cannot report over the newer one.
            if (!m_board.fail(ticket, messageFromError(error)))
                return;
            notifyChanged();
            emit loadFinished(errorNotice(QStringLiteral("Erro ao carregar tarefas"), error));
        });
    notifyChanged();
}

void TaskBoardState::answered(LoadState<TaskBoardData>::Ticket ticket, BoardMoveGate::Ticket gate, TaskBoardData data)
{
    // Checked before the gate, so that an overtaken answer cannot set off another load through the
    // callback handed to admits().
    if (!m_board.isCurrent(ticket))
        return;
    // An answer the gate does not admit is dropped without loadFinished; load() is handed over for
    // the gate to ask again.
    if (!m_gate.admits(gate, [this] { load(); }))
        return;
    // Keeps the pipe the service answered for, so a load begun without a choice asks for that pipe
    // by id next time. It has to be read before `data` is moved from.
    m_selectedPipeId = data.pipeId;
    m_board.succeed(ticket, std::move(data));
    notifyChanged();
    emit loadFinished(QString());
}

void TaskBoardState::setSelectedPipeId(std::optional<QString> pipeId) { m_selectedPipeId = std::move(pipeId); }

std::optional<QJsonObject> TaskBoardState::currentPipe() const
{
    if (!m_selectedPipeId)
        return std::nullopt;
    return taskPipeById(pipes(), m_selectedPipeId);
}

bool TaskBoardState::isThematicPipe() const
{
    const std::optional<QJsonObject> pipe = currentPipe();
    return pipe && !isMemberPipe(*pipe);
}

std::optional<QString> TaskBoardState::currentUserId() const
{
    const std::optional<QJsonObject>& user = readProvider(authProvider).user();
    if (!user)
        return std::nullopt;
    return jsonIdAsString(user->value(u"id"));
}

void TaskBoardState::setFilters(TaskFilters filters)
{
    if (filters == m_filters)
        return;
    m_filters = std::move(filters);
    notifyChanged();
}

TaskColumnSort TaskBoardState::sortOf(const QString& columnId) const
{
    // A column without an entry is manual. No load clears the entries, so a column's sort survives
    // reloads and a change of pipe.
    return m_sorts.value(columnId, TaskColumnSort::manual);
}

void TaskBoardState::setSort(const QString& columnId, TaskColumnSort sort)
{
    m_sorts.insert(columnId, sort);
    notifyChanged();
}

void TaskBoardState::setEditing(bool editing)
{
    if (editing == m_editing)
        return;
    m_editing = editing;
    notifyChanged();
}

QList<BoardColumnData> TaskBoardState::shownColumns() const
{
    const std::optional<QString> me = currentUserId();
    const ClinicClock& clock = readProvider(clinicClockProvider);
    QList<BoardColumnData> shown;
    for (const QJsonObject& column : columns()) {
        const QString id = taskRecordId(column);
        const JsonList stored = readList(column, u"tasks");
        // The ids come from the list before filtering and sorting: with stored cards A, B, C and a
        // filter that passes only C, the column shows C but still carries the order A, B, C.
        shown.append(
            { column, sortTasks(sortOf(id), filterTasks(stored, m_filters, me), clock), boardCardIdsOf(stored) });
    }
    return shown;
}

int TaskBoardState::totalCount() const { return totalTaskCount(columns()); }

int TaskBoardState::filteredCount() const { return filteredTaskCount(columns(), m_filters, currentUserId()); }

void TaskBoardState::moveTask(const QJsonObject& task, const QString& columnId, int position)
{
    TaskBoardData* board = m_board.edit();
    const QString id = taskRecordId(task);
    // Without a loaded board, or when moveBoardCard() reports no move, nothing is sent and the
    // gate is not told.
    if (!board || !moveBoardCard(board->columns, id, columnId, position))
        return;
    // Pairs with the one moveFinished() in moveAnswered(), which both the success and the error
    // callback reach.
    m_gate.moveStarted();
    notifyChanged();
    const RequestOwnerGuard owner(this);
    whileAlive(
        this, readProvider(taskApiProvider).moveTask(id, columnId, position), [this](QJsonObject) { moveAnswered({}); },
        [this](std::exception_ptr error) { moveAnswered(error); });
}

void TaskBoardState::moveAnswered(std::exception_ptr error)
{
    // The move is closed before load() runs, so the gate ticket of the reload is taken after this
    // move has ended.
    const bool reloadDue = m_gate.moveFinished();
    if (error)
        emit moveFailed(errorNotice(QStringLiteral("Erro ao mover tarefa"), error));
    // A refusal reloads to show where the service keeps the card.
    if (error || reloadDue)
        load();
}

} // namespace oravela

#include "moc_task_board_state.cpp"
