// The task board with 1,000 cards in five columns of one answer: from building the page to the first painted
// frame of its columns holding every card (loads answered by a loopback service), against opening the patients
// page in the same run; and, with the page open, one frame of the board: the columns given again (a reload),
// laid out and painted.

#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_column_panel.h"
#include "core/widgets/board/board_view.h"
#include "features/tasks/models/task_board_state.h"
#include "features/tasks/screens/tasks_screen.h"

#include "bench_page_grab.h"
#include "bench_page_setup.h"

#include <QJsonArray>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

using namespace oravela;

constexpr int tasksBenchColumns = 5;
constexpr int tasksBenchCards = 1000;

QJsonObject tasksBenchBoard()
{
    static const QStringList priorities { "low", "medium", "high", "" };
    QJsonArray columns;
    for (int column = 0; column < tasksBenchColumns; ++column) {
        QJsonArray tasks;
        for (int card = 0; card < tasksBenchCards / tasksBenchColumns; ++card) {
            const int n = column * 1000 + card;
            QJsonObject task { { "id", QStringLiteral("tb%1").arg(n) },
                { "column_id", QStringLiteral("bc%1").arg(column) },
                { "title", QStringLiteral("Tarefa %1 da recepção com um título de tamanho comum").arg(n) },
                { "description",
                    card % 2 ? QStringLiteral("Ligar para o paciente e confirmar o horário.") : QString() },
                { "due_date", QStringLiteral("2026-12-%1").arg(10 + card % 15) }, { "comments_count", card % 4 },
                { "created_at", "2026-12-01T10:00:00Z" } };
            if (!priorities.at(card % 4).isEmpty())
                task.insert("priority", priorities.at(card % 4));
            if (card % 3 == 0)
                task.insert("assigned_user",
                    QJsonObject { { "id", card % 5 + 1 }, { "name", QStringLiteral("Membro %1").arg(card % 5 + 1) } });
            if (card % 5 == 0)
                task.insert(
                    "patient", QJsonObject { { "id", n }, { "full_name", QStringLiteral("Paciente %1").arg(n) } });
            if (card % 2 == 0)
                task.insert("checklist",
                    QJsonArray {
                        QJsonObject { { "text", "Um" }, { "done", true } }, QJsonObject { { "text", "Dois" } } });
            tasks.append(task);
        }
        columns.append(QJsonObject { { "id", QStringLiteral("bc%1").arg(column) },
            { "name", QStringLiteral("Coluna %1").arg(column + 1) }, { "color", "#1565C0" }, { "position", column },
            { "tasks", tasks } });
    }
    const QJsonArray pipes { QJsonObject { { "id", "bp1" }, { "name", "Clínica" }, { "is_default", false } } };
    return { { "columns", columns }, { "pipes", pipes }, { "pipe_id", "bp1" }, { "pipe_templates", QJsonArray() },
        { "archived_pipes", QJsonArray() } };
}

void tasksBenchRoutes(tests::FakeService& service)
{
    using tests::FakeAnswer;
    service.on("GET", "/v1/tasks/board", FakeAnswer::json(tasksBenchBoard()));
    service.on("GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }));
}

// The first list holding its cards, once every column holds all of its own.
QWidget* tasksBenchReadyList(QWidget* page)
{
    const QList<BoardColumnPanel*> panels = static_cast<TasksScreen*>(page)->board()->panels();
    if (panels.size() < tasksBenchColumns)
        return nullptr;
    for (BoardColumnPanel* panel : panels) {
        if (panel->cardList()->cardModel()->cards().size() < tasksBenchCards / tasksBenchColumns)
            return nullptr;
    }
    return panels.first()->cardList()->viewport();
}

// With ORAVELA_BENCH_GRAB_DIR, the board as first shown and with its first column scrolled, as PNGs there:
// a change for speed compares them before and after.
void tasksBenchGrab(QWidget& window, const BoardView& board)
{
    const QString directory = qEnvironmentVariable("ORAVELA_BENCH_GRAB_DIR");
    if (directory.isEmpty())
        return;
    const auto settle = [] {
        for (int turn = 0; turn < 20; ++turn)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    settle();
    window.grab().save(directory + QStringLiteral("/tasks_board.png"));
    QScrollBar* bar = board.panels().first()->cardList()->verticalScrollBar();
    bar->setValue(bar->value() + 2000);
    settle();
    window.grab().save(directory + QStringLiteral("/tasks_board_scrolled.png"));
    bar->setValue(0);
    settle();
}

QWidget* tasksBenchPage(QWidget* window) { return new TasksScreen(std::nullopt, window); }

void BM_TasksBoardThousandCardsFirstFrameVersusPatientsPage(benchmark::State& state)
{
    BenchPageSetup setup;
    tasksBenchRoutes(setup.service());
    benchGrabPage(QStringLiteral("tasks_page"), tasksBenchPage, tasksBenchReadyList);
    setup.compareWithPatientsPage(state, "tasks_board",
        [] { return benchPageFirstFullFrame(QSize(1366, 768), tasksBenchPage, tasksBenchReadyList); });
}

// One frame of a board already on screen, with its 1,000 cards: a reload (the page redrawn, every column's
// cards given again, laid out and the window painted), and a resize (every card measured and painted anew).
void BM_TasksBoardThousandCardsOneFrame(benchmark::State& state)
{
    BenchPageSetup setup;
    tasksBenchRoutes(setup.service());
    QWidget window;
    window.resize(1366, 768);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* screen = new TasksScreen(std::nullopt, &window);
    layout->addWidget(screen);
    window.show();
    while (!tasksBenchReadyList(screen))
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const BoardView* board = screen->board();
    const auto layOutAndPaint = [&window, board] {
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (BoardColumnPanel* panel : board->panels())
            panel->cardList()->doItemsLayout();
        window.repaint();
    };
    tasksBenchGrab(window, *board);
    qint64 reloads = 0;
    qint64 resizes = 0;
    int iteration = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // A sort chosen redraws the page as a reload does: headers, chips and every column's cards.
        screen->state().setSort(QStringLiteral("bc0"), TaskColumnSort::manual);
        layOutAndPaint();
        reloads += clock.nsecsElapsed();
        clock.restart();
        window.resize(1366 - (++iteration % 2), 768);
        layOutAndPaint();
        resizes += clock.nsecsElapsed();
    }
    state.counters["reload_frame_ms"] = double(reloads) / 1e6 / double(state.iterations());
    state.counters["resize_frame_ms"] = double(resizes) / 1e6 / double(state.iterations());
    state.counters["cards"] = tasksBenchCards;
}

} // namespace

BENCHMARK(BM_TasksBoardThousandCardsFirstFrameVersusPatientsPage)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TasksBoardThousandCardsOneFrame)->Iterations(20)->Unit(benchmark::kMillisecond);
