#include "core/utils/after_next_frame.h"

#include "wait_for.h"

#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::waitUntil;

namespace {

class PaintLog : public QWidget
{
public:
    explicit PaintLog(QStringList& log)
        : m_log(log)
    {
        resize(120, 80);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        m_log.append(QStringLiteral("paint"));
    }

private:
    QStringList& m_log;
};

} // namespace

// The task is asked for before the widget is marked for repainting, as a page does while it is being
// built: it still runs after that frame, and after the ordinary events already waiting.
TEST(AfterNextFrame, RunsAfterTheFrameBeingPrepared)
{
    QStringList log;
    PaintLog widget(log);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("paint")); }));
    log.clear();

    afterNextFrame(&widget, [&log] { log.append(QStringLiteral("task")); });
    QTimer::singleShot(0, &widget, [&log] { log.append(QStringLiteral("queued")); });
    widget.update();

    ASSERT_TRUE(waitUntil([&] { return log.contains(QStringLiteral("task")); }));
    EXPECT_EQ(log, (QStringList { QStringLiteral("queued"), QStringLiteral("paint"), QStringLiteral("task") }));
}

TEST(AfterNextFrame, NothingRunsOnceTheContextIsGone)
{
    auto context = std::make_unique<QObject>();
    bool ran = false;
    afterNextFrame(context.get(), [&ran] { ran = true; });
    context.reset();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}
