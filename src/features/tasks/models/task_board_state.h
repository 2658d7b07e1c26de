#pragma once

#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "core/utils/board_move_gate.h"
#include "core/utils/board_order.h"
#include "features/tasks/models/task_board_data.h"
#include "features/tasks/models/task_filters.h"
#include "features/tasks/models/task_sorts.h"

#include <QHash>

#include <exception>

namespace oravela {

// What the task page knows, without widgets: the board it shows (one load for the board of the chosen
// pipe and the members), the pipe chosen, the filters, each column's sort and edit-board mode, and the
// cards moved on screen while the service is told. Reloads replace the board; a late answer of an older
// load (another pipe, or a board from before a card moved) never replaces a newer one.
class TaskBoardState : public Notifier
{
    Q_OBJECT

public:
    enum class View { loading, error, empty, board };

    explicit TaskBoardState(QObject* parent = nullptr);

    void load();
    const LoadState<TaskBoardData>& board() const { return m_board; }
    // The data of the board shown; null before the first answer.
    const TaskBoardData* data() const;
    View view() const;
    const JsonList& columns() const;
    const JsonList& pipes() const;
    const JsonList& members() const;

    const std::optional<QString>& selectedPipeId() const { return m_selectedPipeId; }
    // Chooses the pipe the next load asks for.
    void setSelectedPipeId(std::optional<QString> pipeId);
    std::optional<QJsonObject> currentPipe() const;
    bool isThematicPipe() const;
    // The signed-in user's id as text.
    std::optional<QString> currentUserId() const;

    const TaskFilters& filters() const { return m_filters; }
    void setFilters(TaskFilters filters);
    TaskColumnSort sortOf(const QString& columnId) const;
    void setSort(const QString& columnId, TaskColumnSort sort);
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing);

    // The columns as shown (each one's cards filtered, then sorted) with their stored order.
    QList<BoardColumnData> shownColumns() const;
    int totalCount() const;
    int filteredCount() const;

    // Moves a card at once and tells the service; a refusal reloads the board (moveFailed tells why).
    void moveTask(const QJsonObject& task, const QString& columnId, int position);

Q_SIGNALS:
    // A load ended (the first one too): `failure` is empty on success, else "Erro ao carregar tarefas: " and
    // the reason.
    void loadFinished(const QString& failure);
    void moveFailed(const QString& notice);

private:
    void answered(LoadState<TaskBoardData>::Ticket ticket, BoardMoveGate::Ticket gate, TaskBoardData data);
    void moveAnswered(std::exception_ptr error);

    LoadState<TaskBoardData> m_board;
    BoardMoveGate m_gate;
    std::optional<QString> m_selectedPipeId;
    TaskFilters m_filters;
    QHash<QString, TaskColumnSort> m_sorts;
    bool m_editing = false;
};

} // namespace oravela
