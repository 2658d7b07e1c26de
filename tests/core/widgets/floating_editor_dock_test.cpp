/*
 * Checks floating editors at three levels: the controller that keeps the sessions, the function
 * that works out a window's rectangle, and the dock widget that shows one expanded window and a
 * pill for each minimized editor. The widget tests act mainly through the controller the shown
 * dock follows, then look at windows, pills and title bars. The later tests put buttons, cards,
 * lists and tables under the pills and check that they slide away or that the list gains room to
 * scroll. Layouts, animations and dialogs need turns of the event loop, so such results are waited
 * for, while changes due at once are checked directly.
 */
#include "core/widgets/data/data_column.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/floating_dock/floating_dock_drag_handle.h"
#include "core/widgets/floating_dock/floating_editor_dock.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/floating_dock/floating_editor_pill.h"
#include "core/widgets/floating_dock/floating_editor_window_geometry.h"
#include "core/widgets/floating_dock/floating_window_transition.h"
#include "core/widgets/floating_dock/pill_entrance_effect.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/motion_preference.h"
#include "core/widgets/foundation/scroll_foot_room.h"

#include "painted_rows_list.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFrame>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

// Stands for an editor's builder where the content does not matter. The widget is handed over
// without a parent, so it belongs to whoever asked for it.
QWidget* plainEditor(const QString&) { return new QTextEdit; }

// Keeps the order of the sessions, so a comparison with a list checks the order as well as which
// editors are minimized.
QStringList minimizedIds(const FloatingEditorDockController& dock)
{
    QStringList ids;
    for (const FloatingEditorSession& entry : dock.sessions()) {
        if (entry.minimized)
            ids << entry.id;
    }
    return ids;
}

// Tests start either from a bare dock shown in the window or from a page made by the helpers
// below, over which pillsOver() lays the dock. In the second case the page must exist and have its
// size first, because the dock takes the page's rectangle once.
class FloatingEditorDockTest : public ScreenTest
{
protected:
    FloatingEditorDockController& controller() { return readProvider(floatingEditorDockProvider); }

    // A page filling a window of `window`, with one button at `at`.
    QPushButton* buttonOnPage(QSize window, const QString& text, const QRect& at)
    {
        auto* page = show(new QWidget);
        resizeWindow(window.width(), window.height());
        auto* button = new QPushButton(text, page);
        button->setGeometry(at);
        // A child made after its parent is on screen stays hidden until it is shown itself, and a
        // hidden button is no obstacle to the pills.
        button->show();
        return button;
    }

    // A page filling a window of `window` and the surface over it that the pills keep off, as the shell's page
    // column: a sibling of the dock.
    QWidget* surfaceOnPage(QSize window)
    {
        auto* page = show(new QWidget);
        resizeWindow(window.width(), window.height());
        auto* surface = new QWidget(page);
        // No layout ties the surface to the page, so its rectangle is copied only after the window
        // has its final size.
        surface->setGeometry(page->rect());
        surface->show();
        return surface;
    }

    // Where the pills of one minimized editor settle over `page`, in its coordinates. The pills keep off the
    // controls of `surface` (the page itself unless told), which like the shell's page column holds no dock.
    QRect pillsOver(QWidget* page, const QString& title, QWidget* surface = nullptr)
    {
        // Made after the page's other children, the dock stacks above them, as something floating
        // must.
        auto* dock = new FloatingEditorDock(page);
        dock->setGeometry(page->rect());
        dock->setSurface(surface ? surface : page);
        dock->show();
        controller().open(plainEditor, title, { .minimized = true });
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns a rectangle.
        EXPECT_TRUE(waitUntil([&] { return dock->pillRow()->isVisible(); }));
        // The row's own geometry is relative to its parent; mapped to the page it can be compared
        // with the geometry of the page's children.
        return { dock->pillRow()->mapTo(page, QPoint()), dock->pillRow()->size() };
    }
};

} // namespace

