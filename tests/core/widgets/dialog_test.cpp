// Form dialogs: sizes by window width, the button layouts, the field grid, the unsaved-changes question,
// the modal-answer seam, and the dialogs built on them (choice, date range, time range, card).

#include "core/api/request_failure.h"
#include "core/api/write_action.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/run_with_button_off.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_changes_watch.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/dialog_placement.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/dialogs/time_range_dialog.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/select/app_select_field.h"
#include "features/payments/card_form_dialog.h"

#include "kit_test.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

using namespace oravela;
using oravela::tests::chooseOption;
using oravela::tests::fieldFrameOf;
using oravela::tests::grabToPng;
using oravela::tests::KitTest;
using oravela::tests::retype;
using oravela::tests::settleLayouts;
using oravela::tests::type;
using oravela::tests::visibleDialog;
using oravela::tests::waitForTask;
using oravela::tests::waitUntil;

// The width goes through a few steps. Below 600 px the window gives 12 px away on either side;
// from 600 px to 959 px the dialog is at most 420 px wide; from 960 px it takes 0.88 of the
// window, raised to the base, lowered to the cap and then held to the window less 64 px. Both
// sides of each threshold are in the table, so a limit moved by one pixel shows up here.
TEST(DialogMetricsTest, FormDialogWidthsFollowTheWindow)
{
    struct Case
    {
        int window;
        // The smallest width wanted on a wide window. It gives way when the window has no room for
        // it, as in the row where 1180 ends as 936.
        double base;
        double cap;
        int width;
    };
    // Some rows worked out: 1000 with base 1180 and cap 1400 gives max(1180, 880) = 1180, then
    // 1000 − 64 = 936. 1400 with 760 and 1100 gives 1232, lowered to the cap. A base equal to the
    // cap (640, 640) pins the dialog to one width on a wide window.
    const Case cases[] = {
        { 599, 760, 1100, 575 }, // compact: the window less 12 px on either side
        { 360, 760, 1100, 336 }, { 600, 760, 1100, 420 }, // min(420, 536)
        { 959, 760, 1100, 420 }, // not wide yet
        { 960, 760, 1100, 844 }, // min(1100, max(760, 844.8)), under 960 − 64
        { 1400, 760, 1100, 1100 }, { 1400, 640, 640, 640 },
        { 1000, 1180, 1400, 936 }, // never wider than the window − 64
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        EXPECT_EQ(DialogMetrics::formDialogWidth(c.window, c.base, c.cap), c.width);
    }
    // A plain dialog has one wanted width and the same 64 px rule: 600 is asked for in a 640 px
    // window, which has room for 640 − 64 = 576.
    EXPECT_EQ(DialogMetrics::dialogWidth(640, 600), 576);
    // 599 and 600 stand on the two sides of the compact limit. The compact margin is at the sides
    // alone, while the wider one goes round the four edges.
    EXPECT_EQ(DialogMetrics::dialogInsetPadding(599), QMargins(12, 0, 12, 0));
    EXPECT_EQ(DialogMetrics::dialogInsetPadding(600), QMargins(24, 24, 24, 24));
    // The height stays 800 in both calls and the second number decides: at 1000 the dialog takes
    // four fifths of it, at 500 the whole height.
    EXPECT_DOUBLE_EQ(DialogMetrics::dialogHeight(800, 1000), 640);
    EXPECT_DOUBLE_EQ(DialogMetrics::dialogHeight(800, 500), 800);
}

TEST(DialogMetricsTest, ActionsStackOnCompactWindowsOrBeyondTwo)
{
    using A = DialogActions::Arrangement;
    // The second argument says whether the window is compact. The count matters in both modes: two
    // buttons still share a row, and a third turns the row into wrapped lines on a wide window or
    // into a strip that scrolls sideways on a compact one.
    EXPECT_EQ(DialogActions::arrangementFor(2, false), A::endRow);
    EXPECT_EQ(DialogActions::arrangementFor(1, false), A::endRow);
    EXPECT_EQ(DialogActions::arrangementFor(3, false), A::wrap);
    EXPECT_EQ(DialogActions::arrangementFor(3, true), A::dragStrip);
    EXPECT_EQ(DialogActions::arrangementFor(2, true), A::stretchedRow);
}

