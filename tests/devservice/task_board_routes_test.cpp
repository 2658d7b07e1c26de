// The development service's task board through the program's own calls: a pipe that is gone.

#include "core/api/task/task_api.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>
#include <optional>

using namespace oravela;
using namespace oravela::tests;

namespace {

class TaskBoardRoutesTest : public DemoClinicTest
{
};

} // namespace

// The board of a pipe deleted (or archived) meanwhile is the user's own board, named in `pipe_id`, as when no
// pipe is asked for.
TEST_F(TaskBoardRoutesTest, APipeThatIsGoneFallsBackToTheUsersOwnBoard)
{
    session();
    waitForTask(api().tasks().deleteTaskPipe(QStringLiteral("tp-marketing")));
    for (const QString& asked : { QStringLiteral("tp-marketing"), QStringLiteral("tp-reforma"), QString() }) {
        SCOPED_TRACE(asked.toStdString());
        const std::optional<QString> pipeId = asked.isEmpty() ? std::nullopt : std::optional(asked);
        const QJsonObject board = waitForTask(api().tasks().getTaskBoard(pipeId));
        EXPECT_EQ(board.value(u"pipe_id").toString(), u"tp-ana");
        EXPECT_FALSE(board.value(u"columns").toArray().isEmpty());
    }
}
