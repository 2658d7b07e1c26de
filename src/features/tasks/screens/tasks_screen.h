#pragma once

#include "core/utils/board_order.h"
#include "features/tasks/widgets/task_page_context.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QStackedWidget;

namespace oravela {

class AppChipSelect;
class AppChipShell;
class AppSettingsButton;
class BoardView;
class FilterBar;
class PageHeader;
class PageScaffold;
class TaskBoardState;
class TaskCardPainter;
struct TaskCardPlace;
class TaskPipeChipRow;

// "/tarefas": one board at a time, chosen in the pipe chips, as a strip of columns of task cards. Filters
// (search, "Minhas tarefas", priority, assignee) and each column's sort change what is shown, never the
// stored order; cards move by dragging and by their arrows, shown at once and reloaded only when the
// service refuses. Edit-board mode trades each column's sort and add buttons for its tools. The dialogs
// on tasks, columns and pipes, the archive and the team summary open from here. With `initialTaskId` (the
// address's "task"), that task opens once the first board is shown, when it is on it.
class TasksScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TasksScreen(std::optional<QString> initialTaskId = std::nullopt, QWidget* parent = nullptr);
    ~TasksScreen() override;

    TaskBoardState& state() const { return *m_state; }
    BoardView* board() const { return m_board; }
    TaskPipeChipRow* chipRow() const { return m_chips; }
    FilterBar* filterBar() const { return m_filters; }
    PageScaffold* scaffold() const { return m_scaffold; }
    TaskPageContext context();

    // What the card's parts do (the board reports clicks on them).
    void activateCard(const QJsonObject& card, const QString& columnId, const QString& part);
    // The arrows: to the top of the previous or next column.
    void moveToNeighbour(const QJsonObject& card, const QString& columnId, int step);

Q_SIGNALS:
    void navigationRequested(const QString& path);

private:
    void build();
    QWidget* buildHeader();
    QWidget* buildFilters();
    QWidget* buildBody();
    void redraw();
    void showEmptyState();
    void redrawHeader();
    void redrawFilters();
    void redrawBody();
    void loaded(const QString& failure);
    void openInitialTask();
    static QHash<QString, TaskCardPlace> cardPlaces(const QList<BoardColumnData>& columns);
    QWidget* columnHeader(const BoardColumnData& column, int index);
    QWidget* sortButton(const QString& columnId);
    QWidget* addColumnTile();
    void openPipeMenu(QWidget* anchor);
    void setOnlyMine(bool onlyMine);
    void run(QCoro::Task<> flow);
    // A flow that opens a dialog on one thing: clicked again before the dialog shows (its lists still
    // loading), it is not started twice. A flow that never says it is ready (a removal: its question, then
    // its write) holds its key until it ends.
    void runOnce(const QString& key, const std::function<QCoro::Task<>(TaskPageContext)>& flow);
    // A pipe's rename, archive or deletion: chosen again while the first is asked or on its way, it
    // starts nothing (a second archive or deletion would be refused and told as a failure).
    using PipeFlow = std::function<QCoro::Task<>(TaskPageContext, QJsonObject)>;
    void runOnPipe(const QJsonObject& pipe, const PipeFlow& flow);
    std::optional<QString> pipeOwnerId() const;

    TaskBoardState* m_state;
    std::shared_ptr<TaskCardPainter> m_painter;
    std::optional<QString> m_initialTaskId;
    bool m_initialTaskTried = false;
    bool m_emptyShown = false;
    PageScaffold* m_scaffold = nullptr;
    PageHeader* m_header = nullptr;
    AppSettingsButton* m_editButton = nullptr;
    FilterBar* m_filters = nullptr;
    AppChipShell* m_onlyMineOn = nullptr;
    AppChipShell* m_onlyMineOff = nullptr;
    AppChipSelect* m_priority = nullptr;
    AppChipSelect* m_assignee = nullptr;
    TaskPipeChipRow* m_chips = nullptr;
    QWidget* m_banner = nullptr;
    QStackedWidget* m_stack = nullptr;
    BoardView* m_board = nullptr;
    QPointer<QWidget> m_emptyPanel;
    QString m_shownSubtitle;
    QSet<QString> m_runningFlows;
};

} // namespace oravela