// Dialogs on a 1366x768 screen (with and without a task bar) and on a 700-px screen, over maximised and
// smaller windows, with window frames: the whole frame stays on the screen and is centred when it fits.
TEST(DialogPlacementTest, DialogsStayInsideTheScreenAndCentreOverTheirWindow)
{
    // The height asked for and the placed height are those of the content, without the window
    // frame. The expected top belongs to the frame, which is why a frame of 30 px above and 1 px
    // below changes both numbers.
    struct Case
    {
        const char* name;
        QRect available;
        QRect host;
        QMargins frame;
        int height;
        int placedHeight;
        int top;
    };
    const QRect taskBar768(0, 0, 1366, 728);
    const QRect bare768(0, 0, 1366, 768);
    const QRect screen700(0, 0, 1024, 700);
    const QRect window1024(171, 34, 1024, 700);
    const QMargins titleBar(1, 30, 1, 1);
    // Worked through: with the task bar, 400 + 31 px of frame leaves 297 of 728, so the top is
    // 148; a height of 760 is cut to 728 − 31 = 697. Over the 1024x700 window, 691 sits at 34 + 4
    // = 38 and 760 at 34 − 30 = 4. The window hanging below would centre 400 at 484, past the
    // screen, so it is pushed up to 768 − 400 = 368. With no window the screen itself is the
    // centre: (700 − 300) / 2 = 200.
    const Case cases[] = {
        { "768 task bar, short", taskBar768, taskBar768, titleBar, 400, 400, 148 },
        { "768 task bar, patient form", taskBar768, taskBar768, titleBar, 691, 691, 3 },
        { "768 task bar, too tall", taskBar768, taskBar768, titleBar, 760, 697, 0 },
        { "768, 1024x700 window", bare768, window1024, {}, 691, 691, 38 },
        { "768, taller than its window", bare768, window1024, {}, 760, 760, 4 },
        { "768, taller than the screen", bare768, window1024, {}, 900, 768, 0 },
        { "768, window hanging below", bare768, QRect(0, 300, 1366, 768), {}, 400, 400, 368 },
        { "700, maximised", screen700, screen700, {}, 691, 691, 4 },
        { "700, short", screen700, screen700, {}, 400, 400, 150 },
        { "700, too tall", screen700, screen700, titleBar, 760, 669, 0 },
        { "no window", screen700, QRect(), {}, 300, 300, 200 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two steps go in this order: the size is first cut to what the screen can hold beside
        // the frame, and that smaller size is then placed. Placing the uncut size could not keep
        // the whole rectangle inside the screen.
        const QSize size = DialogPlacement::fitted(QSize(900, c.height), c.available, c.frame);
        EXPECT_EQ(size.height(), c.placedHeight);
        const QRect placed = DialogPlacement::placed(size, c.host, c.available, c.frame);
        EXPECT_EQ(placed.top(), c.top);
        EXPECT_TRUE(c.available.contains(placed)) << placed.bottom();
        // The placed rectangle includes the frame although the size given to it does not, so it is
        // taller by the frame's top and bottom.
        EXPECT_EQ(placed.height(), size.height() + c.frame.top() + c.frame.bottom());
    }
}

// Adds nothing to the base fixture; the derived name gives these tests a suite of their own. The
// page, the window, its resizing and the prepared answers are all inherited.
class FormDialogTest : public KitTest
{
};

// Below 600 px a dialog leaves 12 px of the window showing on either side; from 600 px it keeps its own width.
TEST_F(FormDialogTest, ANarrowWindowShowsItsEdgesBesideADialog)
{
    struct Case
    {
        int window;
        int width;
    };
    for (const Case c : { Case { 599, 575 }, Case { 600, 420 }, Case { 360, 336 } }) {
        SCOPED_TRACE(c.window);
        resizeWindow(c.window);
        auto* dialog = new AppFormDialog(m_page, QStringLiteral("Excluir paciente"));
        dialog->fields()->addField(new QLineEdit);
        dialog->setActions({ new QPushButton(QStringLiteral("Cancelar")), new QPushButton(QStringLiteral("Excluir")) });
        dialog->open();
        // Opening does not hold the test up, so the dialog has to be waited for. Its width and
        // position are read after it is on the screen.
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
        EXPECT_EQ(dialog->width(), c.width);
        // A top-level widget reports its geometry in screen coordinates, so the window's rectangle
        // is brought to the same coordinates before the two are compared.
        const QRect window(m_window.mapToGlobal(QPoint(0, 0)), m_window.size());
        const QRect shown = dialog->geometry();
        // At 599 px a 575 px dialog leaves 24 px, which is exactly 12 on either side when centred,
        // so a dialog one pixel off centre fails. QRect::right() is one less than left plus width,
        // but that holds for both rectangles and cancels out.
        EXPECT_GE(shown.left() - window.left(), 12);
        EXPECT_GE(window.right() - shown.right(), 12);
        delete dialog;
    }
}

// The test window is taller than the test screen: a long form, and one that grows after it opened, keep
// their buttons on the screen.
TEST_F(FormDialogTest, ALongFormKeepsItsButtonsOnTheScreen)
{
    const QRect screen = m_window.screen()->availableGeometry();
    // With 200 px of the window beyond the screen, a dialog that took its limit from the window
    // alone would put its buttons below the screen's edge. The screen has to be the tighter limit
    // here.
    resizeWindow(screen.width() - 40, screen.height() + 200);
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Novo paciente"));
    for (int i = 0; i < 30; ++i)
        dialog->fields()->addField(new QLineEdit);
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    dialog->setActions({ new QPushButton(QStringLiteral("Cancelar")), save });
    dialog->open();
    // Checks the frame as well as the button: isVisible() stays true for a widget that lies
    // outside the screen, so the positions have to be compared too.
    const auto onScreen = [&] {
        const QRect button(save->mapToGlobal(QPoint(0, 0)), save->size());
        return save->isVisible() && screen.contains(dialog->frameGeometry()) && screen.contains(button);
    };
    EXPECT_TRUE(waitUntil(onScreen));
    // Stands in for content that grew after opening: the dialog is asked to be 300 px taller than
    // the screen and has to come back inside without being opened again.
    dialog->resize(dialog->width(), screen.height() + 300);
    EXPECT_TRUE(waitUntil(onScreen));
    delete dialog;
}

// A window wider than its screen, and a dialog that insists on a width wider than the screen: both dialogs
// still fit the screen's width, with their buttons on it.
TEST_F(FormDialogTest, NoDialogIsWiderThanTheScreen)
{
    const QRect screen = m_window.screen()->availableGeometry();
    resizeWindow(screen.width() + 400, screen.height() - 100);
    auto* form = new AppFormDialog(m_page, QStringLiteral("Novo paciente"));
    form->fields()->addField(new QLineEdit);
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    form->setActions({ save });
    auto* fixed = new AppDialog(m_page);
    // A fixed size sets the minimum and the maximum together, so this dialog cannot give way
    // through its layout; its own limit has to be lowered for it to fit.
    fixed->setFixedSize(screen.width() + 200, 300);
    auto* row = new QHBoxLayout(fixed);
    // The stretch pushes the button to the right edge, the part that would leave the screen first
    // if the dialog kept its width.
    row->addStretch(1);
    auto* close = new QPushButton(QStringLiteral("Fechar"));
    row->addWidget(close);
    // The cast gives both entries one type, which the braced list needs. The dialogs are opened
    // one after the other, and each is deleted before the next so that they do not cover each
    // other.
    for (AppDialog* dialog : { static_cast<AppDialog*>(form), fixed }) {
        dialog->open();
        QPushButton* button = dialog == fixed ? close : save;
        EXPECT_TRUE(waitUntil([&] { return dialog->isVisible() && screen.contains(dialog->frameGeometry()); }))
            << dialog->frameGeometry().width();
        EXPECT_LE(button->mapToGlobal(QPoint(0, 0)).x(), screen.right());
        delete dialog;
    }
}

// Focus that lands below the view (Tab into the next field, a field focused by code) scrolls the form to it.
TEST_F(FormDialogTest, FocusNeverLandsOnAFieldOutOfView)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Novo paciente"));
    QList<QLineEdit*> inputs;
    for (int i = 0; i < 24; ++i) {
        inputs.append(new QLineEdit);
        dialog->fields()->addFullWidthField(new AppFieldFrame(QStringLiteral("Campo %1").arg(i + 1), inputs.last()));
    }
    dialog->open();
    dialog->activateWindow();
    // Keyboard focus follows the active window, so the key presses below mean something only once
    // this dialog has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    QScrollArea* scroll = dialog->scrollArea();
    // A scroll range above zero shows two things: the layout has run, and the 24 fields do not
    // fit. Before that, every field could seem to be in view.
    ASSERT_TRUE(waitUntil([scroll] { return scroll->verticalScrollBar()->maximum() > 0; }));
    // The field's rectangle is moved into the viewport's coordinates and has to lie wholly inside,
    // so a field cut by the edge counts as out of view.
    const auto inView = [scroll](QWidget* field) {
        const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        return scroll->viewport()->rect().contains(shown);
    };
    // Finds the first field that is not wholly shown instead of fixing its number, since how many
    // fit depends on the font and the screen. The assertion keeps the index inside the list for
    // the cases that use it.
    int hidden = 0;
    while (hidden < inputs.size() && inView(inputs[hidden]))
        ++hidden;
    ASSERT_LT(hidden, inputs.size());

    struct Case
    {
        const char* name;
        std::function<void()> move;
        int focused;
    };
    // The cases run on one dialog and in this order. The second leaves the form scrolled to its
    // end, so the third has to scroll upwards, the opposite way from the first two.
    const Case cases[] = {
        { "Tab past the last field shown",
            [&] {
                inputs[hidden - 1]->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(inputs[hidden - 1], Qt::Key_Tab);
            },
            hidden },
        { "focus given by code to the last field", [&] { inputs.last()->setFocus(Qt::OtherFocusReason); },
            int(inputs.size()) - 1 },
        { "Shift+Tab back to the first",
            [&] {
                inputs[1]->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(inputs[1], Qt::Key_Backtab);
            },
            0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.move();
        // Focus moves at once and is checked without a wait; the scrolling that follows it may
        // take some turns of the event loop, so the position is waited for.
        EXPECT_EQ(dialog->focusWidget(), inputs[c.focused]);
        EXPECT_TRUE(waitUntil([&] { return inView(inputs[c.focused]); }))
            << scroll->verticalScrollBar()->value() << " "
            << inputs[c.focused]->mapTo(scroll->viewport(), QPoint()).y();
    }
    delete dialog;
}

// One dialog goes through all the widths while it stays open, so its width, its columns and its
// button layout have to be worked out again at each resize and not just on opening.
TEST_F(FormDialogTest, AnOpenDialogResizesWithItsWindow)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Novo paciente"));
    for (int i = 0; i < 5; ++i)
        dialog->fields()->addField(new QLineEdit);
    dialog->setActions({ new QPushButton(QStringLiteral("Cancelar")), new QPushButton(QStringLiteral("Salvar")) });
    dialog->open();
    struct Case
    {
        int window;
        int width;
        bool twoColumns;
        DialogActions::Arrangement actions;
    };
    // 1000 gives 0.88 × 1000 = 880, 800 is below the wide limit and gives 420, 500 gives 500 − 24
    // = 476, and 1400 stops at the cap of 1100. The last row widens the window again after the
    // narrow ones, so two columns and the end row have to return as well.
    const Case cases[] = {
        { 1000, 880, true, DialogActions::Arrangement::endRow },
        { 800, 420, false, DialogActions::Arrangement::endRow },
        { 500, 476, false, DialogActions::Arrangement::stretchedRow },
        { 1400, 1100, true, DialogActions::Arrangement::endRow },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        resizeWindow(c.window);
        EXPECT_EQ(dialog->width(), c.width);
        EXPECT_EQ(dialog->fields()->twoColumns(), c.twoColumns);
        EXPECT_EQ(dialog->actions()->arrangement(), c.actions);
    }
    delete dialog;
}

// A save refused by the form glides to the first field in error instead of jumping, and leaves it in
// view, near the top, with the cursor in it.
TEST_F(FormDialogTest, AFailedValidationGlidesToTheFirstFieldInError)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Novo paciente"));
    QList<AppFieldFrame*> frames;
    for (int i = 0; i < 16; ++i) {
        auto* frame = new AppFieldFrame(QStringLiteral("Campo %1").arg(i + 1), new QLineEdit);
        // The first eleven fields accept an empty value and the last five refuse it. The first one
        // in error is therefore index 11, far enough down that the form has to scroll to it.
        const bool required = i >= 11;
        // A validator answers with the error text, or with nullopt when the value is fine. The
        // flag is captured by value because the loop variable is gone by the time the validator
        // runs.
        frame->setValidator(
            [required] { return required ? std::optional(QStringLiteral("Obrigatório")) : std::nullopt; });
        dialog->fields()->addFullWidthField(frame);
        frames.append(frame);
    }
    dialog->open();
    QScrollArea* scroll = dialog->scrollArea();
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_TRUE(waitUntil([bar] { return bar->maximum() > 0; }));
    // The spy is connected before the validation so that it counts the scroll bar's moves from the
    // first one.
    QSignalSpy moves(bar, &QScrollBar::valueChanged);

    // One call does three things at once: it reports the refusal, writes the error under the field
    // and focuses it. No event has been handled since, so the bar still stands at 0; a jump would
    // already show here.
    EXPECT_FALSE(validateAndScrollToFirstError(scroll->widget()));
    EXPECT_EQ(frames[11]->errorText(), QStringLiteral("Obrigatório"));
    EXPECT_EQ(dialog->focusWidget(), frames[11]->input());
    EXPECT_EQ(bar->value(), 0);

    // The running animation is a child of the scroll bar, so its disappearance marks the end of
    // the glide. Positions read earlier would be those of a form still moving.
    ASSERT_TRUE(waitUntil([bar] { return !bar->findChild<QAbstractAnimation*>(); }));
    // A jump changes the value once. More than three changes mean that the bar passed through
    // positions in between.
    EXPECT_GT(moves.count(), 3);
    // The whole frame is measured, with its label and its error line, and not just the input. Its
    // top has to end in the upper fifth of the view.
    const QRect shown(frames[11]->mapTo(scroll->viewport(), QPoint(0, 0)), frames[11]->size());
    EXPECT_TRUE(scroll->viewport()->rect().contains(shown));
    EXPECT_LT(shown.top(), scroll->viewport()->height() / 5);
    EXPECT_EQ(dialog->focusWidget(), frames[11]->input());
    delete dialog;
}

