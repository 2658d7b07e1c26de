// A task's origin opened from the board: the board's origin action and the edit form's button go to the
// stored page, the capture's marks are drawn over the window scaled to its size until a click or Escape, and
// a route that is not a page of the program is not followed.

#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/board/board_card_list.h"
#include "core/widgets/board/board_card_model.h"
#include "core/widgets/board/board_view.h"
#include "features/tasks/models/annotation_stroke.h"
#include "features/tasks/origin_highlight.h"
#include "features/tasks/origin_highlight_overlay.h"
#include "features/tasks/screens/tasks_screen.h"
#include "features/tasks/widgets/task_card_painter.h"
#include "features/tasks/widgets/task_dialogs.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

class OriginHighlightTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        // The window is the parent and so owns the overlay. It exists before any test opens an
        // origin, ready to react to the first one.
        m_overlay = new OriginHighlightOverlay(&window());
        // Each test starts from this route, and the refusal test relies on it to tell that nothing
        // moved.
        router().go(QStringLiteral("/tarefas"));
    }

    void TearDown() override
    {
        // Open dialogs are closed while the window and the providers they use are still in place,
        // and only then does the base class tear down.
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Static, so that the waiting lambdas can call it without capturing the fixture.
    static AppRouter& router() { return readProvider(appRouterProvider); }
    static OriginHighlight& holder() { return readProvider(originHighlightProvider); }

    void openBoard()
    {
        m_screen = show(new TasksScreen(std::nullopt));
        // An ASSERT in a helper leaves only the helper, not the test that called it.
        ASSERT_TRUE(waitUntil([&] { return list("k2") != nullptr; }));
        // The screen was shown after the overlay was made, and Qt stacks newer siblings on top.
        // Raised, the overlay lies above the board and can take the click that puts the marks
        // away.
        m_overlay->raise();
    }

    BoardCardList* list(const QString& columnId) const
    {
        BoardCardList* found = m_screen->board()->cardList(columnId);
        // A column that exists but is not yet visible counts as absent, which makes this method
        // usable as a waiting condition.
        return found && found->isVisible() ? found : nullptr;
    }

    // Clicks the part of a card, found by asking its painter where that part is drawn.
    void clickPart(const QString& columnId, const QString& cardId, const QString& part)
    {
        BoardCardList* cards = list(columnId);
        const int row = cards->cardModel()->rowOf(cardId);
        // Scrolling and settling come before the rectangle is read, because both can move the card
        // in the viewport.
        cards->scrollTo(cards->model()->index(row, 0));
        settleLayouts();
        const QRect rect = cards->cardRectAt(row);
        const QJsonObject card = cards->cardModel()->cards().at(row);
        for (int y = 2; y < rect.height(); y += 2) {
            for (int x = 2; x < rect.width(); x += 2) {
                // The painter works in the card's own coordinates and the click in the viewport's,
                // so the card's corner is added back. With a card at (8, 40), a hit at (10, 20) is
                // clicked at (18, 60). The scan steps by 2 pixels and stops at the first match.
                if (cards->painter()->partAt(card, rect.size(), { x, y }, cards->font()) == part) {
                    QTest::mouseClick(cards->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(x, y));
                    return;
                }
            }
        }
        // This records a failure but does not stop the test, so the steps after it still run.
        ADD_FAILURE() << "no part " << part.toStdString() << " on " << cardId.toStdString();
    }

    QJsonObject cardOf(const QString& columnId, const QString& cardId) const
    {
        BoardCardList* cards = list(columnId);
        // Expects an open board that holds the card; neither the column nor the row is checked
        // here.
        return cards->cardModel()->cards().at(cards->cardModel()->rowOf(cardId));
    }

    void setOrigin(const QString& taskId, const QJsonObject& origin)
    {
        devService().store().update(QStringLiteral("tasks"), taskId, QJsonObject { { "origin", origin } });
    }

    OriginHighlightOverlay* m_overlay = nullptr;
    TasksScreen* m_screen = nullptr;
};

} // namespace

