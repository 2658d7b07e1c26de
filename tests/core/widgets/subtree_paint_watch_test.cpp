// The first-frame watch of the benches and tests: a page whose opaque children cover it gets no paint of
// its own, yet its frame is drawn, and a new frame asked of it is drawn too.

#include "subtree_paint_watch.h"
#include "wait_for.h"

#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace oravela::tests;

namespace {

// A page filled edge to edge by a child that paints its own background, as a table's viewport does.
struct CoveredPage
{
    QWidget window;
    QWidget* page = new QWidget(&window);
    QWidget* cover = new QWidget(page);

    explicit CoveredPage(bool opaque)
    {
        window.resize(400, 300);
        auto* windowLayout = new QVBoxLayout(&window);
        windowLayout->setContentsMargins(0, 0, 0, 0);
        windowLayout->addWidget(page);
        auto* pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        pageLayout->addWidget(cover);
        cover->setAutoFillBackground(opaque);
    }
};

} // namespace

TEST(SubtreePaintWatch, SeesTheFirstFrameAndAskedFramesOfACoveredPage)
{
    for (const bool opaque : { true, false }) {
        CoveredPage shown(opaque);
        const SubtreePaintWatch first(shown.page);
        shown.window.show();
        EXPECT_TRUE(waitUntil([&first] { return first.painted(); })) << "opaque cover: " << opaque;

        const SubtreePaintWatch again(shown.page);
        requestSubtreePaint(shown.page);
        EXPECT_TRUE(waitUntil([&again] { return again.painted(); })) << "opaque cover: " << opaque;
    }
}

TEST(SubtreePaintWatch, IgnoresPaintsOutsideThePage)
{
    CoveredPage shown(true);
    auto* beside = new QWidget(&shown.window);
    shown.window.layout()->addWidget(beside);
    shown.window.show();
    ASSERT_TRUE(waitUntil([&shown] { return shown.window.isVisible(); }));
    QApplication::processEvents();
    const SubtreePaintWatch watch(shown.page);
    beside->repaint();
    EXPECT_FALSE(watch.painted());
    requestSubtreePaint(shown.page);
    EXPECT_TRUE(waitUntil([&watch] { return watch.painted(); }));
}