// Rows are read as the grid's own lists of fields, so the pairing is checked without any geometry.
// Five fields give 2, 2 and 1: an odd field at the end stands in a row by itself.
TEST_F(FormDialogTest, FieldsPairUpInTwoColumnsExceptFullRows)
{
    QList<QWidget*> fields;
    for (int i = 0; i < 5; ++i)
        fields.append(new QLineEdit);
    FormFieldGrid plain;
    for (QWidget* field : fields)
        plain.addField(field);
    plain.setTwoColumns(true);
    const auto sizes = [](const FormFieldGrid& grid) {
        QList<qsizetype> result;
        for (const auto& row : grid.rows())
            result.append(row.size());
        return result;
    };
    EXPECT_EQ(sizes(plain), (QList<qsizetype> { 2, 2, 1 }));
    // The same grid is switched back, which shows that rows are built again from the list of
    // fields and that pairing loses none of them.
    plain.setTwoColumns(false);
    EXPECT_EQ(sizes(plain), (QList<qsizetype> { 1, 1, 1, 1, 1 }));

    FormFieldGrid mixed;
    mixed.addField(new QLineEdit);
    mixed.addField(new QLineEdit);
    mixed.addFullWidthField(new QLineEdit);
    mixed.addField(new QLineEdit);
    mixed.addField(new QLineEdit);
    mixed.setTwoColumns(true);
    // The full-width field ends the pair before it and takes a row alone; pairing then starts
    // afresh after it.
    EXPECT_EQ(sizes(mixed), (QList<qsizetype> { 2, 1, 2 }));

    // A hidden field holds no place: the shown ones pair up around it, and pair again once it shows.
    FormFieldGrid shifting;
    QList<QWidget*> parts;
    for (int i = 0; i < 4; ++i) {
        parts.append(new QLineEdit);
        shifting.addField(parts.last());
    }
    shifting.setTwoColumns(true);
    // Hiding the second of four fields makes the first pair with the third. The hidden one is
    // still listed by rows(), in an entry of its own, so code that reads the rows must not take an
    // entry for a line on the screen.
    parts[1]->hide();
    // The regrouping follows from layout events, so they have to be handled before the rows are
    // read.
    settleLayouts();
    EXPECT_EQ(shifting.rows(), (QList<QList<QWidget*>> { { parts[1] }, { parts[0], parts[2] }, { parts[3] } }));
    parts[1]->show();
    settleLayouts();
    EXPECT_EQ(shifting.rows(), (QList<QList<QWidget*>> { { parts[0], parts[1] }, { parts[2], parts[3] } }));
}

// A narrow dialog with many buttons wraps them onto more lines and grows to show every one: none is cut
// off below the dialog while still taking Tab. On compact windows the strip scrolls sideways instead.
TEST_F(FormDialogTest, EveryButtonCountShowsEveryButtonAtEveryWidth)
{
    const QStringList labels { QStringLiteral("Cancelar"), QStringLiteral("Marcar como inativo"),
        QStringLiteral("Marcar como ativo"), QStringLiteral("Excluir definitivamente"), QStringLiteral("Arquivar") };
    for (const int window : { 480, 700, 1000, 1366 }) {
        for (int count = 1; count <= int(labels.size()); ++count) {
            SCOPED_TRACE(QStringLiteral("%1 px, %2 buttons").arg(window).arg(count).toStdString());
            resizeWindow(window);
            auto* dialog = new AppDialog(m_page->window());
            // Asks for 440 px and takes less where the window has no room for it. The width is
            // fixed, so buttons that do not fit beside each other can add height but not width.
            dialog->setFixedWidth(int(DialogMetrics::dialogWidth(m_page, 440)));
            auto* column = new QVBoxLayout(dialog);
            column->addWidget(new QLabel(QStringLiteral("Texto")));
            QList<QPushButton*> buttons;
            for (int i = 0; i < count; ++i)
                buttons.append(new QPushButton(labels.at(i)));
            column->addWidget(new DialogActions(buttons));
            dialog->open();
            // The same choice as the strip arrangement: compact window and more than two buttons.
            // At 480 px three buttons scroll sideways, while at 700 px they wrap.
            const bool strip = window < 600 && count > 2;
            // A button clipped by its parent still answers true to isVisible(), so its rectangle
            // is compared too. In the strip a button may lie beyond the sides, and just its top
            // and bottom have to be inside; elsewhere the whole rectangle has to be.
            const auto allShown = [&] {
                return std::ranges::all_of(buttons, [&](const QPushButton* button) {
                    const QRect shown(button->mapTo(dialog, QPoint(0, 0)), button->size());
                    const bool inside = strip ? shown.top() >= 0 && shown.bottom() <= dialog->rect().bottom()
                                              : dialog->rect().contains(shown);
                    return button->isVisible() && inside;
                });
            };
            EXPECT_TRUE(waitUntil(allShown));
            delete dialog;
        }
    }
}

// The limit is a share of the window and not of the dialog: 480 / 3 = 160 px. The variant property
// is what makes the first button a text button, and the other one takes the larger part of the
// row.
TEST_F(FormDialogTest, CompactTextButtonTakesAtMostAThirdOfTheWindow)
{
    resizeWindow(480);
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Título"));
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"));
    cancel->setProperty("variant", QStringLiteral("text"));
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    dialog->setActions({ cancel, save });
    dialog->open();
    // Until the layout has run, the buttons have no widths worth comparing.
    ASSERT_TRUE(waitUntil([&] { return save->width() > 0; }));
    EXPECT_LE(cancel->width(), 480 / 3);
    EXPECT_GT(save->width(), cancel->width());
    delete dialog;
}

TEST_F(FormDialogTest, UnsavedChangesAskBeforeLeaving)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Editar paciente"));
    auto* name = new QLineEdit(QStringLiteral("Ana"));
    dialog->fields()->addField(name);
    auto* scope = new UnsavedChangesPopScope(dialog, { name });
    // Leaving may hide the dialog or destroy it. The guarded pointer turns null in the second
    // case, so the end of the test can ask about both without touching a deleted object.
    QPointer<AppFormDialog> guard(dialog);
    dialog->open();
    // The starting values are taken by the time open() returns; there is no wait in between.
    // Whether the form is dirty is measured against them.
    EXPECT_TRUE(scope->hasBaseline());
    EXPECT_FALSE(scope->isDirty());

    // Typing X and deleting it brings back \"Ana\", and the form is clean again. The state is a
    // comparison with the starting value, not a mark set by the first key.
    QTest::keyClick(name, Qt::Key_X);
    EXPECT_TRUE(scope->isDirty());
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_FALSE(scope->isDirty());

    QTest::keyClick(name, Qt::Key_Y);
    dialog->dialogTitle()->closeButton()->click();
    AppDialog* question = nullptr;
    // The form is itself an AppDialog, so it has to be named as the one to skip; otherwise the
    // search could return it in place of the question.
    ASSERT_TRUE(waitUntil([&] { return (question = visibleDialog<AppDialog>({ dialog })) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Descartar alterações?"));
    EXPECT_TRUE(dialog->isVisible());
    QPushButton* keep = nullptr;
    for (auto* button : question->findChildren<QPushButton*>())
        if (button->text() == u"Continuar editando")
            keep = button;
    ASSERT_NE(keep, nullptr);
    QPointer<AppDialog> questionGuard(question);
    keep->click();
    // The question is gone once its answer has reached the form.
    ASSERT_TRUE(waitUntil([&] { return !questionGuard; }));
    EXPECT_TRUE(dialog->isVisible());

    // The seam answers the next question in advance.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    // The prepared answer has to be in place before Escape raises the question. Here true means
    // discard, so the form closes with no button pressed. The form is still dirty from the Y typed
    // earlier, which the first question kept.
    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
    // Deleting a null pointer does nothing, so this line suits both endings: a dialog that
    // destroyed itself and one that was merely hidden.
    delete guard.data();
}

namespace {

// The discard question on screen over `form`, or null.
AppDialog* discardQuestionOver(const AppDialog* form)
{
    // The form is skipped in the search, and the object name then tells the discard question from
    // other dialogs that may be open over the form.
    AppDialog* question = visibleDialog<AppDialog>({ form });
    return question && question->objectName() == u"discardChangesDialog" ? question : nullptr;
}

} // namespace

// Every kit dialog asks before dropping what the user changed, and only then: what the program put in, late
// or not, a search typed, a value edited back and a change already saved leave nothing to lose.
TEST_F(FormDialogTest, ADialogAsksBeforeDroppingWhatTheUserChanged)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Nova tarefa"));
    auto* title = new QLineEdit;
    auto* search = new QLineEdit;
    // Takes the search field out of the comparison, so text typed there does not count as a
    // change. The title beside it keeps counting.
    ignoreForUnsavedChanges(search);
    auto* priority = new AppSelectField(QStringLiteral("Prioridade"));
    priority->setOptions({ labeledValueOption(QStringLiteral("Alta"), QStringLiteral("high")),
        labeledValueOption(QStringLiteral("Baixa"), QStringLiteral("low")) });
    dialog->fields()->addField(title);
    dialog->fields()->addField(search);
    dialog->fields()->addField(priority);
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    dialog->setActions({ save });
    auto* action = new SaveAction(dialog, save, QStringLiteral("Erro ao salvar"));
    QPointer<AppFormDialog> guard(dialog);
    dialog->open();
    ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));

    // Text set by the program after opening becomes the new starting point. The later lines depend
    // on it: typing this same text back leaves nothing unsaved, although the field was empty when
    // the dialog opened.
    title->setText(QStringLiteral("Carregado depois de abrir"));
    type(search, QStringLiteral("busca"));
    EXPECT_FALSE(dialog->hasUnsavedChanges()) << "a late load and a search are nobody's typing";
    retype(title, QStringLiteral("Ligar para a Ana"));
    EXPECT_TRUE(dialog->hasUnsavedChanges());
    retype(title, QStringLiteral("Carregado depois de abrir"));
    EXPECT_FALSE(dialog->hasUnsavedChanges()) << "edited back to how it opened";

    ASSERT_TRUE(chooseOption(priority, QStringLiteral("Baixa")));
    EXPECT_TRUE(dialog->hasUnsavedChanges()) << "a choice counts too";
    // The work ends at once and successfully. The dialog stays open after it, and the choice made
    // above now counts as saved, so closing would have nothing to ask about.
    action->runInPlace([]() -> QCoro::Task<> { co_return; }, {});
    ASSERT_TRUE(waitUntil([&] { return !action->isSaving(); }));
    EXPECT_FALSE(dialog->hasUnsavedChanges()) << "a save that leaves the dialog open kept it";
    delete guard.data();
}