TEST(OriginMarks, ScaleEachAxisAndKeepWidthsAndTexts)
{
    const QJsonObject origin { { "route", "/agenda" }, { "canvas", QJsonObject { { "w", 1000 }, { "h", 562.5 } } },
        { "strokes",
            QJsonArray {
                Stroke { AnnoTool::rect, 0xFF000000, 4.0, { { 100, 50 }, { 200, 100 } }, std::nullopt }.toJson(),
                Stroke { AnnoTool::text, 0xFFFFFFFF, 4.0, { { 10, 20 } }, QStringLiteral("Aqui") }.toJson() } } };
    const OriginMarks marks = originMarks(origin);
    ASSERT_TRUE(marks.drawable());
    // Both axes grow by 1.5, as 1000 becomes 1500 and 562.5 becomes 843.75, so (100, 50) lands on
    // (150, 75). The line width stays 4.
    const QList<Stroke> scaled = scaledStrokes(marks.strokes, marks.canvas, QSizeF(1500, 843.75));
    EXPECT_EQ(scaled.at(0).points, (QList<QPointF> { { 150, 75 }, { 300, 150 } }));
    EXPECT_EQ(scaled.at(0).width, 4.0);
    EXPECT_EQ(scaled.at(1).points, (QList<QPointF> { { 15, 30 } }));
    EXPECT_EQ(scaled.at(1).text, "Aqui");
    // Stretched windows stretch the marks.
    EXPECT_EQ(scaledStrokes(marks.strokes, marks.canvas, QSizeF(2000, 562.5)).at(0).points.last(), QPointF(400, 100));

    struct Case
    {
        const char* name;
        QJsonObject origin;
    };
    // This mark is known to be readable, so the rows with a bad canvas can fail on nothing but the
    // canvas.
    const QJsonArray oneMark { marks.strokes.first().toJson() };
    // A drawing needs both a usable canvas, with numeric sides above zero, and at least one
    // readable mark. The last row has a good canvas but loses both of its entries.
    const Case hidden[] = {
        { "no capture", QJsonObject { { "route", "/agenda" }, { "label", "Agenda" } } },
        { "zero width", QJsonObject { { "canvas", QJsonObject { { "w", 0 }, { "h", 10 } } }, { "strokes", oneMark } } },
        { "canvas as text",
            QJsonObject { { "canvas", QJsonObject { { "w", "10" }, { "h", 10 } } }, { "strokes", oneMark } } },
        { "unreadable marks",
            QJsonObject { { "canvas", QJsonObject { { "w", 10 }, { "h", 10 } } },
                { "strokes", QJsonArray { QJsonObject { { "tool", "circle" } }, 7 } } } },
    };
    for (const Case& c : hidden)
        EXPECT_FALSE(originMarks(c.origin).drawable()) << c.name;
}

