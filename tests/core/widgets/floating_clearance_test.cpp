// The kit's rule for where floating things sit: the place asked for when it covers no control, else the
// nearest place along the allowed slides, none when they all run out of room; which widgets count as
// controls; and a surface whose controls move telling it.

#include "core/widgets/foundation/floating_clearance.h"

#include "wait_for.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace oravela;
using oravela::tests::waitUntil;

namespace {

std::optional<QRect> cleared(QRect wanted, QList<QRect> obstacles, QList<FloatingSlide> slides)
{
    return clearOfObstacles(
        { .wanted = wanted, .bounds = QRect(0, 0, 1000, 700), .slides = std::move(slides), .gap = 8 }, obstacles);
}

} // namespace

TEST(FloatingClearance, KeepsItsPlaceOrSlidesToTheNearestFreeOne)
{
    const QRect disc(930, 630, 40, 40);
    const QRect send(940, 640, 40, 40);
    const QRect composer(300, 620, 630, 60);
    struct Case
    {
        const char* name;
        QList<QRect> obstacles;
        QList<FloatingSlide> slides;
        std::optional<QRect> expected;
    } cases[] = {
        { "nothing under it", { QRect(0, 0, 100, 100) }, { FloatingSlide::up }, disc },
        { "over the send button, up", { send }, { FloatingSlide::up }, disc.translated(0, 640 - 8 - 670) },
        // Up past the send button, then past a button above it.
        { "two in a column", { send, QRect(935, 560, 30, 30) }, { FloatingSlide::up },
            disc.translated(0, 560 - 8 - 670) },
        { "a gap counts as covered", { QRect(930, 676, 40, 10) }, { FloatingSlide::up },
            disc.translated(0, 676 - 8 - 670) },
        { "the nearer slide wins", { send, composer }, { FloatingSlide::left, FloatingSlide::up },
            disc.translated(0, 620 - 8 - 670) },
        { "no room left", { QRect(900, 0, 100, 700) }, { FloatingSlide::up }, std::nullopt },
        { "no slide allowed", { send }, {}, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cleared(disc, c.obstacles, c.slides), c.expected);
    }
    // Down from the top, and sideways along the bottom.
    EXPECT_EQ(
        cleared(QRect(400, 16, 200, 40), { QRect(450, 10, 80, 30) }, { FloatingSlide::down }), QRect(400, 48, 200, 40));
    EXPECT_EQ(cleared(QRect(12, 650, 200, 40), { QRect(0, 640, 240, 50) }, { FloatingSlide::right }),
        QRect(248, 650, 200, 40));
}

TEST(FloatingClearance, ControlsAreWhatTakesClicksAndTypingCutToWhatShows)
{
    QWidget surface;
    surface.resize(400, 300);
    auto* button = new QPushButton(QStringLiteral("Salvar"), &surface);
    button->setGeometry(300, 250, 80, 30);
    auto* title = new QLabel(QStringLiteral("Título"), &surface);
    title->setGeometry(10, 10, 200, 20);
    auto* notes = new QPlainTextEdit(&surface);
    notes->setGeometry(10, 40, 200, 60);
    auto* readOnly = new QPlainTextEdit(&surface);
    readOnly->setReadOnly(true);
    readOnly->setGeometry(10, 110, 200, 60);
    auto* list = new QListView(&surface);
    list->setGeometry(220, 40, 170, 160);
    auto* hidden = new QLineEdit(&surface);
    hidden->setGeometry(10, 200, 100, 30);
    hidden->hide();
    auto* painted = new QWidget(&surface);
    painted->setProperty("floatingObstacle", true);
    painted->setGeometry(120, 250, 60, 30);
    // A button scrolled half out of its area counts only for what shows.
    auto* scroll = new QScrollArea(&surface);
    scroll->setGeometry(10, 180, 100, 50);
    auto* inside = new QWidget;
    inside->resize(100, 200);
    auto* deep = new QPushButton(QStringLiteral("Fundo"), inside);
    deep->setGeometry(0, 30, 80, 60);
    scroll->setWidget(inside);
    surface.show();

    const QList<QRect> controls = controlsUnder(&surface, &surface, { button });
    EXPECT_FALSE(controls.contains(button->geometry())) << "an ignored widget";
    EXPECT_TRUE(controls.contains(notes->geometry()));
    EXPECT_TRUE(controls.contains(painted->geometry()));
    EXPECT_FALSE(controls.contains(title->geometry()));
    EXPECT_FALSE(controls.contains(readOnly->geometry()));
    EXPECT_FALSE(controls.contains(list->geometry()));
    EXPECT_FALSE(controls.contains(hidden->geometry()));
    const QRect viewport = scroll->viewport()->geometry().translated(scroll->pos());
    EXPECT_TRUE(std::any_of(controls.cbegin(), controls.cend(), [&](const QRect& rect) {
        return viewport.contains(rect) && rect.height() < 60 && rect.height() > 0;
    })) << "the scrolled button, cut to its viewport";
    // A scroll bar runs the page's height: a floating thing may sit over it, never over the page's buttons.
    const QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_FALSE(controls.contains(QRect(bar->mapTo(&surface, QPoint()), bar->size())));

    // Only what meets the strip asked about.
    const QList<QRect> strip = controlsUnder(&surface, &surface, {}, QRect(250, 240, 150, 60));
    EXPECT_EQ(strip, QList<QRect> { button->geometry() });

    // In another widget's coordinates.
    QWidget* into = scroll;
    const QList<QRect> moved = controlsUnder(&surface, into, { button });
    EXPECT_TRUE(moved.contains(notes->geometry().translated(-scroll->pos())));
}

TEST(FloatingClearance, ASurfaceTellsWhenItsControlsMoveButNotWhenTheFloatingThingDoes)
{
    QWidget surface;
    surface.resize(400, 300);
    auto* column = new QVBoxLayout(&surface);
    auto* button = new QPushButton(QStringLiteral("Enviar"));
    column->addWidget(button);
    auto* floating = new QWidget(&surface);
    floating->setGeometry(300, 250, 40, 40);
    surface.show();
    ASSERT_TRUE(waitUntil([&] { return button->isVisible(); }));
    FloatingSurfaceWatch watch(&surface);
    watch.ignore(floating);
    int told = 0;
    QObject::connect(&watch, &FloatingSurfaceWatch::changed, [&told] { ++told; });
    floating->move(200, 200);
    floating->hide();
    // The watch tells on the loop's next turn: two turns later it has said all it would.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(told, 0);
    auto* more = new QPushButton(QStringLiteral("Anexar"));
    column->addWidget(more);
    ASSERT_TRUE(waitUntil([&told] { return told > 0; }));
    const int afterShow = told;
    EXPECT_LE(afterShow, 2) << "told once per turn of the loop, not once per event";
}