TEST_F(FormDialogTest, EscapeOnATypedDialogAsksAndKeepsOrDropsTheInput)
{
    struct Case
    {
        const char* name;
        bool type;
        std::optional<bool> discard; // the answer to the question; none when none may come
    };
    // The optional holds two separate facts: whether a question is expected, and which answer it
    // gets. \"typed, kept\" holds a value that is false, and that is not the same as holding none.
    const Case cases[] = {
        { "untouched closes at once", false, std::nullopt },
        { "typed, kept", true, false },
        { "typed, discarded", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new AppFormDialog(m_page, QStringLiteral("Nova tarefa"));
        auto* title = new QLineEdit;
        dialog->fields()->addField(title);
        QPointer<AppFormDialog> guard(dialog);
        dialog->open();
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
        if (c.type)
            type(title, QStringLiteral("Ligar para a Ana"));
        QTest::keyClick(title, Qt::Key_Escape);
        // Tests whether an answer is present, not whether it is yes. The kept case therefore goes
        // on to the question below, and the untouched one stops here.
        if (!c.discard) {
            // There is no wait before this check: with nothing typed, Escape has to close the
            // dialog within the key press itself.
            EXPECT_TRUE(!guard || !guard->isVisible());
            EXPECT_EQ(discardQuestionOver(dialog), nullptr);
            delete guard.data();
            continue;
        }
        AppDialog* question = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (question = discardQuestionOver(dialog)) != nullptr; }));
        EXPECT_TRUE(tests::shows(question, QStringLiteral("Você tem alterações não salvas. Deseja descartá-las?")));
        EXPECT_TRUE(dialog->isVisible());
        const QPointer<AppDialog> asked(question);
        ASSERT_TRUE(
            tests::click(question, *c.discard ? QStringLiteral("Descartar") : QStringLiteral("Continuar editando")));
        // The form learns the answer as the question goes away. Waiting for that also keeps the
        // next search from finding the old question again.
        ASSERT_TRUE(waitUntil([&] { return !asked; }));
        if (*c.discard) {
            ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
        } else {
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(title->text(), QStringLiteral("Ligar para a Ana"));
            // The title's close button asks the same.
            dialog->dialogTitle()->closeButton()->click();
            // A question that was answered with \"keep\" has to be asked again at the next try, so
            // one refusal must not switch the check off.
            ASSERT_TRUE(waitUntil([&] { return (question = discardQuestionOver(dialog)) != nullptr; }));
            const QPointer<AppDialog> again(question);
            ASSERT_TRUE(tests::click(question, QStringLiteral("Continuar editando")));
            ASSERT_TRUE(waitUntil([&] { return !again; }));
            EXPECT_TRUE(dialog->isVisible());
        }
        delete guard.data();
    }
}

// Switched off while it saves, "Salvar" hands the keyboard on (Qt's rule for a disabled focus widget); a save
// that leaves the dialog open gives it back, unless the user put it elsewhere meanwhile.
TEST_F(FormDialogTest, TheKeyboardComesBackToSaveOnceItsSaveEnds)
{
    // The three endings differ in two ways: whether the work throws, and whether focus was moved
    // by hand while it ran. The third case refuses the save as well, so just the user's move can
    // explain why the button does not get the focus back.
    struct Case
    {
        const char* name;
        bool refused;
        bool userMovesMeanwhile;
    };
    const Case cases[] = {
        { "refused", true, false },
        { "kept open after success", false, false },
        { "the user typed elsewhere meanwhile", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = new AppFormDialog(m_page, QStringLiteral("Nova tarefa"));
        auto* title = new QLineEdit;
        auto* note = new QLineEdit;
        dialog->fields()->addField(title);
        dialog->fields()->addField(note);
        auto* save = new QPushButton(QStringLiteral("Salvar"));
        dialog->setActions({ save });
        auto* action = new SaveAction(dialog, save, QStringLiteral("Erro ao salvar"));
        // The title is locked together with the button while the save runs. The note is left open,
        // so there is a field for the user to move to in the third case.
        action->lockWhileSaving({ title });
        QPointer<AppFormDialog> guard(dialog);
        dialog->open();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        save->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(save->hasFocus());
        // The flag is shared because the coroutine reads it again after each wait; holding its own
        // reference, the coroutine does not depend on this scope still being there.
        auto release = std::make_shared<bool>(false);
        const bool refused = c.refused;
        action->runInPlace(
            [release, refused]() -> QCoro::Task<> {
                // Keeps the save running until the test lets it go, looking every 5 ms. The focus
                // can so be checked at a known point in the middle of the save.
                while (!*release)
                    co_await QCoro::sleepFor(std::chrono::milliseconds(5));
                if (refused)
                    throw PlainFailure(QStringLiteral("recusado"));
            },
            {});
        // Checked straight after the call, before any event is handled: the button is switched off
        // before runInPlace() returns, so a second press cannot start another save.
        EXPECT_FALSE(save->hasFocus()) << "a disabled button holds no keyboard";
        if (c.userMovesMeanwhile)
            note->setFocus(Qt::MouseFocusReason);
        *release = true;
        ASSERT_TRUE(waitUntil([&] { return !action->isSaving(); }));
        if (c.userMovesMeanwhile)
            EXPECT_TRUE(note->hasFocus()) << "not taken from where the user put it";
        else
            EXPECT_TRUE(save->hasFocus());
        delete guard.data();
    }
}

// The same for a page's button held off while its write travels.
TEST_F(FormDialogTest, APageButtonHeldOffWhileItsWorkRunsGetsTheKeyboardBack)
{
    // The second button matters although nothing uses it by name: when the first is disabled, Qt
    // needs another widget to move the focus to.
    auto* send = place(new QPushButton(QStringLiteral("Enviar")));
    place(new QPushButton(QStringLiteral("Outro")));
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    send->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(send->hasFocus());
    auto release = std::make_shared<bool>(false);
    // The flag is passed as a parameter and not captured. The lambda here is a temporary that is
    // gone after this statement, and a coroutine's parameters are copied into its frame while a
    // lambda's captures are not. A captured flag would be read from a destroyed object after the
    // first wait.
    runWithButtonOff(m_page, send, [](std::shared_ptr<bool> released) -> QCoro::Task<> {
        while (!*released)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
    }(release));
    EXPECT_FALSE(send->isEnabled());
    EXPECT_FALSE(send->hasFocus());
    *release = true;
    ASSERT_TRUE(waitUntil([send] { return send->isEnabled(); }));
    EXPECT_TRUE(send->hasFocus());
}

// A save written as a lambda coroutine reads what it captured after its waits: the captures live until it ends.
TEST_F(FormDialogTest, ASaveKeepsWhatItsLambdaCapturedThroughItsWaits)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Editar paciente"));
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    dialog->setActions({ save });
    auto* action = new SaveAction(dialog, save, QStringLiteral("Erro ao salvar"));
    QPointer<AppFormDialog> guard(dialog);
    dialog->open();
    // The name is moved into the lambda below, which leaves the lambda as its one owner. The weak
    // pointer then tells whether the lambda is still alive without keeping it so.
    auto name = std::make_shared<QString>(QStringLiteral("Ana Souza"));
    const std::weak_ptr<QString> captured = name;
    const auto stored = std::make_shared<QString>();
    action->runInPlace(
        [name = std::move(name), stored]() -> QCoro::Task<> {
            // The wait makes the coroutine read its capture after runInPlace() has returned, when
            // the lambda passed in as a temporary would be gone if the action had not kept it.
            co_await QCoro::sleepFor(std::chrono::milliseconds(20));
            *stored = *name;
        },
        {});
    // Checked while the save still sleeps: the capture has to be alive now, not merely readable by
    // luck later.
    ASSERT_FALSE(captured.expired());
    ASSERT_TRUE(waitUntil([&stored] { return !stored->isEmpty(); }));
    EXPECT_EQ(*stored, QStringLiteral("Ana Souza"));
    delete guard.data();
}

