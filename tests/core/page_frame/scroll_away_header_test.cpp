#include "core/widgets/page/page_header.h"
#include "core/widgets/page/scroll_away_header.h"

#include "page_frame_fixture.h"
#include "wait_for.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace oravela::tests {
namespace {

TEST_F(PageFrameTest, HeaderScrollsAwayOnCompactWindowsOnly)
{
    auto* list = new QScrollArea;
    auto* rows = new QLabel(QStringLiteral("Agenda"));
    rows->setMinimumHeight(3000);
    list->setWidget(rows);
    list->setWidgetResizable(true);
    auto* frame = show(new ScrollAwayHeader(new PageHeader(QStringLiteral("Agenda")), list), 420, 600);
    QScrollBar* bar = list->verticalScrollBar();

    bar->setValue(200);
    EXPECT_TRUE(frame->isHidden());
    EXPECT_TRUE(waitUntil([&] { return frame->headerFactor() == 0.0; }));
    bar->setValue(150);
    EXPECT_FALSE(frame->isHidden());

    bar->setValue(300);
    ASSERT_TRUE(frame->isHidden());
    frame->setResetKey(QStringLiteral("semana"));
    EXPECT_FALSE(frame->isHidden());

    resize(1000, 600);
    bar->setValue(800);
    EXPECT_FALSE(frame->isHidden());
    EXPECT_TRUE(waitUntil([&] { return frame->headerFactor() == 1.0; }));
}

// A page pads the frame on its sides: the header keeps within the padding, its last action in sight.
TEST_F(PageFrameTest, APaddedFrameKeepsTheHeadersActionsInsideItsMargins)
{
    auto* header = new PageHeader(QStringLiteral("Agenda"));
    auto* last = new QLabel(QStringLiteral("Atualizar"));
    header->setActions({ new QLabel(QStringLiteral("Novo")), last });
    auto* frame = new ScrollAwayHeader(header, new QScrollArea);
    frame->setContentsMargins(24, 0, 24, 0);
    show(frame, 1280, 700);
    for (const int width : { 1280, 560 }) {
        SCOPED_TRACE(width);
        resize(width, 700);
        EXPECT_TRUE(waitUntil([&] { return header->width() == width - 48; })) << header->width();
        const int lastEnd = last->mapTo(frame, QPoint(last->width(), 0)).x();
        EXPECT_LE(lastEnd, width - 24);
        EXPECT_GT(last->width(), 0);
    }
}

TEST_F(PageFrameTest, AReaderAtTheEndKeepsTheHeaderAwayWhileTheBodyGrowsIntoItsRoom)
{
    auto* list = new QScrollArea;
    auto* rows = new QLabel(QStringLiteral("Agenda"));
    list->setWidget(rows);
    list->setWidgetResizable(true);
    auto* header = new PageHeader(QStringLiteral("Agenda"));
    auto* frame = show(new ScrollAwayHeader(header, list), 420, 600);
    // Longer than the body by a little more than the header's room: once the header is away, the end of
    // the list comes closer by all of that room.
    ASSERT_GT(header->height(), 8);
    rows->setMinimumHeight(list->viewport()->height() + header->height() + 40);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));

    bar->setValue(bar->maximum());
    EXPECT_TRUE(waitUntil([&] { return frame->headerFactor() == 0.0; }));
    EXPECT_TRUE(frame->isHidden()) << "the body taking the header's room pulled the reader back";
    bar->setValue(bar->minimum());
    EXPECT_FALSE(frame->isHidden());
}

// A wide window too short for a tall header and the body beside it: the header gives way as the body scrolls, even
// when the body then fits, and an upward turn of the wheel at the top brings it back.
TEST_F(PageFrameTest, ATallHeaderGivesWayOnAShortWideWindowAndTheWheelBringsItBack)
{
    auto* header = new QLabel(QStringLiteral("Cabeçalho"));
    header->setMinimumHeight(400);
    auto* list = new QScrollArea;
    auto* rows = new QLabel(QStringLiteral("Procedimentos"));
    rows->setMinimumHeight(300);
    list->setWidget(rows);
    list->setWidgetResizable(true);
    auto* frame = show(new ScrollAwayHeader(header, list), 1000, 600);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));

    bar->setValue(bar->maximum());
    ASSERT_TRUE(waitUntil([&] { return frame->headerFactor() == 0.0; }));
    settle();
    EXPECT_EQ(bar->maximum(), 0) << "the body fits once the header is away";
    EXPECT_TRUE(frame->isHidden()) << "fitting is not scrolling back up";

    QWheelEvent up(QPointF(10, 10), list->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &up);
    EXPECT_FALSE(frame->isHidden());

    // A header that leaves the body more than half of the window stays.
    header->setMinimumHeight(120);
    rows->setMinimumHeight(3000);
    resize(1000, 600);
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > 0; }));
    bar->setValue(200);
    EXPECT_FALSE(frame->isHidden());
}

TEST_F(PageFrameTest, AWindowTooShortForHeaderAndBodyHidesTheHeadersTopInsteadOfOverlapping)
{
    auto* header = new QLabel(QStringLiteral("Cabeçalho"));
    header->setMinimumHeight(300);
    auto* body = new QLabel(QStringLiteral("Conteúdo"));
    body->setMinimumHeight(250);
    auto* frame = show(new ScrollAwayHeader(header, body), 420, 500);
    QWidget* clip = header->parentWidget();
    ASSERT_TRUE(waitUntil([&] { return clip->height() == frame->height() - 250; }));
    EXPECT_GE(body->y(), clip->geometry().bottom() + 1) << "the body starts under the header";
    EXPECT_EQ(header->geometry().bottom(), clip->height() - 1) << "the header keeps its bottom in view";

    resize(420, 700);
    EXPECT_TRUE(waitUntil([&] { return clip->height() == 300 && header->y() == 0; }));
    EXPECT_GE(body->y(), 300);
}

} // namespace
} // namespace oravela::tests