// Runs on a controller of its own, with no dock or window: the rules about sessions hold without
// any widget to show them. Opening or restoring an editor minimizes the one that was expanded,
// while opening one already minimized leaves the expanded one alone.
TEST(FloatingEditorDockController, OneExpandedEditorAndOwnersOpenOnce)
{
    FloatingEditorDockController dock;
    QSignalSpy changes(&dock, &FloatingEditorDockController::changed);
    const QString first = dock.open(plainEditor, "Evolução");
    const QString second = dock.open(plainEditor, "Receita");
    EXPECT_EQ(first, "editor-0");
    EXPECT_EQ(second, "editor-1");
    EXPECT_EQ(minimizedIds(dock), QStringList { first });
    // The two swap places: "editor-0" expands and "editor-1" is minimized. The next editor opens
    // minimized, so "editor-0" stays expanded and is missing from the list.
    dock.restore(first);
    EXPECT_EQ(minimizedIds(dock), QStringList { second });
    dock.open(plainEditor, "Atestado", { .minimized = true });
    EXPECT_EQ(minimizedIds(dock), (QStringList { second, "editor-2" }));

    // Counts the editors built. Opening again for the same owner must give back the first session,
    // expanded, with its first title and without a second build, or the text being written would
    // be lost behind a new editor.
    int built = 0;
    const auto counting = [&](const QString& id) {
        ++built;
        return plainEditor(id);
    };
    const QString owner = floatingEditorOwnerKey("1|7", "note:patient-3");
    const QString noted = dock.open(counting, "Nota", { .ownerKey = owner });
    dock.minimize(noted);
    EXPECT_EQ(dock.open(counting, "Outro título", { .ownerKey = owner }), noted);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(dock.session(noted)->title, "Nota");
    EXPECT_FALSE(dock.session(noted)->minimized);

    // From here the spy counts only calls that change nothing: the title it already has, an id
    // that was never given out, and an editor minimized since the first was restored. None may
    // signal a change.
    changes.clear();
    dock.setTitle(noted, "Nota");
    dock.close("editor-99");
    dock.minimize(second);
    EXPECT_EQ(changes.size(), 0);
    dock.closeOwner(owner);
    EXPECT_EQ(dock.sessionOf(owner), nullptr);
    // The first, second and third editors are still open here; only the owner's was closed.
    dock.clear();
    EXPECT_TRUE(dock.isEmpty());
}

TEST(FloatingEditorWindowGeometry, SizesAndClamps)
{
    // Too narrow for a free window: it fills the area less a margin of 12 on each side, 1000 - 24
    // = 976 by 700 - 24 = 676, and the offset of 50, 50 is ignored.
    const auto narrow = floatingEditorWindowGeometry({ 1000, 700 }, std::nullopt, { 50, 50 });
    EXPECT_FALSE(narrow.wide);
    EXPECT_EQ(narrow.rect, QRect(12, 12, 976, 676));

    const auto wide = floatingEditorWindowGeometry({ 1400, 800 }, std::nullopt, {});
    EXPECT_TRUE(wide.wide);
    EXPECT_EQ(wide.rect.width(), 868); // 0.62 of the width
    // QRect::right() is the last pixel inside, one less than x plus width, so 1 is added to get
    // the edge.
    EXPECT_EQ(wide.rect.right() + 1, 1400 - 12);
    // The share of the width has limits: 0.62 of 1100 is 682, raised to 720, and 0.62 of 2000 is
    // 1240, cut to 980.
    EXPECT_EQ(floatingEditorWindowGeometry({ 1100, 800 }, std::nullopt, {}).rect.width(), 720);
    EXPECT_EQ(floatingEditorWindowGeometry({ 2000, 800 }, std::nullopt, {}).rect.width(), 980);

    // A saved size and offset far out of range are brought back: the width is cut to 1200 - 24 =
    // 1176 and the height raised to 320. The offset counts up and left from the bottom right
    // corner: at rest the top is 800 - 12 - 320 = 468, and the largest offset of 456 brings it to
    // 12.
    const auto saved = floatingEditorWindowGeometry({ 1200, 800 }, QSize(5000, 100), { 9000, 9000 });
    EXPECT_EQ(saved.rect.size(), QSize(1176, 320));
    EXPECT_EQ(saved.largestOffset, QPoint(0, 776 - 320));
    EXPECT_EQ(saved.rect.topLeft(), QPoint(12, 12));
    // With its top left corner already at the margin the window has no room to grow, so the
    // largest size is the one it has.
    EXPECT_EQ(saved.largestResize, QSize(1176, 320));
}