TEST_F(FormDialogTest, ADialogDestroyedWithItsParentEndsItsWait)
{
    auto* parent = new QWidget(m_page);
    auto* dialog = new AppDialog(parent);
    // The task is waiting for the dialog's answer when the timer deletes the parent, and the
    // dialog goes with it as its child. No button ever answers, so the destruction itself has to
    // end the wait, with an empty result.
    auto task = runAppDialog(dialog, QStringLiteral("test"));
    QTimer::singleShot(0, parent, [parent] { delete parent; });
    EXPECT_EQ(waitForTask(std::move(task), std::chrono::seconds(2)), std::nullopt);
}

// The dialog's width depends on the number of cards: two give 448 px, three give 600 px. In a 420
// px window the compact rule wins with 420 − 24 = 396, whatever the cards would like.
TEST_F(FormDialogTest, ChoiceDialogWidthAndCardLayout)
{
    const QList<AppChoiceOption> two { { 1, AppIconKind::calendar, "Receita",
                                           "Plano de acompanhamento ou serviço avulso" },
        { 2, AppIconKind::add, "Despesa", "Conta a pagar" } };
    QList<AppChoiceOption> three = two;
    three.append({ 3, AppIconKind::palette, "Outro", "Outro lançamento" });
    AppChoiceDialog twoDialog(m_page, two, "O arquivo sai com os filtros que estão na tela.", "Exportar o cronograma");
    EXPECT_EQ(twoDialog.width(), 448);
    AppChoiceDialog threeDialog(m_page, three, "", "Exportar");
    EXPECT_EQ(threeDialog.width(), 600);
    EXPECT_TRUE(threeDialog.cardsInOneRow());
    resizeWindow(420);
    AppChoiceDialog compact(m_page, three, "", "Exportar");
    EXPECT_EQ(compact.width(), 396);
    // Without any spacing, 552 px would give three cards 184 px each but five just about 110 px,
    // which is too narrow, so five have to be stacked.
    EXPECT_TRUE(AppChoiceDialog::fitsInOneRow(552, 3));
    EXPECT_FALSE(AppChoiceDialog::fitsInOneRow(552, 5));

    auto task = showAppChoiceDialog(m_page, two, "", "Exportar");
    AppChoiceDialog* open = nullptr;
    // The dialogs built above were not shown, so the search for a visible one finds just the
    // dialog that this task opened.
    ASSERT_TRUE(waitUntil([&] { return (open = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    // One click on a card is the whole answer. The result is the option's own value, 2, and not
    // the position of the card, which is 1.
    QTest::mouseClick(open->cards().at(1), Qt::LeftButton);
    EXPECT_EQ(waitForTask(std::move(task)), QVariant(2));
}

TEST_F(FormDialogTest, AChoiceCardIsTakenFromTheKeyboard)
{
    const QList<AppChoiceOption> options { { 1, AppIconKind::calendar, "Receita", "Serviço avulso" },
        { 2, AppIconKind::add, "Despesa", "Conta a pagar" }, { 3, AppIconKind::palette, "Outro", "Outro lançamento" } };
    const struct
    {
        Qt::Key key;
        int card;
    } cases[] = { { Qt::Key_Return, 1 }, { Qt::Key_Enter, 2 }, { Qt::Key_Space, 0 } };
    // The array counts cards from 0 and the options' values start at 1, hence the + 1 in the
    // expected answer. Each key is tried on a different card, so a key that took the first card
    // regardless of focus would be noticed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto task = showAppChoiceDialog(m_page, options, "", "Registrar");
        AppChoiceDialog* open = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (open = visibleDialog<AppChoiceDialog>()) != nullptr; }));
        AppChoiceCard* card = open->cards().at(c.card);
        // Setting focus from code also works on a widget that Tab passes by, so the policy is
        // checked on its own.
        ASSERT_NE(card->focusPolicy() & Qt::TabFocus, 0);
        card->setFocus(Qt::TabFocusReason);
        QTest::keyClick(card, c.key);
        EXPECT_EQ(waitForTask(std::move(task)), QVariant(c.card + 1));
    }
}

TEST_F(FormDialogTest, DateRangeDialogChecksBothDates)
{
    CompactDateRangeDialog dialog(m_page, std::nullopt, {});
    dialog.show();
    struct Case
    {
        const char* start;
        const char* end;
        const char* error;
    };
    // The dates are typed as bare digits and the field adds the slashes. 9 March after 10 March is
    // an order error. 31 February is no date at all, so it gets the same message as an empty
    // field, and this is checked before the order.
    const Case cases[] = {
        { "10032027", "09032027", "A data de término vem antes da de início." },
        { "10032027", "", "Preencha as duas datas como dia/mês/ano." },
        { "31022027", "10032027", "Preencha as duas datas como dia/mês/ano." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        retype(dialog.startEdit(), QString::fromLatin1(c.start));
        retype(dialog.endEdit(), QString::fromLatin1(c.end));
        dialog.apply();
        EXPECT_EQ(dialog.errorText(), QString::fromUtf8(c.error));
        EXPECT_TRUE(dialog.isVisible());
        // The dialog grows to show the line instead of hiding it below its fold.
        const QWidget* viewport = dialog.scrollArea()->viewport();
        const auto* line = dialog.findChild<QLabel*>(QStringLiteral("dateRangeError"));
        // The error line has to start at or below the end field and lie wholly inside the
        // viewport. The dialog grows through layout events, so this is waited for.
        ASSERT_TRUE(waitUntil([&] {
            const QRect shown(line->mapTo(viewport, QPoint(0, 0)), line->size());
            const int fieldsEnd = dialog.endEdit()->mapTo(viewport, QPoint(0, dialog.endEdit()->height())).y();
            return shown.top() >= fieldsEnd && viewport->rect().contains(shown);
        }));
        // A range of 0 means that nothing is left to scroll: the dialog made room for the line.
        EXPECT_EQ(dialog.scrollArea()->verticalScrollBar()->maximum(), 0);
        // QFontInfo gives the size really used on the screen. QFont::pixelSize() would answer -1
        // for a font that was set in points.
        EXPECT_LT(QFontInfo(line->font()).pixelSize(), QFontInfo(dialog.endEdit()->font()).pixelSize())
            << "the error is in the small body size";
    }
    grabToPng(&dialog, QStringLiteral("date_range_dialog_error"));
    // Any edit takes the message away, even when the dates are still wrong. The refused 31/02/2027
    // stays in the field as it was typed, ready to be corrected.
    QTest::keyClick(dialog.endEdit(), Qt::Key_1);
    EXPECT_EQ(dialog.errorText(), QString());
    EXPECT_EQ(dialog.startEdit()->text(), QStringLiteral("31/02/2027"));

    // The same day at both ends is a valid range of one day. The first dialog is still on the
    // screen, so it is named as the one to skip.
    auto task = showCompactDateRangeDialog(m_page, DateRange { QDate(2027, 3, 10), QDate(2027, 3, 10) }, {});
    CompactDateRangeDialog* open = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (open = visibleDialog<CompactDateRangeDialog>({ &dialog })) != nullptr; }));
    EXPECT_EQ(open->startEdit()->text(), QStringLiteral("10/03/2027"));
    open->apply();
    EXPECT_EQ(waitForTask(std::move(task)), (DateRange { QDate(2027, 3, 10), QDate(2027, 3, 10) }));
}

// The calendar and the clock inside the typed fields open from the keyboard too: Alt+Down or F4.
TEST_F(FormDialogTest, TypedDateAndTimeFieldsOpenTheirPickerFromTheKeyboard)
{
    // The picker's dialog while it is shown.
    const auto openPicker = [](const char* name) -> QDialog* {
        // The picker is a window of its own and not a child found through the field, so all
        // widgets are searched for a named part of it, and window() then leads from that part to
        // its dialog.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() == QLatin1String(name) && widget->isVisible())
                return qobject_cast<QDialog*>(widget->window());
        }
        return nullptr;
    };
    CompactDateRangeDialog range(m_page, std::nullopt, {});
    range.show();
    // Alt+Down is tried on the date and F4 on the time, one key for each kind of field.
    QTest::keyClick(range.startEdit(), Qt::Key_Down, Qt::AltModifier);
    QDialog* calendar = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (calendar = openPicker("appDatePickerCalendar")) != nullptr; }));
    // The first picker has to be gone before the next step, because the search looks through the
    // whole application.
    calendar->reject();
    ASSERT_TRUE(waitUntil([&] { return openPicker("appDatePickerCalendar") == nullptr; }));

    TimeRangeDialog times(m_page, QStringLiteral("Expediente"), QStringLiteral("08:00"), QStringLiteral("18:00"), {});
    times.show();
    auto* startEdit = times.startField()->findChild<QLineEdit*>(QStringLiteral("appTimeFieldEdit"));
    ASSERT_NE(startEdit, nullptr);
    QTest::keyClick(startEdit, Qt::Key_F4);
    QDialog* clock = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (clock = openPicker("appTimePickerEdit")) != nullptr; }));
    clock->reject();
    ASSERT_TRUE(waitUntil([&] { return openPicker("appTimePickerEdit") == nullptr; }));
    EXPECT_EQ(times.startField()->text(), QStringLiteral("08:00")) << "a dismissed clock changes nothing";
}

