// The loading animations while a page waits for its answer: a frame repaints the animated blocks alone,
// never the cards around them, and nothing turns once the placeholder is hidden.

#include "core/theme/app_colors.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/page/page_body.h"
#include "core/widgets/page/page_shimmer.h"

#include "page_frame_fixture.h"
#include "wait_for.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <set>

namespace oravela::tests {
namespace {

// Every widget painted while it is installed.
class PaintLog final : public QObject
{
public:
    // A filter on the application sees the events of its widgets, so nothing has to be hooked into
    // the widgets themselves. It lasts as long as the object, which lets a block in a test bound
    // what is recorded.
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(PaintLog)

    const std::multiset<const QObject*>& painted() const { return m_painted; }

protected:
    // Notes the paint and passes the event on, so that the widget is still drawn.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted.insert(watched);
        return QObject::eventFilter(watched, event);
    }

private:
    // A multiset, because the number of paints matters: a block painted twice has had a further
    // frame.
    std::multiset<const QObject*> m_painted;
};

using LoadingFramesTest = PageFrameTest;

TEST_F(LoadingFramesTest, PulseFramesRepaintTheBlocksAloneAndStopOnceTheAnswerIsShown)
{
    struct Case
    {
        const char* name;
        // A function rather than a widget, so the placeholder is made when its case runs and goes
        // to that case's own page.
        LoadingState* (*make)();
    };
    const Case cases[] = {
        { "list", [] { return LoadingState::list(3); } },
        { "cards", [] { return LoadingState::cards(4); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* body = show(new PageBody, 1000);
        body->setContent(new QWidget);
        body->setLoading(c.make());
        body->setStatus(PageStatus::loading);
        const QList<PageShimmer*> blocks = body->loadingWidget()->findChildren<PageShimmer*>();
        // With no blocks, front() would be invalid and the check that all of them were repainted
        // would hold for nothing.
        ASSERT_FALSE(blocks.isEmpty());
        settle();
        {
            // A first log, thrown away at the end of this block, waits until painting has begun.
            // The log used for the checks starts after things have settled, so the first full
            // paint of the cards is not held against the animation.
            const PaintLog first;
            ASSERT_TRUE(waitUntil([&] { return first.painted().contains(blocks.front()); }));
        }
        settle();
        QCoreApplication::processEvents();

        const PaintLog frames;
        const auto everyBlockRepainted = [&] {
            // Two paints for each block mean that the pulse keeps running and does not stop after
            // one frame.
            return std::ranges::all_of(blocks, [&](PageShimmer* block) { return frames.painted().count(block) >= 2; });
        };
        ASSERT_TRUE(waitUntil(everyBlockRepainted));
        for (const QObject* painted : frames.painted())
            EXPECT_NE(qobject_cast<const PageShimmer*>(painted), nullptr) << painted->metaObject()->className();

        // The blocks are asked after the switch, so the placeholder must still exist then; it is
        // deleted with the page.
        body->setStatus(PageStatus::data);
        for (PageShimmer* block : blocks)
            EXPECT_FALSE(block->isPulsing());
        delete body;
    }
}

// Drawn over its card: the corners around a bar's rounded ends are the card's own surface.
TEST_F(LoadingFramesTest, BlocksKeepTheCardSurfaceAroundTheirShape)
{
    auto* loading = show(LoadingState::list(1, true), 800);
    auto* card = loading->findChild<AppSurfaceCard*>();
    ASSERT_NE(card, nullptr);
    const QImage image = card->grab().toImage();
    const QColor surface = appColors().surface;
    for (PageShimmer* block : loading->findChildren<PageShimmer*>()) {
        // The top left pixel of a block lies outside its rounded end, so it must show what is
        // underneath. It is mapped to the card because the image is the card's.
        const QPoint corner = block->mapTo(card, QPoint(0, 0));
        EXPECT_EQ(image.pixelColor(corner).rgb(), surface.rgb());
        const QColor middle = image.pixelColor(corner + QPoint(block->width() / 2, block->height() / 2));
        // Shows that the block was drawn at all; otherwise the corner check would pass on an empty
        // card.
        EXPECT_NE(middle.rgb(), surface.rgb());
        // The soft border colour over the surface, as strong as the pulse is now.
        const QColor border = appColors().borderSoft;
        // Mixes the two colours by the opacity and allows one step for rounding. With 250 under,
        // 230 over and an opacity of 0.5 the result is 240, so 239 to 241 will do.
        const auto near = [&](int painted, int under, int over) {
            return std::abs(painted - (under + (over - under) * block->opacity())) <= 1.0;
        };
        EXPECT_TRUE(near(middle.red(), surface.red(), border.red())
            && near(middle.green(), surface.green(), border.green())
            && near(middle.blue(), surface.blue(), border.blue()))
            << middle.name().toStdString() << " at " << block->opacity();
    }
}

TEST_F(LoadingFramesTest, SpinnerTurnsOnlyWhileShown)
{
    auto* holder = show(new QWidget, 400);
    // Qt leaves a child hidden if it is added to a parent already on screen, so the spinner must
    // not turn until show() is called.
    auto* spinner = new BusySpinner(24, Qt::black, holder);
    EXPECT_FALSE(spinner->isTurning()) << "made hidden";
    spinner->show();
    EXPECT_TRUE(spinner->isTurning());
    holder->hide();
    EXPECT_FALSE(spinner->isTurning()) << "hidden with its parent";
    // The spinner was hidden through its parent and not by its own hide(), so it comes back with
    // the parent and must start again unasked.
    holder->show();
    EXPECT_TRUE(spinner->isTurning());
    spinner->hide();
    EXPECT_FALSE(spinner->isTurning());
}

} // namespace
} // namespace oravela::tests