TEST_F(FloatingEditorDockTest, PillsRestoreAndClosingAlwaysAsks)
{
    auto* dock = show(new FloatingEditorDock);
    resizeWindow(1300, 800);
    const QString first = controller().open(plainEditor, "Evolução clínica");
    const QString second = controller().open(plainEditor, "Receita");
    // Minimizing hides the window but keeps it, so windowOf() still finds the first editor's.
    EXPECT_TRUE(dock->windowOf(first)->isHidden());
    EXPECT_FALSE(dock->windowOf(second)->isHidden());
    grabToPng(&window(), "floating_editor_dock");

    ASSERT_TRUE(click(dock->pillRow(), "Evolução clínica"));
    ASSERT_TRUE(waitUntil([&] { return !dock->windowOf(first)->isHidden(); }));
    EXPECT_TRUE(dock->windowOf(second)->isHidden());

    // The pill's own padding restores too; a long title is cut to 220 px and shown whole as a hint.
    controller().setTitle(second, QStringLiteral("Receita de controle especial para uso contínuo em domicílio"));
    // Only the second editor is minimized now, so the one pill found is its own.
    auto* pill = dock->pillRow()->findChild<FloatingEditorPill*>();
    ASSERT_NE(pill, nullptr);
    EXPECT_TRUE(pill->titleButton()->text().endsWith(u'…'));
    EXPECT_LE(pill->titleButton()->fontMetrics().horizontalAdvance(pill->titleButton()->text()),
        FloatingEditorPill::kTitleWidth);
    EXPECT_EQ(pill->titleButton()->toolTip(), controller().session(second)->title);
    QTest::mouseClick(pill, Qt::LeftButton, {}, QPoint(4, pill->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return !dock->windowOf(second)->isHidden(); }));
    // An "&" of the title is shown, not taken as a shortcut mark.
    controller().setTitle(second, QStringLiteral("Receita & atestado"));
    controller().minimize(second);
    // Minimizing the expanded editor expands no other, so both now have a pill.
    ASSERT_TRUE(waitUntil([&] { return dock->pillRow()->findChildren<FloatingEditorPill*>().size() == 2; }));
    const auto pills = dock->pillRow()->findChildren<FloatingEditorPill*>();
    // Button text takes a single "&" as the mark of a shortcut and draws "&&" as one, so the
    // doubled form is what shows the title as written.
    EXPECT_TRUE(std::any_of(pills.cbegin(), pills.cend(),
        [](const FloatingEditorPill* shown) { return shown->titleButton()->text() == u"Receita && atestado"; }));
    controller().restore(second);
    ASSERT_TRUE(waitUntil([&] { return !dock->windowOf(second)->isHidden(); }));
    controller().setTitle(second, QStringLiteral("Receita de controle especial para uso contínuo em domicílio"));
    // In a narrow window the title bar cuts the long title with an ellipsis.
    resizeWindow(420, 800);
    // The label decides whether its text is cut from the width it was given, so the new layout
    // must be in place before the hint is read.
    settleLayouts();
    const auto* barTitle = dock->titleBarOf(second)->findChild<ElidedLabel*>();
    ASSERT_NE(barTitle, nullptr);
    // The label keeps the whole title as its text and cuts it only when drawn; the hint being set
    // is what tells that it is cut.
    EXPECT_EQ(barTitle->text(), controller().session(second)->title);
    EXPECT_EQ(barTitle->toolTip(), controller().session(second)->title);
    resizeWindow(1300, 800);
    grabToPng(&window(), "floating_editor_dock_pill");
    controller().restore(first);
    ASSERT_TRUE(waitUntil([&] { return !dock->windowOf(first)->isHidden(); }));

    // The answer is queued before the click, since the question comes up as a result of it. Once
    // the answer is no longer pending, the question has been asked and refused, and the editor
    // must still be there.
    answers().answerNext(confirmDialogKey, false);
    auto* close = dock->windowOf(first)->findChild<QAbstractButton*>();
    // The close button is told from the title bar's others by its tooltip; the first button found
    // is only a starting value.
    for (auto* button : dock->windowOf(first)->findChildren<QAbstractButton*>()) {
        if (button->toolTip() == "Fechar")
            close = button;
    }
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_TRUE(controller().session(first));

    answers().answerNext(confirmDialogKey, true);
    // The same button can be clicked again because the refusal left its window standing. After
    // this yes the window goes, so the pointer is not used again.
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !controller().session(first); }));
    controller().clear();
}