TEST_F(FormDialogTest, TimeRangeDialogNeedsValidTimesInOrder)
{
    TimeRangeDialog dialog(m_page, QStringLiteral("Expediente"), QStringLiteral("08:00"), QStringLiteral("08:00"), {});
    dialog.show();
    // Equal times are refused, unlike equal dates in the date range: 08:00 to 08:00 would last no
    // time. The dialog stays open.
    dialog.confirm();
    EXPECT_TRUE(dialog.isVisible());

    // With the start empty, the message goes under that field alone, and the valid end stays
    // unmarked.
    dialog.startField()->setText({});
    dialog.confirm();
    EXPECT_EQ(dialog.startField()->frame()->errorText(), QStringLiteral("Informe o horário."));
    EXPECT_EQ(dialog.endField()->frame()->errorText(), QString());
    EXPECT_TRUE(dialog.isVisible());

    TimeRangeDialogSettings settings;
    settings.askTitle = true;
    auto task = showTimeRangeDialog(
        m_page, QStringLiteral("Bloqueio"), QStringLiteral("00:00"), QStringLiteral("23:59"), settings);
    TimeRangeDialog* open = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (open = visibleDialog<TimeRangeDialog>({ &dialog })) != nullptr; }));
    // The spaces round the title are cut off in the result: \"  Almoço \" comes back as
    // \"Almoço\". The title is there to be filled because the settings ask for it.
    open->titleEdit()->setText(QStringLiteral("  Almoço "));
    open->confirm();
    EXPECT_EQ(waitForTask(std::move(task)),
        (TimeRangeResult { QStringLiteral("00:00"), QStringLiteral("23:59"), QStringLiteral("Almoço") }));
    // Hours run from 00 to 23, so 24:00 is invalid and is not taken as the end of the day.
    EXPECT_EQ(AppTimeField::validationMessage(QStringLiteral("24:00"), false),
        QStringLiteral("Horário inválido (use HH:MM)."));
}

// The date field's clear button is named after its label in lower case; disabled, it keeps its value behind a
// plain calendar mark and opens no calendar.
TEST_F(FormDialogTest, DateFieldClearsByItsLabelAndStaysShutWhenDisabled)
{
    auto* field = new AppDateField(QStringLiteral("Vencimento"), m_page);
    m_page->layout()->addWidget(field);
    // The value is set before the signal is connected, so the list of changes starts empty and the
    // first entry is the one made by the clear button.
    field->setValue(QDate(2027, 3, 10));
    std::vector<QDate> changes;
    QObject::connect(field, &AppDateField::valueChanged, field, [&](QDate date) { changes.push_back(date); });
    auto* clear = qobject_cast<AppIconButton*>(field->box()->trailing());
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->toolTip(), QStringLiteral("remover vencimento"));
    // Clearing reports one change that carries an invalid date, which is how this field says that
    // it has no value. Listeners have to check isValid() before they use the date.
    clear->click();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_FALSE(changes.front().isValid());

    field->setValue(QDate(2027, 3, 10));
    field->setEnabled(false);
    // What stands at the end of the box depends on the state: the clear button before, and a plain
    // calendar mark now that the field is disabled, although it has a value again.
    EXPECT_EQ(field->box()->trailing()->objectName(), QStringLiteral("appDateFieldCalendar"));
    EXPECT_EQ(field->box()->shownText(), QStringLiteral("10/03/2027"));
    field->open();
    // Lets a dialog that was queued for opening appear, so that the check for none below is not
    // simply made too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(visibleDialog<AppDialog>(), nullptr);
    // Still one change: setting the value from code and calling open() on a disabled field report
    // nothing.
    EXPECT_EQ(changes.size(), 1u);
}

TEST(CardFormDialogRulesTest, ExpiryIsMonthAndFourDigitYearNotInThePast)
{
    // The day is passed in, so the results do not depend on when the tests run.
    const QDate today(2027, 6, 15);
    // Months 13 and 00 and a text without a year are errors of form. \"12/203\" is read as the
    // year 203 and is therefore told as expired, not as badly written. On 15 June 2027 a card of
    // 05/2027 has run out, while one of 06/2027 is good to the end of its month.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        { "13/2030", QStringLiteral("Use MM/AAAA") },
        { "00/2030", QStringLiteral("Use MM/AAAA") },
        { "12", QStringLiteral("Use MM/AAAA") },
        { "12/203", QStringLiteral("Cartão vencido") },
        { "05/2027", QStringLiteral("Cartão vencido") },
        { "06/2027", std::nullopt },
        { "01/2028", std::nullopt },
    };
    for (const auto& [text, error] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(CardFormDialog::expiryError(QString::fromLatin1(text), today), error);
    }
}

namespace {

// The card form's inputs in form order, found by their names.
QList<QLineEdit*> cardDialogInputs(const QWidget& dialog)
{
    // The order of the names is a contract: filling pairs the values with the inputs by position,
    // and the expected errors are listed in the same order. A new field has to be added in its
    // place here and in those lists.
    QList<QLineEdit*> inputs;
    for (const char* name : { "cardNumber", "cardPrintedName", "cardExpiry", "cardCvv", "cardFullName", "cardDocument",
             "cardEmail", "cardPhone", "cardPostcode", "cardAddressNumber" })
        inputs.append(dialog.findChild<QLineEdit*>(QLatin1String(name)));
    return inputs;
}

} // namespace

class CardFormTest : public KitTest
{
protected:
    // Takes one value for each of the ten inputs, in form order; a shorter list would be read past
    // its end. An empty string clears the input.
    void fill(CardFormDialog& dialog, const QStringList& values)
    {
        const QList<QLineEdit*> inputs = cardDialogInputs(dialog);
        for (int i = 0; i < inputs.size(); ++i)
            retype(inputs.at(i), values.at(i));
    }

    // The dialog is given no date to check against, so a fixed year would one day make these cards
    // expire. The next calendar year keeps December valid whenever the tests run.
    const QString m_nextYear = QString::number(QDate::currentDate().year() + 1);
};

TEST_F(CardFormTest, RefusesInvalidFieldsAndKeepsTheFormWhenTheSaveFails)
{
    int calls = 0;
    QJsonObject saved;
    bool failNext = true;
    // The lambda is kept in a local variable and captures by reference, so it and the counters
    // have to outlive the dialog's saves. The card comes by value because a coroutine may still
    // need it after its caller has moved on.
    CardFormDialog::SaveCard save = [&](QJsonObject card) -> QCoro::Task<> {
        ++calls;
        saved = card;
        if (failNext)
            throw PlainFailure(QStringLiteral("recusado"));
        co_return;
    };
    auto* dialog = new CardFormDialog(m_page, save, QStringLiteral("O cartão fica salvo para cobranças."));
    dialog->show();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // Nine values here are wrong and one is merely untidy: the printed name in small letters is
    // turned into capitals instead of being refused, so its place in the list of errors stays
    // empty.
    fill(*dialog, { "123456789012", "ana souza", "13/2030", "12", "", "123", "ana", "119876543", "0123", "" });
    dialog->save();
    // The form checks its fields first, so a refused form must not reach the function that stores
    // the card.
    EXPECT_EQ(calls, 0);
    QStringList errors;
    for (QLineEdit* input : cardDialogInputs(*dialog))
        errors.append(fieldFrameOf(input)->errorText());
    EXPECT_EQ(errors,
        (QStringList { "Número do cartão inválido", "", "Use MM/AAAA", "CVV inválido", "Obrigatório",
            "CPF ou CNPJ inválido", "E-mail inválido", "Telefone inválido", "CEP inválido", "Obrigatório" }));
    EXPECT_EQ(
        fieldFrameOf(cardDialogInputs(*dialog).last())->helperText(), QStringLiteral("Só o número, sem complemento"));
    EXPECT_EQ(cardDialogInputs(*dialog).at(1)->text(), QStringLiteral("ANA SOUZA"));
    EXPECT_TRUE(cardDialogInputs(*dialog).first()->hasFocus());

    // The expiry is typed without its slash, which the field puts in. The number has 19 digits and
    // the code has four, and both are accepted.
    fill(*dialog,
        { "4917610000000000003", "ANA SOUZA", "12" + m_nextYear, "1234", "Ana Souza", "12345678901", "ana@x.com",
            "1132104567", "01234567", "120" });
    EXPECT_EQ(cardDialogInputs(*dialog).at(2)->text(), "12/" + m_nextYear);
    dialog->save();
    ASSERT_TRUE(waitUntil([&] { return !dialog->failureText().isEmpty(); }));
    // The dialog's line is put together from three parts: what did not happen, the action's own
    // label and the reason. The notice on the page leaves the first part out.
    EXPECT_EQ(dialog->failureText(), QStringLiteral("Cartão não cadastrado: Erro ao salvar o cartão: recusado"));
    EXPECT_TRUE(tests::noticesOn(*m_page).contains(QStringLiteral("Erro ao salvar o cartão: recusado")))
        << "the notice tells the reason alone: " << tests::noticesOn(*m_page).join(u'|').toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isSaving());
    // The fields arrive in the shape the service reads: the month as a number, the holder as an
    // object inside the card, and the document and the phone as digits.
    EXPECT_EQ(saved.value(u"number").toString(), QStringLiteral("4917610000000000003"));
    EXPECT_EQ(saved.value(u"expiry_month").toInt(), 12);
    EXPECT_EQ(saved.value(u"holder").toObject().value(u"cpf_cnpj").toString(), QStringLiteral("12345678901"));
    EXPECT_EQ(saved.value(u"holder").toObject().value(u"phone").toString(), QStringLiteral("1132104567"));

    failNext = false;
    QPointer<CardFormDialog> guard(dialog);
    // The same dialog is saved again without filling it in, so the values must have survived the
    // failure. Two calls in total show that the refused form at the start made none.
    dialog->save();
    ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
    EXPECT_EQ(calls, 2);
    delete guard.data();
}