TEST_F(OriginHighlightTest, TheBoardsOriginActionDrawsTheMarksUntilAClick)
{
    openBoard();
    const TaskCardPainter painter;
    // A stored origin without a label gets the general wording; one with a label shows that label.
    EXPECT_EQ(painter.toolTipOf(cardOf("k2", "t5"), taskCardPart::origin), "Abrir origem");
    EXPECT_EQ(painter.toolTipOf(cardOf("k2", "t6"), taskCardPart::origin), "Prontuário de Maria Aparecida da Silva");
    EXPECT_FALSE(m_overlay->isVisible());

    clickPart("k2", "t5", taskCardPart::origin);
    ASSERT_TRUE(waitUntil([] { return router().current().state.uri() == "/agenda"; }));
    ASSERT_TRUE(waitUntil([&] { return m_overlay->isVisible(); }));
    EXPECT_EQ(m_overlay->geometry(), window().rect());
    // The stored rectangle's left side (x 300 of a 1340-wide canvas) lands scaled on the window.
    const QImage shot = window().grab().toImage();
    // On a 1366 × 768 window the sample point is x = 300 × 1366 / 1340, about 306, and y = 190 ×
    // 768 / 700, about 208.
    const QColor onMark
        = shot.pixelColor(qRound(300 * window().width() / 1340.0), qRound(190 * window().height() / 700.0));
    // The limits are loose, asking for clearly red and not for an exact colour, so smoothing at
    // the line's edge does not matter.
    EXPECT_GT(onMark.red(), 150);
    EXPECT_LT(onMark.green(), 100);
    grabToPng(&window(), "origin_highlight");
    QTest::mouseClick(m_overlay, Qt::LeftButton, {}, { 683, 20 });
    ASSERT_TRUE(waitUntil([&] { return !m_overlay->isVisible(); }));
    // Hiding the layer also empties the holder, so the same origin can be opened afresh in the
    // second half of the test.
    EXPECT_FALSE(holder().origin().has_value());

    // From the keyboard: Escape in a field of the page, which leaves it alone, puts the marks away.
    router().go(QStringLiteral("/tarefas"));
    clickPart("k2", "t5", taskCardPart::origin);
    ASSERT_TRUE(waitUntil([&] { return m_overlay->isVisible(); }));
    auto* field = m_screen->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus();
    // The key goes to a field of the page and not to the overlay, so this passes only if the
    // overlay also notices Escape pressed elsewhere in the window.
    QTest::keyClick(field, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !m_overlay->isVisible(); }));
    EXPECT_FALSE(holder().origin().has_value());
}

TEST_F(OriginHighlightTest, OnlyAPageOfTheProgramIsFollowed)
{
    struct Case
    {
        const char* name;
        QString route;
    };
    const Case refused[] = { { "outside address", "https://x" }, { "another host", "//evil.example/agenda" },
        { "a file", "file:///etc/passwd" } };
    for (const Case& c : refused) {
        // Canvas and mark are both good, so the route is the one reason left for refusing. A
        // refusal must leave the route, the holder and the overlay untouched.
        QJsonObject origin { { "route", c.route }, { "canvas", QJsonObject { { "w", 10 }, { "h", 10 } } },
            { "strokes",
                QJsonArray { Stroke { AnnoTool::pen, 0xFF000000, 4.0, { { 1, 1 }, { 2, 2 } }, {} }.toJson() } } };
        EXPECT_FALSE(openTaskOrigin(origin)) << c.name;
        EXPECT_EQ(router().current().state.uri(), "/tarefas") << c.name;
        EXPECT_FALSE(holder().origin().has_value()) << c.name;
        EXPECT_FALSE(m_overlay->isVisible()) << c.name;
    }
    // A route that is not a string is refused too.
    EXPECT_FALSE(openTaskOrigin(QJsonObject { { "route", 42 } }));
    // The origin is replaced in the store before the board opens, so the card is loaded with the
    // bad route already in it.
    setOrigin(QStringLiteral("t5"), QJsonObject { { "route", "https://x" } });
    openBoard();
    clickPart("k2", "t5", taskCardPart::origin);
    // Nothing is expected to happen, so there is no condition to wait for. Settling gives a wrong
    // navigation the chance to show itself.
    settleLayouts();
    EXPECT_EQ(router().current().state.uri(), "/tarefas");
}

TEST_F(OriginHighlightTest, TheEditFormGoesToALabelledOriginWithoutALayer)
{
    openBoard();
    // An empty part name looks for a spot where the painter reports no part, the plain body of the
    // card, and clicking there opens the edit form.
    clickPart("k2", "t6", QString());
    TaskEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<TaskEditDialog>()) != nullptr; }));
    ASSERT_TRUE(click(dialog, "Prontuário de Maria Aparecida da Silva"));
    ASSERT_TRUE(waitUntil([] { return router().current().state.uri() == "/pacientes/1/prontuario"; }));
    // The holder takes the origin even when there is nothing to draw. Whether the layer shows
    // depends on the marks alone.
    EXPECT_EQ(holder().origin()->value(u"label"), "Prontuário de Maria Aparecida da Silva");
    settleLayouts();
    EXPECT_FALSE(m_overlay->isVisible()) << "no marks, no layer";
}