TEST_F(FloatingEditorDockTest, ALongTitleLookingLikeMarkupIsHintedAsWritten)
{
    auto* dock = show(new FloatingEditorDock);
    // Narrow enough that the title cannot fit, as the hint is empty while it does.
    resizeWindow(420, 800);
    const QString title = QStringLiteral("<b>Receita</b> de controle especial para uso contínuo em domicílio");
    const QString id = controller().open(plainEditor, title);
    settleLayouts();
    const auto* barTitle = dock->titleBarOf(id)->findChild<ElidedLabel*>();
    ASSERT_NE(barTitle, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !barTitle->toolTip().isEmpty(); }));
    // Compared with the raw title: tags escaped or stripped on the way to the tooltip would fail
    // here.
    EXPECT_EQ(barTitle->toolTip(), title) << "the tooltip label draws it as plain text";

    controller().minimize(id);
    ASSERT_TRUE(waitUntil([&] { return dock->pillRow()->findChild<FloatingEditorPill*>() != nullptr; }));
    const auto* pill = dock->pillRow()->findChild<FloatingEditorPill*>();
    EXPECT_EQ(pill->titleButton()->toolTip(), title);
    controller().clear();
}

TEST_F(FloatingEditorDockTest, AWindowShrinksAndFadesIntoItsPillAndGrowsBack)
{
    auto* dock = show(new FloatingEditorDock);
    resizeWindow(1300, 800);
    const QString id = controller().open(plainEditor, "Evolução clínica");
    QFrame* frame = dock->windowOf(id);
    FloatingWindowTransition* transition = dock->transitionOf(id);
    ASSERT_TRUE(frame->isVisible());
    // Looks the pill up on each call, because pills come and go with minimizing and a kept pointer
    // could outlive its pill. Null means there is no pill, or one without an entrance effect.
    const auto pillEffect = [&] {
        auto* pill = dock->pillRow()->findChild<FloatingEditorPill*>();
        return pill ? qobject_cast<PillEntranceEffect*>(pill->graphicsEffect()) : nullptr;
    };

    // The live window goes at once; its picture, where it stood, shrinks towards the corner and fades.
    controller().minimize(id);
    // Checked with no turn of the loop in between: the swap from window to picture happens inside
    // minimize(), and the animation has not moved yet, so scale and opacity are still 1.
    EXPECT_TRUE(frame->isHidden());
    ASSERT_TRUE(transition->isVisible());
    EXPECT_EQ(transition->geometry(), frame->geometry());
    EXPECT_DOUBLE_EQ(transition->scale(), 1.0);
    EXPECT_DOUBLE_EQ(transition->opacity(), 1.0);
    // A widget's mask limits both what it paints and where it takes the mouse, so the picture
    // shows only if the mask covers it.
    EXPECT_TRUE(dock->mask().contains(transition->geometry().center())) << "the picture is not cut away";
    // The new pill rises from below, faded out.
    ASSERT_TRUE(pillEffect());
    EXPECT_LT(pillEffect()->progress(), 1.0);
    grabToPng(&window(), "floating_editor_minimising");
    ASSERT_TRUE(waitUntil([&] { return transition->isHidden(); }));
    EXPECT_TRUE(frame->isHidden());
    // Shrinking ends at the very scale and opacity from which growing back starts below, so the
    // two motions join without a jump.
    EXPECT_DOUBLE_EQ(transition->scale(), FloatingWindowTransition::minimisedScale);
    EXPECT_DOUBLE_EQ(transition->opacity(), 0.0);
    ASSERT_TRUE(waitUntil([&] { return pillEffect() && !pillEffect()->isRunning(); }));
    EXPECT_DOUBLE_EQ(pillEffect()->progress(), 1.0);

    // Restored, it grows back from the corner and takes input once whole.
    controller().restore(id);
    EXPECT_TRUE(transition->isVisible());
    EXPECT_DOUBLE_EQ(transition->scale(), FloatingWindowTransition::minimisedScale);
    EXPECT_DOUBLE_EQ(transition->opacity(), 0.0);
    ASSERT_TRUE(waitUntil([&] { return frame->isVisible(); }));
    EXPECT_TRUE(transition->isHidden());
    EXPECT_DOUBLE_EQ(transition->scale(), 1.0);
    EXPECT_DOUBLE_EQ(transition->opacity(), 1.0);

    // Motion reduced, or the dock not shown: the window and the pill change at once.
    for (const bool reduced : { true, false }) {
        SCOPED_TRACE(reduced ? "motion reduced" : "dock hidden");
        // The second round turns motion back on, so that only the hidden dock can account for the
        // missing animation.
        scope().read(motionPreferenceProvider).reduced = reduced;
        if (!reduced)
            dock->hide();
        controller().minimize(id);
        // isHidden() reads the window's own state whatever its parents do; isVisible() would be
        // false for anything inside a hidden dock and prove nothing.
        EXPECT_TRUE(frame->isHidden());
        EXPECT_TRUE(transition->isHidden());
        EXPECT_EQ(pillEffect(), nullptr);
        if (!reduced)
            dock->hide();
        // The dock was hidden a second time just before, so restoring too is tried on a dock not
        // shown, whatever minimizing did to it.
        controller().restore(id);
        EXPECT_FALSE(frame->isHidden());
        EXPECT_TRUE(transition->isHidden());
    }
    controller().clear();
}