// A card whose answer was lost may be stored: the dialog says it could not confirm (never "não cadastrado"), and
// the next press sends the card under the same key, so the service keeps it once; after a definite answer the
// next press is a new action.
TEST_F(CardFormTest, ALostAnswerIsToldAsUnknownAndRetriedUnderItsKey)
{
    const ApiRequest store = ApiRequest::post(QStringLiteral("/v1/billing/patient-payments/cards"));
    QList<QByteArray> keys;
    CardFormDialog::SaveCard save = [&](QJsonObject) -> QCoro::Task<> {
        // The key is read inside the save, while the dialog's write action is the current one, and
        // for the same request each time. What differs between the calls is thus the action and
        // not the request.
        keys.append(readProvider(writeActionSlotProvider).keyFor(store));
        // The key has just been added, so a size of 1 means the first call. The three calls end in
        // turn with a lost answer, a refusal and a success.
        if (keys.size() == 1)
            throw RequestFailure(RequestFailure::Kind::ReceiveTimeout, store, QStringLiteral("timed out"), true);
        if (keys.size() == 2)
            throw PlainFailure(QStringLiteral("recusado"));
        co_return;
    };
    auto* dialog = new CardFormDialog(m_page, save, QStringLiteral("O cartão fica salvo para cobranças."));
    QPointer<CardFormDialog> guard(dialog);
    dialog->show();
    fill(*dialog,
        { "4917610000000000003", "ANA SOUZA", "12" + m_nextYear, "123", "Ana Souza", "12345678901", "ana@x.com",
            "1132104567", "01234567", "120" });
    dialog->save();
    ASSERT_TRUE(waitUntil([&] { return !dialog->failureText().isEmpty(); }));
    EXPECT_EQ(dialog->failureText(), ErrorTexts::unconfirmedSave);
    settleLayouts();
    // Scrolls to the end of the form so that the picture shows its last part.
    dialog->scrollArea()->verticalScrollBar()->setValue(dialog->scrollArea()->verticalScrollBar()->maximum());
    tests::grabDialogToPng(dialog, QStringLiteral("card_form_unconfirmed"));
    EXPECT_TRUE(tests::noticesOn(*m_page).contains(ErrorTexts::unconfirmedSave))
        << tests::noticesOn(*m_page).join(u'|').toStdString();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(cardDialogInputs(*dialog).first()->text(), QStringLiteral("4917610000000000003"));

    dialog->save();
    // The text of the first failure is still there when the second save starts, so waiting for any
    // text would end at once. The wait looks for the new reason instead.
    ASSERT_TRUE(waitUntil([&] { return dialog->failureText().endsWith(QStringLiteral("recusado")); }));
    EXPECT_EQ(dialog->failureText(), QStringLiteral("Cartão não cadastrado: Erro ao salvar o cartão: recusado"));
    dialog->save();
    ASSERT_TRUE(waitUntil([&] { return !guard || !guard->isVisible(); }));
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(1), keys.at(0)) << "the retry after a lost answer is the same card";
    EXPECT_NE(keys.at(2), keys.at(1)) << "after a refusal the next press is a new action";
    delete guard.data();
}

// A question long in its title and its text shows both whole, and its buttons whole, at 1366 and 1024 px.
TEST_F(FormDialogTest, AConfirmationSizesToItsTextAndButtons)
{
    for (const int width : { 1366, 1024 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, width == 1366 ? 768 : 700);
        const ConfirmOptions question { QStringLiteral("Tem certeza que deseja continuar?"),
            QStringLiteral("O sistema encontrou 2 problemas neste horário:\n• O profissional já tem um atendimento "
                           "às 15:00.\n• A sala está reservada para uma limpeza semanal.\n\nVocê pode agendar assim "
                           "mesmo. A confirmação fica registrada na auditoria, com o aviso que foi ignorado."),
            QStringLiteral("Agendar mesmo assim"), QStringLiteral("Voltar e ajustar") };
        auto asked = confirmAction(&m_window, question);
        AppDialog* dialog = nullptr;
        // The question is raised by a task that stays open until it is answered, so the dialog is
        // looked for while that task is still held.
        ASSERT_TRUE(waitUntil([&] {
            dialog = visibleDialog<AppDialog>();
            return dialog != nullptr;
        }));
        settleLayouts();
        grabToPng(dialog, QStringLiteral("confirm_dialog_%1").arg(width));
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->isVisible() || label->text().isEmpty())
                continue;
            SCOPED_TRACE(label->text().toStdString());
            // heightForWidth() gives the height the text needs when wrapped to the label's present
            // width. A label lower than that hides its last lines.
            EXPECT_GE(label->height(), label->heightForWidth(label->width())) << "no line is cut";
            EXPECT_TRUE(dialog->rect().contains(QRect(label->mapTo(dialog, QPoint()), label->size())));
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (!button->isVisible() || button->text().isEmpty())
                continue;
            SCOPED_TRACE(button->text().toStdString());
            // The size hint has room for the whole label, so a narrower button would cut its text.
            EXPECT_GE(button->width(), button->sizeHint().width()) << "the label is whole";
            EXPECT_TRUE(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint()), button->size())));
        }
        // Closing without a choice counts as no. The task is also finished here, so the next width
        // starts with no question left open.
        dialog->reject();
        EXPECT_FALSE(waitForTask(std::move(asked)));
    }
}

// The items a question is about stand in a list under it: a short list takes its own height, a long one stops at
// 240 px and scrolls, so the buttons stay on the screen.
TEST_F(FormDialogTest, AConfirmationsListScrollsPastTwoHundredFortyPixels)
{
    resizeWindow(1024, 700);
    for (const int count : { 2, 30 }) {
        SCOPED_TRACE(count);
        ConfirmOptions question { QStringLiteral("Agendamentos no intervalo"), QStringLiteral("Bloquear mesmo assim?"),
            QStringLiteral("Bloquear mesmo assim") };
        question.rowIcon = QStringLiteral("event");
        for (int i = 0; i < count; ++i)
            question.rows.append({ QStringLiteral("Paciente %1").arg(i + 1), QStringLiteral("15/12 12:00") });
        auto asked = confirmAction(&m_window, question);
        AppDialog* dialog = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<AppDialog>()) != nullptr; }));
        settleLayouts();
        auto* list = dialog->findChild<QScrollArea*>(QStringLiteral("confirmList"));
        ASSERT_TRUE(list);
        // Rows below the visible part exist as well: all 30 are built, and scrolling just moves
        // them into view.
        EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("confirmListRow")).size(), count);
        // The long list has to stand at exactly 240 px, since a smaller height would waste the
        // room it may use. Two rows have to stay under it, so the limit does not act as a fixed
        // height.
        if (count > 10) {
            EXPECT_EQ(list->height(), 240);
        } else {
            EXPECT_LT(list->height(), 240);
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->isVisible() && !button->text().isEmpty()) {
                EXPECT_TRUE(dialog->rect().contains(QRect(button->mapTo(dialog, QPoint()), button->size())));
            }
        }
        dialog->reject();
        EXPECT_FALSE(waitForTask(std::move(asked)));
    }
}