TEST_F(FloatingEditorDockTest, ThePillsMoveUpOffThePagesButtonsBelowThem)
{
    // The button spans x 700 to 1280 and y 740 to 790, the bottom right of the page, where the
    // pills would otherwise rest.
    QPushButton* send = buttonOnPage({ 1300, 800 }, QStringLiteral("Enviar"), { 700, 740, 580, 50 });
    const QRect pills = pillsOver(send->parentWidget(), "Evolução clínica");
    EXPECT_FALSE(pills.intersects(send->geometry()));
    // Not touching would also hold beside the button; this asks that the pills went up.
    EXPECT_LT(pills.bottom(), send->geometry().top());
    controller().clear();
}

// Sliding off a button, the pills do not settle over a figure card above it (the patient's financial summary
// at 1024 px: the amounts due and overdue were hidden).
TEST_F(FloatingEditorDockTest, ThePillsSlidingUpKeepOffTheFigureCards)
{
    // The card below ends at 520 + 90 = 610, only 30 px above the button's top at 640, so pills
    // taller than that strip cannot stop right above the button without covering the card.
    QPushButton* send = buttonOnPage({ 1024, 700 }, QStringLiteral("Receber valor"), { 500, 640, 400, 44 });
    QWidget* page = send->parentWidget();
    auto* figure = new KpiCard(QStringLiteral("A Receber"), QStringLiteral("R$ 3.086,00"), AppIconKind::payments, page);
    figure->setGeometry(720, 520, 200, 90);
    figure->show();
    const QRect pills = pillsOver(page, "Atestado");
    EXPECT_FALSE(pills.intersects(send->geometry()));
    EXPECT_FALSE(pills.intersects(figure->geometry()));
    controller().clear();
}

// A painted list under the pills (its rows are no widgets the pills could keep off) leaves room under its last
// row while they show: scrolled to its end, that row stands whole above them; without the pills the room goes.
TEST_F(FloatingEditorDockTest, APaintedListScrolledToItsEndShowsItsLastRowAboveThePills)
{
    QWidget* surface = surfaceOnPage({ 1024, 700 });
    QWidget* page = surface->parentWidget();
    QListView* list = paintedRowsList(surface);
    QStringListModel* model = rowsOf(list);
    const QStringList rows = model->stringList();
    QScrollBar* bar = list->verticalScrollBar();
    // The list works out its scroll range when it lays out its rows; read earlier, the natural
    // range would be 0.
    ASSERT_TRUE(waitUntil([bar] { return bar->maximum() > 0; }));
    const int natural = bar->maximum();
    // Scrolls to the end on every call, so each check measures against the range the list has at
    // that moment.
    const auto lastRow = [&] { return lastRowScrolledToEnd(list, page); };
    EXPECT_EQ(lastRow().bottom(), list->viewport()->mapTo(page, QPoint(0, list->viewport()->height() - 1)).y())
        << "without pills the last row ends at the list's foot";

    const QRect pills = pillsOver(page, "Evolução clínica", surface);
    // Without this overlap the next check would pass with no room given at all.
    ASSERT_TRUE(pills.intersects(list->geometry()));
    EXPECT_LT(lastRow().bottom(), pills.top()) << "the last row whole above the pills";
    // New rows set the list's range again: the room stays on top of it.
    model->setStringList(rows + QStringList { QStringLiteral("Paciente 61") });
    ASSERT_GT(ScrollFootRoom::roomOf(list), 0);
    // The range must hold the old rows, the new row and the room together. Waiting for more than
    // the old range plus the room leaves out the moment when the row is in but the room is not yet
    // added back.
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > natural + ScrollFootRoom::roomOf(list); }));
    EXPECT_LT(lastRow().bottom(), pills.top());
    grabToPng(&window(), QStringLiteral("floating_pills_over_list_end"));

    controller().clear();
    // The room is taken back after the pills have gone, on a later turn of the loop, hence the
    // wait.
    ASSERT_TRUE(waitUntil([&] { return ScrollFootRoom::roomOf(list) == 0; }));
    EXPECT_EQ(lastRow().bottom(), list->viewport()->mapTo(page, QPoint(0, list->viewport()->height() - 1)).y())
        << "the room goes with the pills";
}

// Two things floating over one list's foot (the pills, the chat's button) each give their own room: the list
// keeps the larger, and one taking its room back leaves the other's.
TEST_F(FloatingEditorDockTest, ListsKeepTheLargestRoomOfWhatFloatsOverThem)
{
    QWidget* surface = surfaceOnPage({ 1024, 700 });
    QListView* list = paintedRowsList(surface);
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(waitUntil([bar] { return bar->maximum() > 0; }));
    const int natural = bar->maximum();
    // Bare objects are enough, since the room is kept per giver and the giver is only a key.
    QObject pills;
    QObject button;
    ScrollFootRoom& room = ScrollFootRoom::of(list);
    room.setRoomFor(&pills, 60);
    room.setRoomFor(&button, 40);
    // The larger of 60 and 40, not their sum of 100. A room of 0 is how a giver takes its share
    // back, which leaves 40 and then nothing.
    EXPECT_EQ(bar->maximum(), natural + 60);
    room.setRoomFor(&pills, 0);
    EXPECT_EQ(bar->maximum(), natural + 40) << "the button's room stays";
    room.setRoomFor(&button, 0);
    EXPECT_EQ(bar->maximum(), natural);
}

// A table's pinned columns take the same room: scrolled to its end, their last row stays on the table's.
TEST_F(FloatingEditorDockTest, ATablesPinnedColumnsKeepTheirRowsOverTheRoomLeftForThePills)
{
    // The six middle columns alone take 6 * 150 = 900 px of a surface 700 wide, so the table must
    // scroll sideways, which gives the pinned columns something to stay put against.
    QWidget* surface = surfaceOnPage({ 700, 500 });
    QWidget* page = surface->parentWidget();
    auto* table = new DataTable(surface);
    QList<DataColumn> columns { DataColumn::text(QStringLiteral("name"), QStringLiteral("Item")) };
    for (int i = 0; i < 6; ++i)
        columns.append(DataColumn::text(QString::number(i), QStringLiteral("Coluna %1").arg(i)).withWidth(150));
    DataColumn buttons = DataColumn::actionButtons(
        { { QStringLiteral("view"), QStringLiteral("visibility"), QStringLiteral("Ver") } });
    buttons.key = QStringLiteral("actions");
    columns.append(buttons);
    table->setColumns(columns);
    JsonList records;
    for (int id = 1; id <= 40; ++id)
        records.append({ { QStringLiteral("id"), id }, { QStringLiteral("name"), QStringLiteral("Item %1").arg(id) } });
    table->setRecords(records);
    table->setGeometry(surface->rect());
    table->show();
    settleLayouts();
    ASSERT_GT(table->view()->horizontalScrollBar()->maximum(), 0) << "its name and buttons are pinned";
    const QRect pills = pillsOver(page, "Receita", surface);
    QScrollBar* bar = table->view()->verticalScrollBar();
    // Scrolled only after the pills have settled, when the range already includes their room.
    bar->setValue(bar->maximum());
    settleLayouts();
    const int last = int(records.size()) - 1;
    // Column 2 is one of the six that scroll, the measure for the pinned ones. Had those missed
    // the room, their last row would stop lower than this one and the tops would differ.
    const QRect middle = table->shownCellRect(last, 2);
    for (const int column : { table->nameColumn(), table->actionsColumn() }) {
        SCOPED_TRACE(column);
        EXPECT_EQ(table->shownCellRect(last, column).top(), middle.top());
    }
    // The cell's rectangle is in the viewport's coordinates and the pills' in the page's, so the
    // corner is mapped before the two are compared.
    const QPoint bottom = table->view()->viewport()->mapTo(page, middle.bottomLeft());
    EXPECT_LT(bottom.y(), pills.top());
    controller().clear();
}

} // namespace oravela::tests