// Text that arrives after the dialog opened (a load's answer) takes every line it wraps to, however many
// lines each label holds.
TEST_F(FormDialogTest, TextArrivingAfterTheDialogOpenedIsShownWhole)
{
    const QString sentence = QStringLiteral("E-mails enviados para o endereço abaixo viram conversas nesta caixa de "
                                            "entrada da clínica, com a resposta de cada paciente.");
    for (const int repeats : { 1, 3 }) {
        SCOPED_TRACE(repeats);
        auto* dialog = new AppDialog(&m_window);
        dialog->setFixedWidth(440);
        auto* column = new QVBoxLayout(dialog);
        auto* placeholder = new QLabel(QStringLiteral("…"), dialog);
        column->addWidget(placeholder);
        column->addWidget(new QPushButton(QStringLiteral("Fechar"), dialog));
        dialog->open();
        ASSERT_TRUE(waitUntil([dialog] { return dialog->isVisible(); }));
        settleLayouts();
        // The placeholder leaves the layout when it is deleted, so the button is the one item left
        // in it.
        delete placeholder;
        QList<QLabel*> lines;
        for (const QString& text : { sentence.repeated(repeats), QStringLiteral("atendimento@entrada.dev") }) {
            auto* line = new QLabel(text, dialog);
            // Wrapping ties the height to the width. The dialog is fixed at 440 px, so longer text
            // can just make it taller, and it has to do so after it was first sized.
            line->setWordWrap(true);
            // Puts the line before the last item, the button. With the button alone the count is 1
            // and the first line goes to 0; the second then goes to 1, below the first.
            column->insertWidget(column->count() - 1, line);
            lines.append(line);
        }
        settleLayouts();
        for (const QLabel* line : std::as_const(lines)) {
            SCOPED_TRACE(line->text().toStdString());
            ASSERT_TRUE(waitUntil([line] { return line->height() >= line->heightForWidth(line->width()); }))
                << line->height() << " of " << line->heightForWidth(line->width());
        }
        delete dialog;
    }
}

// A window narrowed under an open dialog and widened back: the dialog takes its content's height for each
// width, within the window, so the fields of a tabbed form stay on show (scrolling when they do not fit)
// and nothing stays taller than the window it came back to.
TEST_F(FormDialogTest, AnOpenDialogFollowsItsContentAsTheWindowNarrowsAndWidens)
{
    struct Case
    {
        const char* name;
        bool tabbed;
    };
    for (const Case c : { Case { "tabbed", true }, Case { "plain", false } }) {
        SCOPED_TRACE(c.name);
        resizeWindow(1366, 768);
        // At 1366 px the width is 0.88 × 1366, about 1202, between the base and the cap. At 1024
        // px the base of 1000 gives way to 1024 − 64 = 960, and at 520 px the compact rule leaves
        // 496.
        auto* dialog = new AppFormDialog(m_page, QStringLiteral("Item"),
            FormDialogSizing { .baseWidth = 1000, .cap = 1320, .heightFraction = 0.92 });
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        // This text makes the height depend on the width: it takes more lines in the narrow
        // window, so a height kept from the wide one would be wrong.
        auto* note
            = new QLabel(QStringLiteral("Um aviso longo que quebra em mais linhas quando a janela fica estreita."));
        note->setWordWrap(true);
        column->addWidget(note);
        QList<QLineEdit*> inputs;
        for (int i = 0; i < 8; ++i) {
            inputs.append(new QLineEdit);
            column->addWidget(new AppFieldFrame(QStringLiteral("Campo %1").arg(i + 1), inputs.last()));
        }
        // Inside a tab widget the page's wish for height reaches the dialog through one more
        // container. Both forms have to behave alike, so the same page is used in either.
        if (c.tabbed) {
            auto* tabs = new QTabWidget;
            tabs->addTab(page, QStringLiteral("Detalhes"));
            tabs->addTab(new QWidget, QStringLiteral("Histórico"));
            dialog->fields()->addFullWidthField(tabs);
        } else {
            dialog->fields()->addFullWidthField(page);
        }
        dialog->setActions({ new QPushButton(QStringLiteral("Fechar")) });
        dialog->open();
        ASSERT_TRUE(waitUntil([&] { return dialog->isVisible(); }));
        settleLayouts();
        const int opened = dialog->height();
        QScrollArea* scroll = dialog->scrollArea();
        const auto inView = [scroll](QWidget* field) {
            const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
            return scroll->viewport()->rect().contains(shown);
        };
        // The last size is the one the dialog opened at, which lets the test compare the height
        // after the whole round trip with the first one.
        for (const QSize window : { QSize(520, 768), QSize(1024, 700), QSize(1366, 768) }) {
            SCOPED_TRACE(window.width());
            resizeWindow(window.width(), window.height());
            settleLayouts();
            EXPECT_LE(dialog->height(), window.height());
            EXPECT_LE(dialog->height(), dialog->maximumHeight());
            // The height the page needs at its present width. heightForWidth() can answer -1 for a
            // widget whose height does not depend on its width, and the minimum size then takes
            // over.
            const int wanted = std::max(page->heightForWidth(page->width()), page->minimumSizeHint().height());
            EXPECT_GE(page->height(), wanted) << "the fields are not squashed";
            EXPECT_GE(scroll->viewport()->height(), std::min(wanted, 300)) << "room to see the fields";
            EXPECT_TRUE(inView(inputs.first()));
            // Scrolling is asked for again at each try, because the range of the scroll bar may
            // still grow while the layout settles.
            const auto reached = [&](QWidget* field) {
                scroll->ensureWidgetVisible(field);
                return inView(field);
            };
            EXPECT_TRUE(waitUntil([&] { return reached(inputs.last()); })) << "the last field is reached by scrolling";
            // Back to the top, so the next size finds the first field in view for the right
            // reason.
            scroll->verticalScrollBar()->setValue(0);
            grabToPng(dialog, QStringLiteral("form_dialog_resized_%1_%2").arg(c.name).arg(window.width()));
        }
        EXPECT_EQ(dialog->height(), opened) << "back to the height it opened with";
        delete dialog;
    }
}

TEST_F(FormDialogTest, AColumnOfManyCardsScrollsInALowWindowAndKeepsEachCardWhole)
{
    resizeWindow(1024, 700);
    QList<AppChoiceOption> suppliers;
    // The values run from 0 to 7, so the last of the eight cards answers 7.
    for (int i = 0; i < 8; ++i)
        suppliers.append({ i, AppIconKind::handshake, QStringLiteral("Fornecedor %1").arg(i), "Razão social" });
    auto task = showAppChoiceDialog(m_page, suppliers, QString(), "Este fornecedor já está cadastrado como…");
    AppChoiceDialog* open = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (open = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    EXPECT_FALSE(open->cardsInOneRow());
    EXPECT_LE(open->frameGeometry().height(), 700);
    for (const AppChoiceCard* card : open->cards()) {
        SCOPED_TRACE(card->objectName().toStdString());
        // A column squeezed into a low window would press the cards below the height they need;
        // scrolling has to take up the difference.
        EXPECT_GE(card->height(), card->minimumSizeHint().height());
    }
    // The last card is reached by scrolling, and chosen.
    auto* scroll = open->findChild<QScrollArea*>(QStringLiteral("appChoiceCards"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    // A click aimed at a card outside the view would not land on what the user sees, so the card
    // is brought into view first.
    scroll->ensureWidgetVisible(open->cards().last());
    QTest::mouseClick(open->cards().last(), Qt::LeftButton);
    EXPECT_EQ(waitForTask(std::move(task)), QVariant(7));
}

// A field the dialog builds once it is open (a load's answer, a row added) is walked before its buttons, and the
// title's close button keeps its own turn.
TEST_F(FormDialogTest, TabReachesAFieldBuiltAfterOpeningBeforeTheButtons)
{
    auto* dialog = new AppFormDialog(m_page, QStringLiteral("Nova tarefa"));
    auto* title = new QLineEdit;
    dialog->fields()->addField(title);
    auto* cancel = new QPushButton(QStringLiteral("Cancelar"));
    auto* save = new QPushButton(QStringLiteral("Salvar"));
    dialog->setActions({ cancel, save });
    QPointer<AppFormDialog> guard(dialog);
    dialog->open();
    dialog->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    auto* late = new QLineEdit;
    // Added after the buttons were created and shown. Qt's tab order follows creation unless it is
    // set, so without a new order this field would come after Save.
    dialog->fields()->addField(late);
    ASSERT_TRUE(waitUntil([late] { return late->isVisible(); }));
    settleLayouts();
    title->setFocus(Qt::TabFocusReason);
    QList<QWidget*> walked { title };
    // Six presses of Tab, each adding one entry to the list that begins with the title. That is
    // enough to pass the new field and both buttons and to see where the focus goes after them.
    for (int step = 0; step < 6 && walked.size() < 8; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.append(QApplication::focusWidget());
    }

    const qsizetype lateAt = walked.indexOf(late);
    const qsizetype cancelAt = walked.indexOf(cancel);
    const qsizetype saveAt = walked.indexOf(save);
    // The walk has to be title, new field, Cancel, Save. A widget that was not reached has the
    // index -1, so it fails here too.
    EXPECT_TRUE(lateAt == 1 && cancelAt == 2 && saveAt == 3) << lateAt << " " << cancelAt << " " << saveAt;
    const QList<AppDialogTitle*> heads = dialog->findChildren<AppDialogTitle*>();
    // A close button may come after Save or not be reached at all, which gives -1. What is ruled
    // out is a place between the title field and Save.
    for (QAbstractButton* close :
        heads.isEmpty() ? QList<QAbstractButton*> {} : heads.first()->findChildren<QAbstractButton*>())
        EXPECT_FALSE(walked.indexOf(close) > 0 && walked.indexOf(close) < saveAt)
            << "the title's close stays out of the body's turn";
    delete guard.data();
}
