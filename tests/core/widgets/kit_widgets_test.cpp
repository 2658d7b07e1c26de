// The other pieces of the kit as a user meets them: masked fields, the drag scroller, KPI layouts, cards,
// tab and segmented bars, list rows, the filter bar, colour pickers and the small utilities.

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_action_chip.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/buttons/app_settings_button.h"
#include "core/widgets/color/app_color_picker_field.h"
#include "core/widgets/color/color_picker_dialog.h"
#include "core/widgets/color/color_swatch_button.h"
#include "core/widgets/color/hsv_color_dialog.h"
#include "core/widgets/color/hue_slider.h"
#include "core/widgets/color/saturation_value_picker.h"
#include "core/widgets/data/app_clickable_table_row.h"
#include "core/widgets/data/app_interactive_list_row.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/data/kpi_grid.h"
#include "core/widgets/data/member_pair_row.h"
#include "core/widgets/data/sortable_header_label.h"
#include "core/widgets/fields/app_date_field.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_picker_field.h"
#include "core/widgets/fields/email_typo_hint.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "core/widgets/navigation/app_tab_count.h"
#include "core/widgets/navigation/app_tab_scroll_arrow.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/horizontal_drag_scroll_view.h"
#include "core/widgets/navigation/scroll_jump_buttons.h"
#include "core/widgets/navigation/scroll_more_hint.h"
#include "core/widgets/page/page_gutter_scope.h"
#include "core/widgets/page/page_horizontal_bleed.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/scope/unit_selection_dialog.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "features/whatsapp/whatsapp_delivery_icon.h"

#include "keyboard_focus.h"
#include "kit_test.h"
#include "restyle_counter.h"
#include "screenshot.h"
#include "signal_receivers.h"
#include "wait_for.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryFile>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace oravela;
using oravela::tests::grabDialogToPng;
using oravela::tests::grabToPng;
using oravela::tests::KitTest;
using oravela::tests::retype;
using oravela::tests::settleLayouts;
using oravela::tests::type;
using oravela::tests::visibleDialog;
using oravela::tests::waitForTask;
using oravela::tests::waitUntil;

// Drives the kit's widgets with synthetic keys, clicks, wheels, enter events and layout passes in
// the fixture's window, then reads back text, signals, focus, geometry and pixels. The usual path
// is to place a widget, let pending work run with processEvents, a flush of layout requests or
// waitUntil, act on it, and read the result. Geometry means little before a layout pass, and tests
// that walk the Tab order activate the window first because focus needs an active window. A
// derived fixture adds one filter bar for the tests of that widget. Several tests loop over cases
// and delete a case's widgets at its end, so the next one starts on the same page.
class KitWidgetsTest : public KitTest
{
};

// Text reaches a masked field in three ways here: typed key by key, handed over raw with
// setMaskedText, and set with plain setText. In each the field ends up showing text in the mask's
// shape.
TEST_F(KitWidgetsTest, MaskedLineEditsShowOnlyFormattedText)
{
    auto* cpf = place(new QLineEdit);
    installInputFormatter(cpf, AppMasks::cpf());
    // The spy connects after the formatter is installed, so it hears what a page's own listener,
    // connected later than the mask, would hear.
    QSignalSpy changes(cpf, &QLineEdit::textChanged);
    type(cpf, QStringLiteral("12345678901"));
    EXPECT_EQ(cpf->text(), QStringLiteral("123.456.789-01"));
    // No intermediate, unformatted text ever reaches the listeners.
    const PatternMask mask(AppMasks::cpfPattern);
    // Masking a text that already has the mask's shape must give the same text. A raw "1234" heard
    // by a listener would fail here, since the mask would turn it into "123.4".
    for (const QList<QVariant>& change : changes)
        EXPECT_EQ(change.first().toString(), mask.maskText(change.first().toString()));
    // Backspace takes the last digit only: the dash stays because the 0 still follows it.
    QTest::keyClick(cpf, Qt::Key_Backspace);
    EXPECT_EQ(cpf->text(), QStringLiteral("123.456.789-0"));

    auto* amount = place(new QLineEdit);
    installInputFormatter(amount, AppMasks::currency());
    // Typed digits are read as cents, so 123456 becomes 1.234,56, with the thousands dot and the
    // decimal comma put in by the mask. The space after R$ is a no-break one, and an ordinary
    // space in the expected text would not match.
    type(amount, QStringLiteral("123456"));
    EXPECT_EQ(amount->text(), QStringLiteral("R$\u00A01.234,56"));
    // The way back yields whole cents: the symbol, the dot and the comma are dropped and 123456
    // comes out as typed, with no rounding through a fraction.
    EXPECT_EQ(AppMasks::parseCurrencyCents(amount->text()), 123456);

    auto* date = place(new QLineEdit);
    installInputFormatter(date, AppMasks::date());
    setMaskedText(date, QStringLiteral("28022027"));
    EXPECT_EQ(date->text(), QStringLiteral("28/02/2027"));
    QCoreApplication::processEvents(); // shown
    EXPECT_EQ(date->cursorPosition(), 0) << "a value the program puts in shows from its start";
    // With the cursor still at 0, Backspace would have nothing before it to remove and the next
    // check would see the full date.
    date->end(false); // where a click after the text puts the cursor
    QTest::keyClick(date, Qt::Key_Backspace);
    EXPECT_EQ(date->text(), QStringLiteral("28/02/202"));
    // Plain setText goes through the mask too, which keeps the digits and ignores the slashes it
    // is given: "1/2/2030" is read as 1 2 2 0 3 0 and laid out again as 12/20/30. Day and month
    // are not padded with zeros.
    date->setText(QStringLiteral("1/2/2030"));
    EXPECT_EQ(date->text(), QStringLiteral("12/20/30"));
}

// A stored value goes back exactly as it came while the user leaves the field alone (or edits it back); once
// changed, a phone gives its digits as read, the shape the service keeps.
TEST_F(KitWidgetsTest, FormattedFieldsGiveBackWhatTheyWereGiven)
{
    // Two texts are followed side by side: the one the field shows, shaped by the mask, and the
    // one formattedFieldValue gives back for storing.
    auto* phone = place(new QLineEdit);
    installInputFormatter(phone, AppMasks::phone());
    phone->setText(QStringLiteral("5511912341234"));
    EXPECT_EQ(phone->text(), QStringLiteral("+55 (11) 91234-1234"));
    // The thirteen digits that were set come back bare although the field shows them with a plus
    // sign, brackets and a dash, so saving an untouched form writes what was read.
    EXPECT_EQ(formattedFieldValue(phone), QStringLiteral("5511912341234"));
    EXPECT_FALSE(formattedFieldEdited(phone));
    phone->setFocus();
    // A value set by the program leaves the cursor at the start; the key has to land after the
    // last digit for the refusal of an extra one to be what is tested.
    phone->end(false);
    QTest::keyClick(phone, Qt::Key_5);
    EXPECT_EQ(phone->text(), QStringLiteral("+55 (11) 91234-1234")) << "a fourteenth digit is refused";
    // One digit less, twelve in all, differs from the stored value, so the field now counts as
    // edited and gives the digits of what it shows.
    QTest::keyClick(phone, Qt::Key_Backspace);
    EXPECT_EQ(formattedFieldValue(phone), QStringLiteral("551191234123"));
    EXPECT_TRUE(formattedFieldEdited(phone));
    // Typing the missing 4 restores the stored number, and the field counts as unedited again. The
    // answer therefore depends on the present text compared with the given one, not on whether a
    // key was ever pressed.
    type(phone, QStringLiteral("4"));
    EXPECT_EQ(formattedFieldValue(phone), QStringLiteral("5511912341234"));
    EXPECT_FALSE(formattedFieldEdited(phone));

    // The text is in the field before the formatter arrives. Installing the formatter reshapes
    // what is shown and takes the text found there as the stored value, space and dash included.
    auto* spaced = place(new QLineEdit(QStringLiteral("11 91234-1234")));
    installInputFormatter(spaced, AppMasks::phone());
    EXPECT_EQ(spaced->text(), QStringLiteral("(11) 91234-1234"));
    EXPECT_EQ(formattedFieldValue(spaced), QStringLiteral("11 91234-1234")) << "given back as stored";
    // A different number has no stored form to fall back on, so its ten digits come back bare,
    // while the mask shows them in the shorter 4-4 grouping.
    retype(spaced, QStringLiteral("1132104567"));
    EXPECT_EQ(spaced->text(), QStringLiteral("(11) 3210-4567"));
    EXPECT_EQ(formattedFieldValue(spaced), QStringLiteral("1132104567"));

    auto* extension = place(new QLineEdit);
    installInputFormatter(extension, AppMasks::phone());
    // Letters have no place in the phone mask. A value with an extension is shown and given back
    // whole; squeezing it through the mask would lose "ramal 21" from the stored data.
    setMaskedText(extension, QStringLiteral("(11) 3210-4567 ramal 21"));
    EXPECT_EQ(extension->text(), QStringLiteral("(11) 3210-4567 ramal 21"));
    EXPECT_EQ(formattedFieldValue(extension), QStringLiteral("(11) 3210-4567 ramal 21"));

    auto* time = place(new QLineEdit);
    installInputFormatter(time, AppMasks::newTime());
    // Typing is held to the mask, but a stored value is not: 24:00 must stay visible and survive a
    // save, or opening the form would silently change it.
    time->setText(QStringLiteral("24:00"));
    EXPECT_EQ(time->text(), QStringLiteral("24:00")) << "a time the mask would refuse still shows";
    EXPECT_EQ(formattedFieldValue(time), QStringLiteral("24:00"));

    // Without a formatter installed formattedFieldValue is simply the field's text, so a form can
    // call it on its masked and plain fields alike.
    auto* plain = place(new QLineEdit(QStringLiteral("sem máscara")));
    EXPECT_EQ(formattedFieldValue(plain), QStringLiteral("sem máscara"));
}

// A field too narrow for the text the program put in it shows that text's start, whether it was filled
// before or after it appeared and however it is masked; what the user types stays where the user is.
TEST_F(KitWidgetsTest, PrefilledLineEditsShowTheStartOfTheirText)
{
    const QString title = QStringLiteral("Consulta de retorno da Maria Aparecida, falta do dia 27/12/2026");
    // This field gets its text before it is placed and shown; the other two below are shown empty
    // first and filled afterwards.
    auto* before = new QLineEdit(title);
    before->setFixedWidth(160);
    place(before);
    auto* after = place(new QLineEdit);
    after->setFixedWidth(160);
    auto* masked = place(new QLineEdit);
    masked->setFixedWidth(60);
    installInputFormatter(masked, AppMasks::date());
    // Shows the empty fields before they are filled. Without this turn of the loop all three would
    // be filled before they appeared, and the later case would go untested.
    QCoreApplication::processEvents();
    after->setText(title);
    setMaskedText(masked, QStringLiteral("27122026"));
    // The cursor stands for what is visible: a line edit scrolls to keep its cursor in view, so
    // position 0 means the start of a text wider than the field is the part on show.
    for (QLineEdit* edit : { before, after, masked }) {
        SCOPED_TRACE(edit->text().toStdString());
        EXPECT_EQ(edit->cursorPosition(), 0);
    }
    grabToPng(&m_window, QStringLiteral("prefilled_line_edits"));

    m_window.activateWindow();
    after->setFocus();
    ASSERT_TRUE(waitUntil([after] { return after->hasFocus(); }));
    // From here the user has the field. The rule that sends the cursor to the start must not act
    // on typed text, or the second typed character would be inserted at the front.
    after->end(false);
    QTest::keyClicks(after, QStringLiteral(" ok"));
    EXPECT_TRUE(after->text().endsWith(u" ok"));
    EXPECT_EQ(after->cursorPosition(), after->text().size());
}

// The row is 400 px wide throughout and only the view changes, so the greatest offset is 400 less
// the view's width. This page cannot scroll by itself, which is why the wheel is allowed to move
// the row.
TEST_F(KitWidgetsTest, DragScrollerMarksHiddenEdgesAndScrollsByDragAndWheel)
{
    auto* scroller = place(new HorizontalDragScrollView);
    auto* content = new QWidget;
    content->setFixedSize(400, 30);
    auto* button = new QPushButton(QStringLiteral("Botão"), content);
    button->setGeometry(0, 0, 120, 30);
    QSignalSpy clicks(button, &QPushButton::clicked);
    scroller->setContent(content);
    QSignalSpy overflow(scroller, &HorizontalDragScrollView::overflowChanged);

    struct Case
    {
        int viewWidth;
        bool right;
    };
    // The edge is marked from the first hidden pixel: views of 400 and 401 px hold the whole row,
    // one of 399 px hides a single pixel on the right. The left edge never hides content here, as
    // the offset stays 0.
    for (const Case c : { Case { 400, false }, Case { 401, false }, Case { 399, true } }) {
        SCOPED_TRACE(c.viewWidth);
        scroller->setFixedWidth(c.viewWidth);
        QCoreApplication::processEvents();
        EXPECT_FALSE(scroller->canScrollLeft());
        EXPECT_EQ(scroller->canScrollRight(), c.right);
        EXPECT_EQ(scroller->findChild<QWidget*>(QStringLiteral("horizontal-overflow-right"))->isVisible(), c.right);
    }
    // A 200 px view on the 400 px row leaves offsets from 0 to 200, which the drag and the wheel
    // below move within.
    scroller->setFixedWidth(200);
    QCoreApplication::processEvents();
    overflow.clear();

    // Dragging the row from the button scrolls it and does not click the button.
    // The pointer moves over the screen while the button moves with the row under it.
    const QPoint pressed = button->mapToGlobal(QPoint(100, 15));
    // Local coordinates are worked out anew for each event. The button travels with the row, so a
    // fixed local point would drift across the screen by as much as the row has scrolled, and the
    // drag would be measured wrongly.
    const auto onButton = [button](QPoint global) { return button->mapFromGlobal(global); };
    QTest::mousePress(button, Qt::LeftButton, {}, onButton(pressed));
    QTest::mouseMove(button, onButton(pressed - QPoint(40, 0)));
    QTest::mouseMove(button, onButton(pressed - QPoint(80, 0)));
    QTest::mouseRelease(button, Qt::LeftButton, {}, onButton(pressed - QPoint(80, 0)));
    // The pointer went 80 px to the left, so the row's offset is 80, with content hidden on both
    // sides of the 0 to 200 range. With the row moved that far, the pointer is again over x 100 of
    // the button, so a missing click is the scroller's doing and not a release outside the button.
    EXPECT_EQ(scroller->offset(), 80);
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_TRUE(scroller->canScrollLeft());
    EXPECT_TRUE(scroller->canScrollRight());
    // The button did receive the press, so it has to be let go of when the drag takes over;
    // otherwise it would stay drawn as held down.
    EXPECT_FALSE(button->isDown());

    // The wheel moves the row on a page that cannot scroll, never past its end.
    QWheelEvent wheel(QPointF(10, 10), scroller->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -500), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    // The event goes to the viewport, where the wheel arrives for a scroll area. With the row at
    // 80 of 200 this turn asks for more than the remaining way, and the offset stops at its
    // maximum.
    QCoreApplication::sendEvent(scroller->viewport(), &wheel);
    EXPECT_EQ(scroller->offset(), scroller->maximumOffset());
    EXPECT_TRUE(scroller->canScrollLeft());
    EXPECT_FALSE(scroller->canScrollRight());
}

// In bleed mode, held by a PageHorizontalBleed on a page, the row starts in line with the page content and
// slides under the gutter to the window's edge once scrolled.
TEST_F(KitWidgetsTest, ABleedingStripLinesUpWithThePageAndScrollsIntoItsGutters)
{
    // Positions are all mapped to the page, so the strip, its first item and the content's edge
    // can be compared on one x axis.
    auto* page = new PageScaffold;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    auto* strip = new HorizontalDragScrollView;
    strip->setBleed(true);
    auto* row = new QWidget;
    row->setFixedSize(1200, 30);
    auto* first = new QLabel(QStringLiteral("Primeiro"), row);
    first->setGeometry(0, 0, 100, 30);
    strip->setContent(row);
    column->addWidget(new PageHorizontalBleed(strip, content));
    column->addStretch(1);
    page->setContent(content);
    page->setScrollable(false);
    page->setStatus(PageStatus::data);
    place(page)->show();
    // The page, the bleed wrapper and the strip each take part in the layout, so positions are
    // read only after the layouts have settled.
    settleLayouts();
    // The gutter is looked up from the strip upwards, and no scope gives 0. The check that follows
    // stops the test there, since with a gutter of 0 the bled and unbled positions would be the
    // same and the comparisons would prove nothing.
    const int gutter = PageGutterScope::maybeOf(strip).value_or(0);
    ASSERT_GT(gutter, 0);
    // In bleed mode the strip turns the gutter into insets on its left and right: it is widened to
    // the page's edges, and the insets hold its row back by the same amount while it is not
    // scrolled.
    EXPECT_EQ(strip->effectiveInsets(), QMargins(gutter, 0, gutter, 0));
    // The content widget spans the page; its children keep the gutter from its edges.
    const int edge = content->mapTo(page, QPoint(0, 0)).x();
    const int left = content->contentsRect().left();
    ASSERT_EQ(left, gutter);
    EXPECT_EQ(strip->mapTo(page, QPoint(0, 0)).x(), edge) << "the strip reaches the page's edge";
    EXPECT_EQ(first->mapTo(page, QPoint(0, 0)).x(), edge + gutter) << "its first item lines up with the content";
    // Scrolling by the gutter plus 40 puts the first item 40 px left of the page's edge. With a
    // gutter of 24, for instance, it starts at 24 and moves by 64, to -40. The position is read on
    // the next line, so the scroll must be immediate.
    strip->scrollToOffset(gutter + 40, 0);
    EXPECT_LT(first->mapTo(page, QPoint(0, 0)).x(), edge) << "scrolled, the row slides under the gutter";
    grabToPng(page, "drag_strip_bleed");
    // Insets given by the owner replace the gutter's.
    strip->setInsets(QMargins(4, 0, 4, 0));
    EXPECT_EQ(strip->effectiveInsets(), QMargins(4, 0, 4, 0));
}

// A row is measured as soon as it is set and shown with its strip, whether the strip is in view, not shown yet,
// or its row was hidden by its owner.
TEST_F(KitWidgetsTest, DragScrollerMeasuresAndShowsARowSetInAnyState)
{
    // Two independent states are crossed: whether the strip is on the page when its row is set,
    // and whether the row was explicitly hidden. All four pairs must end with the row visible at
    // its full size.
    const struct
    {
        const char* name;
        bool stripShown;
        bool rowHidden;
    } cases[] = {
        { "strip in view", true, false },
        { "strip not shown yet", false, false },
        { "row hidden by its owner, strip not shown", false, true },
        { "row hidden by its owner, strip in view", true, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* host = new QWidget;
        auto* column = new QVBoxLayout(host);
        auto* scroller = new HorizontalDragScrollView;
        column->addWidget(scroller);
        // Placing the host before setContent is the "in view" case; the other cases place it
        // further down, after the size hints have been read.
        if (c.stripShown)
            place(host);
        auto* content = new QWidget;
        content->setFixedSize(260, 34);
        if (c.rowHidden)
            content->hide();
        scroller->setContent(content);
        // Read straight after setContent, before any event is handled. A parent laying itself out
        // now would use this hint, so it cannot wait for the strip to be shown.
        EXPECT_EQ(scroller->sizeHint(), QSize(260, 34));
        // The new height must reach the enclosing layout as well, not only the strip's own hint.
        // With margins of 9 px above and below, for instance, the host asks for 9 + 34 + 9 = 52
        // px.
        EXPECT_EQ(host->sizeHint().height(), column->contentsMargins().top() + 34 + column->contentsMargins().bottom());
        if (!c.stripShown)
            place(host);
        QCoreApplication::processEvents();
        // A row hidden with hide() would stay hidden when its parents are shown, because Qt
        // remembers the explicit call. The strip therefore has to show it itself.
        EXPECT_TRUE(content->isVisible());
        EXPECT_EQ(content->size(), QSize(260, 34));
        delete host;
    }
}

// The counterpart of the wheel on a page that cannot scroll: here the strip sits in a scroll area,
// and a vertical wheel turn over it belongs to that area.
TEST_F(KitWidgetsTest, WheelOverARowInsideAScrollingPageScrollsThePage)
{
    auto* page = place(new QScrollArea);
    page->setFixedHeight(120);
    auto* tall = new QWidget;
    tall->setFixedSize(300, 600);
    auto* scroller = new HorizontalDragScrollView(tall);
    auto* content = new QWidget;
    // The row overflows its 200 px strip by 400 px, so the strip could scroll. That its offset
    // stays 0 shows it gives way to the page, not that it had nowhere to go.
    content->setFixedSize(600, 30);
    scroller->setContent(content);
    scroller->setGeometry(0, 0, 200, 30);
    page->setWidget(tall);
    QCoreApplication::processEvents();
    QWheelEvent wheel(QPointF(10, 10), scroller->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroller->viewport(), &wheel);
    // The row leaves the wheel to the page (Qt passes an ignored wheel on to the parents).
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_EQ(scroller->offset(), 0);
    // The same event object is sent a second time, and its accepted flag carries over from the
    // first delivery, so the flag is set back before the page gets it.
    wheel.accept();
    QApplication::sendEvent(page->viewport(), &wheel);
    EXPECT_GT(page->verticalScrollBar()->value(), 0);
}

// Only static arithmetic is tested, so no window, theme or provider scope is set up.
TEST(KpiLayoutTest, RowsBalanceOrFollowTheCompactColumns)
{
    struct Case
    {
        int cards;
        int width;
        int compactColumns;
        QList<int> rows;
    };
    // On a wide grid the rows are balanced: five cards at 1000 px go 3 + 2, not 4 + 1, while four
    // stay in one row, and seven at 700 px go 3 + 3 + 1. At 599 px the compact column count
    // decides instead, so three cards over two columns give 2 + 1 and six over three give 3 + 3.
    // No cards gives no rows at all, not one empty row.
    const Case cases[] = {
        { 5, 1000, 2, { 3, 2 } },
        { 4, 1000, 2, { 4 } },
        { 7, 700, 2, { 3, 3, 1 } },
        { 3, 599, 2, { 2, 1 } },
        { 1, 599, 3, { 1 } },
        { 0, 1000, 2, {} },
        { 6, 599, 3, { 3, 3 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cards) + " cards at " + std::to_string(c.width));
        EXPECT_EQ(KpiGrid::rowSizes(c.cards, c.width, c.compactColumns), c.rows);
    }
    // Two compact cards of 295 px take 590 of the 599 px; the rest is not card. The width is a
    // whole number of pixels and the two cards never exceed the row.
    EXPECT_EQ(KpiGrid::compactCardWidth(599, 2), 295);
}

namespace {

// How many of a card's pixels are exactly `color` (the solid middle of its strokes).
int kpiPixelsOf(QWidget* card, const QColor& color)
{
    // Delivers only pending layout requests, so the card's texts have their places before the
    // picture is taken and nothing else is waited for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // In this format each pixel is read back with full alpha, as QColor::rgb() also gives it, so
    // the two 32-bit values can be compared directly. A softened edge pixel has a mixed colour and
    // is not counted.
    const QImage picture = card->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int found = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            found += picture.pixel(x, y) == color.rgb() ? 1 : 0;
    }
    return found;
}

} // namespace

// The same card object lives through the switch; it is not made again in the dark theme, so its
// texts must follow by themselves.
TEST_F(KitWidgetsTest, KpiCardTakesTheColoursOfANewTheme)
{
    auto* card
        = place(new KpiCard(QStringLiteral("Receita do mês"), QStringLiteral("R$ 48.350,00"), AppIconKind::calendar));
    const QColor lightInk = readProvider(appThemeProvider).colors().ink;
    EXPECT_GT(kpiPixelsOf(card, lightInk), 20);
    readProvider(themeModeProvider).set(ThemeMode::dark);
    ASSERT_TRUE(readProvider(appThemeProvider).isDark());
    const QColor darkInk = readProvider(appThemeProvider).colors().ink;
    // If both themes had the same ink, the two counts below would measure the same pixels and
    // contradict each other, so the difference is made sure of first.
    ASSERT_NE(darkInk, lightInk);
    // The new ink is waited for, since the card may be redrawn after the theme call returns. Once
    // it is there, no pixel of the old ink may remain, which would mean a text left behind in the
    // old colour.
    EXPECT_TRUE(waitUntil([&] { return kpiPixelsOf(card, darkInk) > 20; }));
    EXPECT_EQ(kpiPixelsOf(card, lightInk), 0);
}

// A card set up through its setters shows and reads each of them.
TEST_F(KitWidgetsTest, KpiCardSettersChangeWhatItShows)
{
    auto* card = place(new KpiCard(QStringLiteral("Pacientes"), QStringLiteral("12"), AppIconKind::calendar));
    // The size hint is read after pending layout requests are delivered, so each call reflects the
    // setter before it and two heights can be compared.
    const auto height = [card] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return card->sizeHint().height();
    };
    card->setValue(QStringLiteral("13"));
    card->setLabel(QStringLiteral("Pacientes ativos"));
    card->setLook({ QColor(0xA07539), QColor(0xFAF3E8), QColor(0x123456), {} });
    EXPECT_EQ(card->value(), "13");
    EXPECT_EQ(card->label(), "Pacientes ativos");
    // A screen reader gets label and value as one name, and the subtitle as the description below.
    // Both follow the setters, so changing the label or the value must refresh the name as well as
    // the drawing.
    EXPECT_EQ(card->accessibleName(), "Pacientes ativos: 13");
    // The value is drawn in the look's colour.
    EXPECT_GT(kpiPixelsOf(card, QColor(0x123456)), 20);

    card->setSubtitle(QStringLiteral("+2 nesta semana"));
    EXPECT_EQ(card->subtitle(), "+2 nesta semana");
    EXPECT_EQ(card->accessibleDescription(), "+2 nesta semana");
    const int withSubtitle = height();
    // An empty subtitle removes the line altogether: the description is cleared and the card gets
    // lower, instead of keeping a blank line's height.
    card->setSubtitle({});
    EXPECT_TRUE(card->accessibleDescription().isEmpty());
    EXPECT_LT(height(), withSubtitle);

    card->setCardWidth(260);
    // The width asked for is that of the visible card. The widget itself is wider by the shadow's
    // margins on both sides, so code that lines cards up must add or take off those margins.
    EXPECT_EQ(card->width(), 260 + AppSurfaceCard::shadowMargins.left() + AppSurfaceCard::shadowMargins.right());
    const int wide = height();
    // Going compact rearranges the card but keeps its content: it gets lower, the value is the
    // same, and the figure is still drawn in the colour given by the look.
    card->setCompact(true);
    EXPECT_LT(height(), wide);
    EXPECT_EQ(card->value(), "13");
    EXPECT_GT(kpiPixelsOf(card, QColor(0x123456)), 10);
}

TEST_F(KitWidgetsTest, KpiGridGivesEachCardTheHeightOfItsContent)
{
    QList<KpiGrid::CardBuilder> builders;
    for (int i = 0; i < 4; ++i) {
        // The grid calls a builder when it needs a card and says whether the card should be
        // compact. The index is captured by value because the builders run after this loop has
        // ended.
        builders.append([i](bool compact) {
            auto* card = new KpiCard(
                QStringLiteral("Indicador %1").arg(i), QStringLiteral("R$\u00A01.234,00"), AppIconKind::calendar);
            card->setCompact(compact);
            // Cards 1 and 3 get a subtitle and cards 0 and 2 do not, so cards side by side need
            // different heights and a grid that measured only one of them would be caught.
            card->setSubtitle(i % 2 ? QStringLiteral("+5% sobre o mês passado") : QString());
            return card;
        });
    }
    auto* grid = place(new KpiGrid(builders));
    ASSERT_TRUE(waitUntil([&] { return grid->cards().size() == 4; }));
    // No card may be lower than its own minimum hint, which would cut its texts. The heights
    // settle some layout passes after the cards exist, so the condition is waited for.
    ASSERT_TRUE(waitUntil([&] {
        // One copy: cards() answers a new list each call, so two calls give iterators into two lists.
        const QList<KpiCard*> cards = grid->cards();
        return std::all_of(cards.begin(), cards.end(),
            [](const KpiCard* card) { return card->height() >= card->minimumSizeHint().height(); });
    }));
}

TEST_F(KitWidgetsTest, CreateButtonHintFitsItsLabel)
{
    for (const bool compact : { false, true }) {
        for (const auto style : { AppCreateButtonStyle::primary, AppCreateButtonStyle::report }) {
            // An empty label gives the button's width without any text: icon, padding and nothing
            // else. It is made for each style and size because those change the paddings.
            const AppCreateButton iconOnly(QString(), AppIconKind::add, style, compact);
            for (const QString& label :
                { QStringLiteral("Novo item"), QStringLiteral("Relatório"), QStringLiteral("Ajustes") }) {
                const AppCreateButton button(label, AppIconKind::add, style, compact);
                // The hint beyond the icon-only button, less the 6 px gap, is the room the label is drawn in.
                const int room = button.sizeHint().width() - iconOnly.sizeHint().width() - 6;
                // elidedText returns its argument unchanged only if it fits in the room given. One
                // pixel too few would put an ellipsis in place of the last letters, and the texts
                // would differ.
                EXPECT_EQ(button.fontMetrics().elidedText(label, Qt::ElideRight, room), label);
            }
        }
    }
}

// The full-size accent button keeps a white label on its sage fill in the dark theme too; the chip of the
// same look follows the theme's on-secondary colour.
TEST_F(KitWidgetsTest, AccentCreateButtonIsWhiteOnSageInEitherTheme)
{
    // The theme is switched before the buttons are made, so this checks the colours a button takes
    // in a dark theme, not how it follows a switch.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    ASSERT_TRUE(readProvider(appThemeProvider).isDark());
    const QColor onSecondary = currentAccent().onSecondary;
    // The test tells white from the theme's colour by counting exact pixels, which works only
    // while the two differ.
    ASSERT_NE(onSecondary.rgb(), QColor(Qt::white).rgb());
    auto* full = place(new AppCreateButton(QStringLiteral("Novo kit"), AppIconKind::add, AppCreateButtonStyle::accent));
    auto* chip
        = place(new AppCreateButton(QStringLiteral("Novo kit"), AppIconKind::add, AppCreateButtonStyle::accent, true));
    // Both directions are checked for each button: its own label colour is present and the other
    // one is absent, so a button painted partly in each would fail.
    EXPECT_GT(kpiPixelsOf(full, Qt::white), 10);
    EXPECT_EQ(kpiPixelsOf(full, onSecondary), 0);
    EXPECT_GT(kpiPixelsOf(chip, onSecondary), 10);
    EXPECT_EQ(kpiPixelsOf(chip, Qt::white), 0);
}

// Lifting is shown by the border's colour: sage while the pointer is over the card, the ordinary
// border otherwise. A card that cannot be tapped does not react at all.
TEST_F(KitWidgetsTest, TappableCardLiftsUnderTheMouse)
{
    auto* card = place(new AppSurfaceCard);
    card->setContent(new QLabel(QStringLiteral("Conteúdo")));
    // The enter event is made by hand, so the result does not depend on where the real pointer is.
    // The same event is sent again once the card is tappable.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(card, &enter);
    EXPECT_FALSE(card->isHovered());
    card->setTappable(true);
    QSignalSpy clicked(card, &AppSurfaceCard::clicked);
    QCoreApplication::sendEvent(card, &enter);
    EXPECT_EQ(card->currentBorderColor(), appColors().sage300);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(card, &leave);
    EXPECT_EQ(card->currentBorderColor(), appColors().border);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

// A tappable card is a Tab stop that Enter and Space press; once untappable it leaves the chain and keys do nothing.
TEST_F(KitWidgetsTest, ATappableCardIsReachedAndPressedFromTheKeyboard)
{
    auto* column = place(new QWidget);
    auto* layout = new QVBoxLayout(column);
    auto* before = new QPushButton(QStringLiteral("Antes"), column);
    auto* card = new AppSurfaceCard(column);
    card->setContent(new QLabel(QStringLiteral("Conteúdo")));
    layout->addWidget(before);
    layout->addWidget(card);
    QSignalSpy clicked(card, &AppSurfaceCard::clicked);
    card->setTappable(true);
    // Keyboard focus is only given within an active window; without this wait the Tab walk below
    // could start with no focus widget.
    column->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(column->window()));
    before->setFocus(Qt::TabFocusReason);
    // At most five presses of Tab are allowed to reach the card, so a card missing from the chain
    // fails here instead of looping.
    ASSERT_TRUE(tabTo(column->window(), card, 5));
    EXPECT_TRUE(showsFocus(card)) << "the focus ring is drawn";
    QTest::keyClick(card, Qt::Key_Return);
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 2);
    // Turning tapping off must also take the card out of the focus chain. The count stays at 2
    // afterwards, so a key sent directly to the card no longer presses it either.
    card->setTappable(false);
    EXPECT_EQ(card->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 2);
}

// The pills of filter rows and headers answer Enter as Space, as the tab chips beside them do.
TEST_F(KitWidgetsTest, ChipsArePressedWithEnterOrSpace)
{
    // Factories instead of buttons, so that each button is made just before it is placed on the
    // page, which takes ownership. The settings button comes with and without a label because the
    // two are separate shapes of the same control.
    const std::function<QAbstractButton*()> makers[] = {
        [] { return new AppSettingsButton(); },
        [] { return new AppSettingsButton(QStringLiteral("Ajustes")); },
        [] {
            return new AppCreateButton(
                QStringLiteral("Novo item"), AppIconKind::add, AppCreateButtonStyle::tonal, true);
        },
    };
    for (const auto& make : makers) {
        QAbstractButton* button = place(make());
        SCOPED_TRACE(button->metaObject()->className());
        ASSERT_NE(button->focusPolicy() & Qt::TabFocus, 0);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Return);
        // The keypad's Enter is a different key code from Return, and QAbstractButton by itself
        // presses only on Space, so the three keys are checked one after another and give three
        // clicks.
        QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(clicked.count(), 3);
        // A disabled button must ignore the key: the count stays at 3.
        button->setEnabled(false);
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(clicked.count(), 3);
    }
}

// The clear button comes with a value; Tab reaches it right after its field, not after every control of the
// window: the picker field's "Limpar" and the date field's "remover <rótulo>".
TEST_F(KitWidgetsTest, AFieldsClearButtonIsTheTabStopAfterItsField)
{
    // What the shared steps need from a case: the widget to put in the layout, the inner box that
    // takes the focus, a way to give it a value, and a check that the clear button did its work.
    struct Made
    {
        QWidget* field;
        QWidget* box;
        std::function<void()> giveValue;
        std::function<bool()> cleared;
    };
    const struct
    {
        const char* clearTip;
        std::function<Made(QWidget*)> make;
    } cases[] = {
        { "Limpar",
            [](QWidget* parent) {
                auto* picker = new AppPickerField(
                    QStringLiteral("Data"), QStringLiteral("Selecionar"), AppIconKind::calendar, parent);
                picker->setClearable(true);
                // A picker field only asks to be cleared and leaves the value to its owner, so
                // requests are counted. The counter is shared between the slot and the check, and
                // has to outlive the function that makes the case.
                auto asked = std::make_shared<int>(0);
                QObject::connect(picker, &AppPickerField::clearRequested, picker, [asked] { ++*asked; });
                return Made { picker, picker->box(), [picker] { picker->setValueText(QStringLiteral("12/03/2027")); },
                    [asked] { return *asked == 1; } };
            } },
        { "remover vencimento",
            [](QWidget* parent) {
                auto* date = new AppDateField(QStringLiteral("Vencimento"), parent);
                // A date field clears itself, so here the check is that its value has become an
                // invalid QDate.
                return Made { date, date->box(), [date] { date->setValue(QDate(2027, 3, 12)); },
                    [date] { return !date->value().isValid(); } };
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearTip);
        auto* column = place(new QWidget);
        auto* layout = new QVBoxLayout(column);
        auto* before = new QLineEdit(column);
        const Made made = c.make(column);
        auto* after = new QLineEdit(column);
        for (QWidget* widget : { static_cast<QWidget*>(before), made.field, static_cast<QWidget*>(after) })
            layout->addWidget(widget);
        QCoreApplication::processEvents();
        // The value comes last, when the field after this one already exists. The clear button
        // made now would by default go to the end of the window's focus chain, and it has to be
        // moved in behind its box.
        made.giveValue();
        QAbstractButton* clear = nullptr;
        // The button is assigned inside the condition, so the last successful look is the pointer
        // used below. It is searched by its tooltip, which is also what names the control to the
        // user.
        ASSERT_TRUE(
            waitUntil([&] { return (clear = buttonWithTip(made.field, QString::fromUtf8(c.clearTip))) != nullptr; }));
        QWidget* window = column->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        before->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo(window, made.box, 3));
        // Two presses of Tab give the whole order: from the box to the clear button, and from
        // there to the next field.
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), clear);
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), after);
        clear->setFocus(Qt::TabFocusReason);
        QTest::keyClick(clear, Qt::Key_Space);
        EXPECT_TRUE(made.cleared());
        // Takes the case's fields off the page, so they are not in the Tab order of the next case.
        delete column;
    }
}

// Arrows are tied to what is hidden on their own side: only the right one at the start, only the
// left one at the end, and none when the tabs fit.
TEST_F(KitWidgetsTest, TabBarArrowsFollowTheHiddenTabs)
{
    QList<AppTab> tabs;
    // Twelve labels of this length are wider than the 1000 px window, so the strip has to scroll.
    for (int i = 0; i < 12; ++i)
        tabs.append({ QStringLiteral("Aba número %1").arg(i) });
    auto* bar = place(new AppTabBar(tabs));
    bar->setShowScrollArrows(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->leftArrowVisible());
    EXPECT_TRUE(bar->rightArrowVisible());
    bar->strip()->scrollToOffset(bar->strip()->maximumOffset(), 0);
    EXPECT_TRUE(bar->leftArrowVisible());
    EXPECT_FALSE(bar->rightArrowVisible());
    // The step grows with its argument but within bounds: 250 gives 180, while 100 still gives 120
    // and 1000 gives no more than 240.
    EXPECT_EQ(AppTabBar::stepFor(100), 120);
    EXPECT_EQ(AppTabBar::stepFor(250), 180);
    EXPECT_EQ(AppTabBar::stepFor(1000), 240);

    auto* few = place(new AppTabBar({ { QStringLiteral("Dados") }, { QStringLiteral("Agenda") } }));
    few->setShowScrollArrows(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(few->leftArrowVisible());
    EXPECT_FALSE(few->rightArrowVisible());
}

// A count after a label widens its tab (so the strip measures and scrolls right), follows the current tab's
// ink, lets clicks through to its tab and goes with a new list.
TEST_F(KitWidgetsTest, TabBarCountsFollowTheirLabels)
{
    auto* bar = place(
        new AppTabBar({ { QStringLiteral("Dados") }, { QStringLiteral("Agenda") }, { QStringLiteral("Notas") } }));
    QCoreApplication::processEvents();
    QTabBar* tabs = bar->tabBar();
    // Taken before any count is set. The later growth is measured against this width, and the
    // removal of the count has to lead back to it exactly.
    const int plain = tabs->tabRect(1).width();
    const int thirdLeft = tabs->tabRect(2).left();
    bar->setTabCount(1, 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->tabCountText(1), u"6");
    // The number is a widget set as the tab's right-hand button, so QTabBar itself makes room for
    // it when it works out the tab's width.
    auto* count = qobject_cast<AppTabCount*>(tabs->tabButton(1, QTabBar::RightSide));
    ASSERT_NE(count, nullptr);
    const int grown = tabs->tabRect(1).width() - plain;
    // The tab must grow by at least the width of the digit; any space around it comes on top.
    EXPECT_GE(grown, QFontMetrics(count->font()).horizontalAdvance(QStringLiteral("6")));
    EXPECT_EQ(tabs->tabRect(2).left() - thirdLeft, grown) << "the tabs after it move over";
    EXPECT_TRUE(tabs->tabRect(1).contains(count->geometry()));
    EXPECT_GE(tabs->width(), tabs->tabRect(2).right()) << "the strip holds the wider tabs";
    grabToPng(bar, QStringLiteral("kit_tab_bar_count"));

    EXPECT_FALSE(count->isSelected());
    // Sent to the tab bar at the number's position. The selected state of the number then follows
    // the current tab, in both directions, as the next checks show.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, count->geometry().center());
    EXPECT_EQ(bar->currentIndex(), 1) << "a click on the number picks its tab";
    EXPECT_TRUE(count->isSelected());
    grabToPng(bar, QStringLiteral("kit_tab_bar_count_selected"));
    bar->setCurrentIndex(0);
    EXPECT_FALSE(count->isSelected());
    // Going from one digit to three must widen the tab again. A number drawn in the room measured
    // for "6" would be cut.
    bar->setTabCount(1, 120);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->tabCountText(1), u"120");
    EXPECT_GT(tabs->tabRect(1).width() - plain, grown);
    // No value removes the number and its room: the tab is back at the width it had at first.
    bar->setTabCount(1, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->tabCountText(1), std::nullopt);
    EXPECT_EQ(tabs->tabRect(1).width(), plain);
    // Zero is a count like another and is shown as "0"; only an empty optional means that the tab
    // has no number.
    bar->setTabCount(2, 0);
    EXPECT_EQ(bar->tabCountText(2), u"0");
    bar->setTabs({ { QStringLiteral("Dados") }, { QStringLiteral("Agenda") }, { QStringLiteral("Notas") } });
    EXPECT_EQ(bar->tabCountText(2), std::nullopt) << "a new list comes without numbers";
}

TEST_F(KitWidgetsTest, TabBarGivenTabsWhileItsPageHoldsUpdatesPaintsOnceThePageDoes)
{
    auto* page = place(new QWidget);
    auto* bar = new AppTabBar({ { QStringLiteral("Dados") } }, page);
    // Switching updates off on a widget also switches them off for its children. When the parent's
    // come back, a child follows unless its own were switched off explicitly, so setTabs must not
    // leave such a mark on the tab bar. Otherwise the bar would stay unpainted.
    page->setUpdatesEnabled(false);
    ASSERT_FALSE(bar->tabBar()->updatesEnabled());
    bar->setTabs({ { QStringLiteral("Dados") }, { QStringLiteral("Agenda") } });
    page->setUpdatesEnabled(true);
    EXPECT_TRUE(bar->tabBar()->updatesEnabled());
    EXPECT_EQ(bar->tabBar()->count(), 2);
}

// The steps run on one bar, each list replacing the one before, so what is checked is that nothing
// of the old tabs stays behind: texts, icons, a custom widget, or the current index.
TEST_F(KitWidgetsTest, TabBarTakesANewListOverTheTabsItShows)
{
    const auto texts = [](const AppTabBar* bar) {
        QStringList shown;
        for (int i = 0; i < bar->tabBar()->count(); ++i)
            shown.append(bar->tabBar()->tabText(i));
        return shown;
    };
    auto* bar = place(new AppTabBar({ { QStringLiteral("Dados") }, { QStringLiteral("Agenda"), AppIconKind::add } }));
    bar->setCurrentIndex(1);
    QSignalSpy changed(bar, &AppTabBar::currentChanged);
    auto* custom = new QLabel(QStringLiteral("Própria"));
    // In order: the same list again, a longer one without icons, a shorter one whose second tab is
    // a widget of its own, the same length with plain tabs in its place, and an empty list. The
    // icon number counts tabs with an icon, so an icon left over from an earlier step shows up.
    const struct
    {
        QList<AppTab> tabs;
        QStringList shown;
        int icons;
    } cases[] = {
        { { { QStringLiteral("Dados") }, { QStringLiteral("Agenda"), AppIconKind::add } },
            { QStringLiteral("Dados"), QStringLiteral("Agenda") }, 1 },
        { { { QStringLiteral("Dados (2)") }, { QStringLiteral("Agenda") }, { QStringLiteral("Notas") } },
            { QStringLiteral("Dados (2)"), QStringLiteral("Agenda"), QStringLiteral("Notas") }, 0 },
        { { { QStringLiteral("Dados"), AppIconKind::add }, { {}, std::nullopt, custom } },
            { QStringLiteral("Dados"), QString() }, 1 },
        { { { QStringLiteral("Dados") }, { QStringLiteral("Fim") } },
            { QStringLiteral("Dados"), QStringLiteral("Fim") }, 0 },
        { {}, {}, 0 },
    };
    for (const auto& step : cases) {
        // The last tab is made current first, so that a return to the first one is a real change
        // wherever the old list had more than one tab. This call may emit, hence the spy is
        // cleared after it.
        bar->setCurrentIndex(bar->tabBar()->count() - 1);
        changed.clear();
        bar->setTabs(step.tabs);
        EXPECT_EQ(texts(bar), step.shown);
        // An empty bar has no current tab, which Qt expresses as -1.
        EXPECT_EQ(bar->currentIndex(), step.shown.isEmpty() ? -1 : 0) << "a new list starts at its first tab";
        // Setting a list is the program's act, not the user's choice: the index moves back to 0
        // without currentChanged, so a page does not react to its own update.
        EXPECT_EQ(changed.count(), 0);
        int icons = 0;
        for (int i = 0; i < bar->tabBar()->count(); ++i)
            icons += bar->tabBar()->tabIcon(i).isNull() ? 0 : 1;
        EXPECT_EQ(icons, step.icons) << step.shown.join(u',').toStdString();
    }
    EXPECT_EQ(bar->tabBar()->tabButton(0, QTabBar::LeftSide), nullptr);
}

// Tabs set in one call lay out as a plain bar filled tab by tab does: the current tab's bolder label, icons, a tab
// of its own widget, a shorter list over a longer one, on a bar in view or not yet shown.
TEST_F(KitWidgetsTest, TabBarLaysOutItsTabsAsABarFilledTabByTab)
{
    // The reference: a plain QTabBar emptied and filled through Qt's own addTab calls. Whatever
    // sizes Qt arrives at this way are taken as correct for the batched setTabs.
    const auto filledTabByTab = [](QTabBar& plain, const QList<AppTab>& tabs) {
        while (plain.count() > 0)
            plain.removeTab(0);
        for (const AppTab& tab : tabs) {
            const int index = tab.icon ? plain.addTab(appIcon(*tab.icon, appColors().inkSoft, 18), tab.label)
                                       : plain.addTab(tab.child ? QString() : tab.label);
            // The tab's own widget already belongs to the bar under test and cannot sit in two
            // bars, so the reference gets a label of its own with the same text, and with it the
            // same size.
            if (tab.child)
                plain.setTabButton(index, QTabBar::LeftSide, new QLabel(QStringLiteral("Própria")));
        }
        plain.setCurrentIndex(0);
        plain.adjustSize();
    };
    // Made for each bar: a tab's own widget goes to the bar.
    const auto lists = [] {
        return QList<QList<AppTab>> {
            { { QStringLiteral("Dashboard") }, { QStringLiteral("Receitas") }, { QStringLiteral("Despesas") },
                { QStringLiteral("DRE") }, { QString::fromUtf8("Conciliação") },
                { QString::fromUtf8("Configurações") } },
            { { QStringLiteral("Dashboard") }, { QStringLiteral("Receitas"), AppIconKind::add },
                { QStringLiteral("Notas fiscais emitidas no mês") } },
            { { QStringLiteral("Dados") }, { {}, std::nullopt, new QLabel(QStringLiteral("Própria")) },
                { QStringLiteral("Agenda") } },
            { { QStringLiteral("Uma") } },
        };
    };
    for (const bool shown : { true, false }) {
        // The bar starts empty and is only placed on the page in the shown case. Qt may put off
        // layout work for a bar that is not visible, and the sizes must agree there too.
        auto* bar = new AppTabBar({});
        if (shown)
            place(bar);
        QTabBar* plain = new QTabBar(m_page);
        // The reference needs the same settings as the bar under test, or the widths would differ
        // for reasons other than how the tabs were set. The object name is copied as well, since
        // style sheet rules may select by it.
        plain->setExpanding(false);
        plain->setUsesScrollButtons(false);
        plain->setElideMode(Qt::ElideNone);
        plain->setDrawBase(false);
        plain->setIconSize(QSize(18, 18));
        plain->setObjectName(bar->tabBar()->objectName());
        plain->setVisible(shown);
        // The lists follow one another on the same pair of bars, from six tabs to three, three and
        // one, so tabs taken over from a longer list are covered.
        for (const QList<AppTab>& tabs : lists()) {
            SCOPED_TRACE(QString(tabs.first().label + (shown ? u" / shown" : u" / hidden")).toStdString());
            bar->setTabs(tabs);
            filledTabByTab(*plain, tabs);
            QTabBar* batched = bar->tabBar();
            ASSERT_EQ(batched->count(), plain->count());
            EXPECT_EQ(batched->sizeHint(), plain->sizeHint());
            for (int i = 0; i < plain->count(); ++i)
                EXPECT_EQ(batched->tabRect(i), plain->tabRect(i)) << i;
            // The current tab has a bolder label and so its own width. Moving the selection to the
            // last tab narrows the first one and shifts the tabs between, and both bars must shift
            // alike.
            bar->setCurrentIndex(plain->count() - 1);
            plain->setCurrentIndex(plain->count() - 1);
            for (int i = 0; i < plain->count(); ++i)
                EXPECT_EQ(batched->tabRect(i), plain->tabRect(i)) << "current last, " << i;
        }
        delete plain;
        delete bar;
    }
}

TEST_F(KitWidgetsTest, ChipBarShowsTheSelectedChipClearOfTheArrows)
{
    // The arguments are the chip's left edge and width, the view's width and the zone kept free at
    // each end; the result is how far to scroll. With a zone of 56 in a 400 px view the chip must
    // lie between 56 and 344. At 10 it is 46 too far left, giving -46; at 300 it ends at 380,
    // giving 36; from 100 to 180 it is clear, giving 0. With no zone even a chip at 0 stays put.
    EXPECT_EQ(AppTabChipBar::revealDelta(10, 80, 400, 56), -46);
    EXPECT_EQ(AppTabChipBar::revealDelta(300, 80, 400, 56), 36);
    EXPECT_EQ(AppTabChipBar::revealDelta(100, 80, 400, 56), 0);
    EXPECT_EQ(AppTabChipBar::revealDelta(0, 80, 400, 0), 0);

    QList<AppTabChipItem> items;
    // Chip 13 of 15 lies far beyond a 400 px view, so the bar has to scroll by itself to show it.
    for (int i = 0; i < 15; ++i)
        items.append({ QStringLiteral("Seção %1").arg(i), i == 13 });
    auto* bar = place(new AppTabChipBar(items));
    bar->setFixedWidth(400);
    // The reveal happens after the bar has been laid out, so the chip's place is read only once
    // the bar reports that it has done it.
    ASSERT_TRUE(waitUntil([&] { return bar->hasRevealed(); }));
    // The chip sits in the scrolled content; mapped into the bar, its position includes the scroll
    // offset and can be compared with the arrow zones at both ends.
    const QRect chip(bar->chips().at(13)->mapTo(bar, QPoint(0, 0)), bar->chips().at(13)->size());
    EXPECT_GE(chip.left(), AppTabChipBar::edgeZone);
    EXPECT_LE(chip.right(), 400 - AppTabChipBar::edgeZone);
    EXPECT_TRUE(bar->leftArrowVisible());
}

// Without a selected chip the bar stays where it is; content that fits reserves no edge and never scrolls; the
// last chip, scrolled to, keeps its 8 px on the right like every other.
TEST_F(KitWidgetsTest, ChipBarScrollsOnlyForASelectedChipAndEndsWithTheChipsSpace)
{
    QList<AppTabChipItem> items;
    for (int i = 0; i < 15; ++i)
        items.append({ QStringLiteral("Seção %1").arg(i), false });
    auto* none = place(new AppTabChipBar(items));
    none->setFixedWidth(400);
    // Without a selection there may be nothing to reveal, so an arrow on the right is taken as a
    // second sign that the bar has been laid out.
    ASSERT_TRUE(waitUntil([&] { return none->hasRevealed() || none->rightArrowVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(none->findChild<HorizontalDragScrollView*>()->offset(), 0);
    EXPECT_FALSE(none->leftArrowVisible());

    HorizontalDragScrollView* strip = none->findChild<HorizontalDragScrollView*>();
    strip->scrollToOffset(strip->maximumOffset(), 0);
    const AppTabChip* last = none->chips().last();
    // Measured in the viewport, after scrolling to the very end: what remains to the right of the
    // last chip is the space that belongs to the chip, not cut off by the scroll range.
    EXPECT_EQ(strip->viewport()->width() - (last->mapTo(strip->viewport(), QPoint(0, 0)).x() + last->width()), 8);

    auto* fits = place(new AppTabChipBar({ { QStringLiteral("Dados"), false }, { QStringLiteral("Agenda"), true } }));
    fits->setFixedWidth(400);
    // The reveal is reported as done even when nothing had to move: the chips fit, so the offset
    // stays 0 and neither arrow appears.
    ASSERT_TRUE(waitUntil([&] { return fits->hasRevealed(); }));
    EXPECT_EQ(fits->findChild<HorizontalDragScrollView*>()->offset(), 0);
    EXPECT_FALSE(fits->leftArrowVisible() || fits->rightArrowVisible());
}

// From the keyboard the chips are the stops: Tab goes from the control before the bar to its first chip, never to
// an arrow, and on to the last chip, which the strip scrolls into view.
TEST_F(KitWidgetsTest, ChipBarIsWalkedByTabThroughItsChipsAlone)
{
    auto* before = place(new QPushButton(QStringLiteral("Antes")));
    QList<AppTabChipItem> items;
    // Chip 7 of 15 puts the strip in the middle once it is revealed, so both arrows are visible
    // and both could wrongly take a Tab.
    for (int i = 0; i < 15; ++i)
        items.append({ QStringLiteral("Seção %1").arg(i), i == 7 });
    auto* bar = place(new AppTabChipBar(items));
    bar->setFixedWidth(400);
    m_window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
    ASSERT_TRUE(waitUntil([&] { return bar->hasRevealed() && bar->leftArrowVisible() && bar->rightArrowVisible(); }));
    for (const AppTabScrollArrow* arrow : bar->findChildren<AppTabScrollArrow*>())
        EXPECT_EQ(arrow->focusPolicy(), Qt::NoFocus);
    before->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The first chip is scrolled out of view at this moment, yet it comes first: the order follows
    // the chips and not what the strip happens to show.
    EXPECT_EQ(QApplication::focusWidget(), bar->chips().first());
    ASSERT_TRUE(tabTo(&m_window, bar->chips().last(), 20));
    const HorizontalDragScrollView* strip = bar->findChild<HorizontalDragScrollView*>();
    // The chip's whole rectangle must lie in the viewport, so the strip has scrolled along with
    // the focus and did not stop with the chip half hidden.
    const QRect last(bar->chips().last()->mapTo(strip->viewport(), QPoint(0, 0)), bar->chips().last()->size());
    EXPECT_TRUE(strip->viewport()->rect().contains(last));
}

namespace {

// Counts the times a widget is shown.
class ShowCounter final : public QObject
{
public:
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // The filter only counts. The event is passed on, so the watched widget is shown exactly
        // as it would be without it.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// While its page settles before the bar's first frame, the strip overflows and fits again: the arrows are shown
// once, for the state the frame shows, and drawn in it. Once on screen, a scroll or a new width moves them at once.
TEST_F(KitWidgetsTest, ChipBarArrowsShowTheSettledOverflowInTheFirstFrameAndFollowAtOnceAfter)
{
    QList<AppTabChipItem> items;
    for (int i = 0; i < 8; ++i)
        items.append({ QStringLiteral("Seção %1").arg(i), i == 0 });
    // Both outcomes are tried, because an arrow wrongly kept from the first width and one wrongly
    // dropped at the second would each show in only one of them.
    for (const bool overflowsAtLast : { false, true }) {
        SCOPED_TRACE(overflowsAtLast);
        auto* host = place(new QWidget);
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        auto* bar = new AppTabChipBar(items, host);
        row->addWidget(bar);
        host->show();
        ShowCounter right;
        // The last arrow found is the right-hand one. The filter goes on before the widths change,
        // so a show caused by any of the passes is counted.
        bar->findChildren<AppTabScrollArrow*>().last()->installEventFilter(&right);
        // At 300 px the chips overflow and at 900 px they fit. Only layout requests are delivered
        // between the widths, so these are passes that come before a frame is drawn, as when a
        // page settles.
        for (const int width : { 300, 900, overflowsAtLast ? 300 : 900 }) {
            host->setFixedWidth(width);
            QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        // This grab is the bar's first drawn frame. It is compared further down with a later one,
        // so an arrow that appears or fades in after the first frame makes the two pictures
        // differ.
        const QImage first = bar->grab().toImage();
        ASSERT_TRUE(waitUntil([bar] { return bar->hasRevealed(); }));
        EXPECT_EQ(bar->rightArrowVisible(), overflowsAtLast);
        EXPECT_FALSE(bar->leftArrowVisible());
        // An arrow that ends up visible is shown once, although the strip overflowed, fitted and
        // overflowed again. One that ends up hidden was never shown, not even in passing.
        EXPECT_EQ(right.shows, overflowsAtLast ? 1 : 0);
        EXPECT_EQ(bar->grab().toImage(), first);

        // Now that the bar has been on screen, a single layout pass must be enough: nothing is
        // waited for here or after the scroll.
        host->setFixedWidth(300);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(bar->rightArrowVisible());
        bar->strip()->scrollToOffset(bar->strip()->maximumOffset(), 0);
        EXPECT_TRUE(bar->leftArrowVisible());
        EXPECT_FALSE(bar->rightArrowVisible());
        delete host;
    }
}

TEST_F(KitWidgetsTest, SegmentedHighlightFollowsTheSelectedSegment)
{
    int tapped = -1;
    // Builds the same three segments with another one selected. An index outside the list, such as
    // -1, selects none of them.
    const auto items = [&](int selected) {
        QList<AppSegmentedItem> list;
        for (int i = 0; i < 3; ++i)
            list.append({ QStringLiteral("Visão %1").arg(i), i == selected, [&tapped, i] { tapped = i; } });
        return list;
    };
    auto* bar = place(new AppSegmentedBar(items(1)));
    // The highlight slides into place, so wait for it to arrive rather than for it to appear.
    ASSERT_TRUE(waitUntil([&] { return bar->highlightRect() == bar->segments().at(1)->geometry(); }));
    // The click reports through the segment's own action. The new selection is then handed to the
    // bar with setItems, as a page would do from that action.
    QTest::mouseClick(bar->segments().at(2), Qt::LeftButton);
    EXPECT_EQ(tapped, 2);
    bar->setItems(items(2));
    ASSERT_TRUE(waitUntil([&] { return bar->highlightRect() == bar->segments().at(2)->geometry(); }));
    // With no segment selected the highlight has nothing to lie under and must shrink to an empty
    // rectangle, not stay under the last choice.
    bar->setItems(items(-1));
    ASSERT_TRUE(waitUntil([&] { return bar->highlightRect().isEmpty(); }));
    // On a wide page the track keeps the width of its segments, at the start.
    const QWidget* track = bar->segments().first()->parentWidget();
    // The track is the segments' parent. Unlike a bar asked for full width, this one keeps the
    // track at its natural width and leaves the rest of the row empty.
    EXPECT_EQ(track->x(), 0);
    EXPECT_EQ(track->width(), track->sizeHint().width());
}

// A segment with an action is a Tab stop that shows its focus and is chosen with Space; one without takes no focus.
TEST_F(KitWidgetsTest, SegmentsWithAnActionAreReachedFromTheKeyboard)
{
    int tapped = -1;
    // The third segment has no action. It is still shown, but there is nothing a key could do on
    // it, which is why it is left out of the Tab order.
    auto* bar = place(new AppSegmentedBar({ { QStringLiteral("Receitas"), true, [&tapped] { tapped = 0; } },
        { QStringLiteral("Despesas"), false, [&tapped] { tapped = 1; } }, { QStringLiteral("Resultado"), false } }));
    bar->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar->window()));
    const QList<QWidget*> segments = bar->segments();
    const QList<QWidget*> stops = tabStops(bar->window());
    EXPECT_FALSE(stops.contains(segments.at(2)));
    ASSERT_TRUE(stops.contains(segments.at(1)));
    EXPECT_TRUE(showsFocus(segments.at(1)));
    grabToPng(bar, QStringLiteral("segmented_bar_focused"));
    QTest::keyClick(segments.at(1), Qt::Key_Space);
    EXPECT_EQ(tapped, 1);
}

// Segments that arrive after the page was made (a list loaded later) stand where the bar stands in the Tab order.
TEST_F(KitWidgetsTest, SegmentsGivenLaterKeepTheBarsPlaceInTheTabOrder)
{
    auto* before = place(new QLineEdit);
    auto* bar = place(new AppSegmentedBar({}));
    auto* after = place(new QLineEdit);
    const auto tap = [] {};
    // The segments are made when the field after the bar already exists. New widgets go to the end
    // of Qt's focus chain, so without being moved they would come after that field.
    bar->setItems({ { QStringLiteral("Todas"), true, tap }, { QStringLiteral("Injetáveis"), false, tap } });
    QCoreApplication::processEvents();
    before->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(
        tabStops(bar->window()).mid(0, 3), (QList<QWidget*> { bar->segments().at(0), bar->segments().at(1), after }));
}

// Chips set again on a page in view (a module's sub-tabs loaded later, a chip chosen by the keyboard) stand where
// the bar stands in the Tab order, and a chip that had the focus hands it to the chip in its place.
TEST_F(KitWidgetsTest, ChipsSetAgainKeepTheBarsPlaceInTheTabOrderAndTheFocus)
{
    auto* before = place(new QLineEdit);
    auto* chips = place(new AppTabChipBar({}));
    auto* after = place(new QLineEdit);
    chips->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(chips->window()));
    // Each call makes a fresh list, so setItems gets new chip data even where the labels are the
    // same.
    const auto items = [](int selected, int count) {
        QList<AppTabChipItem> list;
        for (int i = 0; i < count; ++i)
            list.append({ QStringLiteral("Aba %1").arg(i), i == selected, [] {} });
        return list;
    };
    // The focused positions are indexes into the chips before and after the second setItems, with
    // -1 for the field in front of the bar.
    struct Case
    {
        const char* name;
        int focusedBefore; // -1: the field before the bar
        int count;
        int focusedAfter;
    };
    // In the last case the focus is on chip 2 of three and the new list has only two chips. Index
    // 2 no longer exists, so the focus goes to index 1, the last one left, and is not lost to
    // another control of the page.
    const Case cases[] = {
        { "chips loaded later", -1, 3, -1 },
        { "focused chip kept in place", 1, 3, 1 },
        { "focused chip gone, the last one takes it", 2, 2, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from three chips, whatever the case before left in the bar.
        chips->setItems(items(0, 3));
        QCoreApplication::processEvents();
        (c.focusedBefore < 0 ? static_cast<QWidget*>(before) : chips->chips().at(c.focusedBefore))
            ->setFocus(Qt::TabFocusReason);
        chips->setItems(items(c.focusedAfter < 0 ? 0 : c.focusedAfter, c.count));
        QCoreApplication::processEvents();
        QWidget* focused = c.focusedAfter < 0 ? static_cast<QWidget*>(before) : chips->chips().at(c.focusedAfter);
        EXPECT_EQ(QApplication::focusWidget(), focused);
        focused->setFocus(Qt::TabFocusReason);
        // The stops expected after the focused widget are the chips behind it, then the next
        // field. With chip 1 of three focused that is chip 2 and the field; from the field in
        // front it is all three chips and the field.
        QList<QWidget*> expected;
        for (int i = c.focusedAfter + 1; i < c.count; ++i)
            expected.append(chips->chips().at(i));
        expected.append(after);
        EXPECT_EQ(tabStops(chips->window()).mid(0, expected.size()), expected);
    }
}

// The tab bar is one Tab stop made with it: tabs and counts set again later leave it, and its focus, in place.
TEST_F(KitWidgetsTest, TabsSetAgainLeaveTheBarInItsPlaceInTheTabOrder)
{
    auto* before = place(new QLineEdit);
    auto* bar = place(new AppTabBar({}));
    auto* after = place(new QLineEdit);
    bar->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar->window()));
    // The tabs and a number arrive after the next field was made. The number is a widget inside
    // the bar and must not become a stop of its own.
    bar->setTabs({ AppTab { QStringLiteral("Guias") }, AppTab { QStringLiteral("Lotes"), AppIconKind::inventory } });
    bar->setTabCount(1, 4);
    QCoreApplication::processEvents();
    before->setFocus(Qt::TabFocusReason);
    // The whole bar is one stop, however many tabs it holds: directly after it comes the next
    // field.
    EXPECT_EQ(tabStops(bar->window()).mid(0, 2), (QList<QWidget*> { bar->tabBar(), after }));
    bar->tabBar()->setFocus(Qt::TabFocusReason);
    // The list is replaced while the bar holds the focus. The bar itself stays the same widget, so
    // the keyboard stays on it.
    bar->setTabs({ AppTab { QStringLiteral("Notas"), AppIconKind::receipt } });
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), bar->tabBar());
}

// A bar asked to centre its selection does so once for each selection and width, and again after a drag away.
TEST_F(KitWidgetsTest, SegmentedBarCentresItsSelectedSegment)
{
    QList<AppSegmentedItem> items;
    for (int i = 0; i < 8; ++i)
        items.append({ QStringLiteral("Categoria %1").arg(i), i == 5, [] {} });
    AppSegmentedBarOptions options;
    options.centerSelected = true;
    auto* host = place(new QWidget);
    host->setFixedWidth(300);
    auto* bar = new AppSegmentedBar(items, options, host);
    bar->setFixedWidth(300);
    bar->show();
    auto* strip = bar->findChild<HorizontalDragScrollView*>();
    // The signed distance from the middle of segment 5 to the middle of the visible part; 0 is
    // centred. It is worked out anew at each call, as the segment moves with every scroll.
    const auto centreOffset = [&] {
        const QWidget* segment = bar->segments().at(5);
        return segment->mapTo(strip->viewport(), segment->rect().center()).x() - strip->viewport()->width() / 2;
    };
    // One pixel of tolerance, because halving an odd width rounds. The offset must also be above
    // 0, so a strip that never scrolled cannot pass.
    ASSERT_TRUE(waitUntil([&] { return strip->offset() > 0 && std::abs(centreOffset()) <= 1; }));
    // The first and last segments keep 2 px beside them inside the track's 4 px inset.
    EXPECT_EQ(bar->segments().first()->x(), 6);

    // Stands for the user dragging the strip back to its start. The next check makes sure that
    // this really took the segment out of the middle.
    strip->scrollToOffset(0, 0);
    const int away = centreOffset();
    ASSERT_GT(std::abs(away), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(centreOffset(), away) << "a layout pass alone leaves the user's scroll alone";
    // The items are the same as before. Setting them counts as a new request all the same, which
    // is what tells it from a mere layout pass.
    bar->setItems(items);
    ASSERT_TRUE(waitUntil([&] { return std::abs(centreOffset()) <= 1; })) << "a rebuild centres it again";

    bar->setFixedWidth(240);
    ASSERT_TRUE(waitUntil([&] { return std::abs(centreOffset()) <= 1; })) << "a new width centres it again";
}

// A clinic of many units still gets a dialog inside a 1024×700 window, its options scrolling, and a unit's name
// keeps its "&" instead of losing it to a keyboard mnemonic.
TEST_F(KitWidgetsTest, UnitChoiceOfManyUnitsFitsTheWindowAndKeepsTheirNames)
{
    resizeWindow(1024, 700);
    JsonList units { QJsonObject { { "id", "u0" }, { "name", "Saúde & Bem-estar" } } };
    // Twenty-nine more units make thirty, far more than the window's height can list at once.
    for (int i = 1; i < 30; ++i)
        units.append(
            QJsonObject { { "id", QStringLiteral("u%1").arg(i) }, { "name", QStringLiteral("Unidade %1").arg(i) } });
    auto* dialog = new UnitSelectionDialog(&m_window, units, QStringLiteral("criar um agendamento"));
    dialog->show();
    QCoreApplication::processEvents();
    // The dialog has to leave room around itself: at most 652 px in a window of 700. The rest of
    // the list is reached by the scroll bar, whose range is checked below.
    EXPECT_LE(dialog->height(), 700 - 48);
    grabToPng(dialog, QStringLiteral("unit_choice_many_units"));
    // A button shows a doubled "&" as one.
    EXPECT_EQ(dialog->unitButtons().at(0)->text(), QStringLiteral("Saúde && Bem-estar"));
    auto* options = dialog->findChild<QScrollArea*>(QStringLiteral("unitSelectionOptions"));
    ASSERT_NE(options, nullptr);
    EXPECT_GT(options->verticalScrollBar()->maximum(), 0);
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("unitSelectionCancel"));
    // The cancel option lies at the end of the scrolled list. It is brought into view first, so
    // the click lands on a visible button as a user's would.
    options->ensureWidgetVisible(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;
}

// "Cancelar" is the destination list's last option, under the units and in line with them.
TEST_F(KitWidgetsTest, UnitChoiceListsCancelAsItsLastOption)
{
    // The second unit has an id but no name, to see what its option is called.
    const JsonList units { QJsonObject { { "id", "u1" }, { "name", "Centro" } }, QJsonObject { { "id", "u2" } } };
    auto* dialog = new UnitSelectionDialog(&m_window, units, QStringLiteral("criar um agendamento"));
    dialog->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(dialog->unitButtons().size(), 2);
    // A unit that comes without a name is listed under the generic "Clínica", so its option is
    // never blank.
    EXPECT_EQ(dialog->unitButtons().at(1)->text(), QStringLiteral("Clínica"));
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("unitSelectionCancel"));
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancelar"));
    // Same left edge and same width as a unit's option, and further down: the cancel option is one
    // more row of the list, not a button set apart.
    EXPECT_EQ(cancel->geometry().left(), dialog->unitButtons().at(1)->geometry().left());
    EXPECT_EQ(cancel->width(), dialog->unitButtons().at(1)->width());
    EXPECT_GT(cancel->y(), dialog->unitButtons().at(1)->y());
    // Every option reads in the ink of plain text, not in the primary colour of a text button.
    const auto nearby = [](const QColor& a, const QColor& b) {
        // The three channel differences are added up, and less than 40 in all counts as the same
        // colour. This lets slightly blended pixels of a letter count too, while the ink and the
        // primary colour stay apart.
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
    };
    for (QPushButton* option : { dialog->unitButtons().at(0), cancel }) {
        const QImage drawn = option->grab().toImage();
        int ink = 0;
        int primary = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) {
                ink += nearby(drawn.pixelColor(x, y), appColors().ink);
                primary += nearby(drawn.pixelColor(x, y), currentAccent().primary);
            }
        // Both counts are needed: enough ink shows that the text was drawn, and no primary pixel
        // shows that the button's usual text colour was fully replaced.
        EXPECT_GT(ink, 10) << option->text().toStdString();
        EXPECT_EQ(primary, 0) << option->text().toStdString();
    }
    grabToPng(dialog, QStringLiteral("kit_unit_selection"));
    delete dialog;
}

TEST_F(KitWidgetsTest, SegmentedBarArrowsShowWhereSegmentsLieBeyondItsEdges)
{
    QList<AppSegmentedItem> many;
    for (int i = 0; i < 12; ++i)
        many.append({ QStringLiteral("Segmento número %1").arg(i), i == 0, [] {} });
    auto* bar = place(new AppSegmentedBar(many, AppSegmentedBarOptions { .scrollArrows = true }));
    ASSERT_TRUE(waitUntil([bar] { return bar->rightArrowVisible(); })) << "the segments past the edge are announced";
    EXPECT_FALSE(bar->leftArrowVisible());
    // Only the bar's own children are taken, so arrows that might sit deeper in the strip do not
    // upset the count of two or the order.
    const auto arrows = bar->findChildren<AppTabScrollArrow*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(arrows.size(), 2);
    const AppTabScrollArrow* right = arrows.last();
    // QRect::right() is the last column inside the rectangle, left + width - 1, so an arrow flush
    // with the edge ends at the bar's width less 1.
    EXPECT_EQ(right->geometry().right(), bar->width() - 1) << "at the bar's right edge";
    bar->strip()->scrollToOffset(bar->strip()->maximumOffset(), 0);
    EXPECT_TRUE(bar->leftArrowVisible());
    EXPECT_FALSE(bar->rightArrowVisible());

    auto* few = place(new AppSegmentedBar(
        { { QStringLiteral("Dados"), true, [] {} } }, AppSegmentedBarOptions { .scrollArrows = true }));
    // The same long list without the option: the strip overflows just as much, yet no arrow
    // appears.
    auto* plain = place(new AppSegmentedBar(many));
    QCoreApplication::processEvents();
    EXPECT_FALSE(few->leftArrowVisible() || few->rightArrowVisible()) << "nothing hidden, no arrows";
    EXPECT_FALSE(plain->rightArrowVisible()) << "arrows only where asked for";
}

// A full-width bar shares its row out evenly, whatever its labels; where the row is narrower than its
// segments it scrolls rather than cut them.
TEST_F(KitWidgetsTest, FullWidthSegmentedBarSharesItsRowEvenly)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    auto* bar = new AppSegmentedBar(
        { { QStringLiteral("Faturado"), true, [] {} }, { QStringLiteral("Vendido por profissional"), false, [] {} } },
        AppSegmentedBarOptions { .fullWidth = true });
    column->addWidget(bar);
    // The first width is wider than both labels need, the second narrower. Between them they cover
    // sharing out spare room and scrolling when there is none.
    for (const int width : { 700, 180 }) {
        SCOPED_TRACE(width);
        host->resize(width, 80);
        host->show();
        // The highlight is the last thing to settle, as it glides to its segment. Once it matches,
        // the widths of the segments are final.
        ASSERT_TRUE(waitUntil([bar] { return bar->highlightRect() == bar->segments().at(0)->geometry(); }));
        const QList<QWidget*> segments = bar->segments();
        EXPECT_EQ(segments.at(0)->width(), segments.at(1)->width());
        // Segment 1 has the longer label, so its hint is the least that either segment may get
        // when both are equally wide.
        const int needed = segments.at(1)->sizeHint().width();
        if (width == 700) {
            const QWidget* track = segments.first()->parentWidget();
            // In a wide row the even shares must add up to the whole visible width, give or take
            // the pixel lost when it is divided.
            EXPECT_GE(track->width(), bar->strip()->viewport()->width() - 1) << "the track runs the row's width";
        } else {
            // The segments keep the longer label's width instead of shrinking to half of 180 px,
            // so the row is wider than its view and the strip has a scroll range.
            EXPECT_GE(segments.at(0)->width(), needed) << "no label cut";
            EXPECT_GT(bar->strip()->maximumOffset(), 0);
        }
    }
    delete host;
}

// A bar shown can take another shape (a toolbar arranged again): full width and a set height and back, its
// segments the same widgets (their focus and Tab order kept) and a click still choosing.
TEST_F(KitWidgetsTest, SegmentedBarChangesShapeInPlace)
{
    auto* host = new QWidget;
    auto* column = new QVBoxLayout(host);
    int chosen = -1;
    auto* bar = new AppSegmentedBar({ { QStringLiteral("Dia"), true, [&chosen] { chosen = 0; } },
                                        { QStringLiteral("Semana"), false, [&chosen] { chosen = 1; } } },
        AppSegmentedBarOptions { .bottomSpacing = 0 });
    column->addWidget(bar);
    host->resize(600, 80);
    host->show();
    ASSERT_TRUE(waitUntil([bar] { return !bar->highlightRect().isEmpty(); }));
    // Measured after the bar has been shown and settled, to compare with its height when the
    // options are taken back.
    const int naturalHeight = bar->height();
    const QList<QWidget*> before = bar->segments();
    bar->segments().at(1)->setFocus(Qt::TabFocusReason);
    bar->setOptions({ .bottomSpacing = 0, .fullWidth = true, .height = 36 });
    // The lists hold pointers, so equality means the very same widgets in the same order. A
    // rebuild would give equal-looking segments that had lost the focus given two lines up.
    EXPECT_EQ(bar->segments(), before);
    ASSERT_TRUE(waitUntil([bar] { return bar->height() == 36; }));
    EXPECT_TRUE(bar->segments().at(1)->hasFocus()) << "the keyboard stays on its segment";
    EXPECT_GE(bar->segments().first()->parentWidget()->width(), bar->strip()->viewport()->width() - 1);
    ASSERT_TRUE(waitUntil([bar] { return bar->highlightRect() == bar->segments().at(0)->geometry(); }));
    QTest::mouseClick(bar->segments().at(1), Qt::LeftButton);
    EXPECT_EQ(chosen, 1);
    // Options left out fall back to their defaults, so this undoes both the full width and the set
    // height. The segments shrink back to their own hints.
    bar->setOptions({ .bottomSpacing = 0 });
    ASSERT_TRUE(waitUntil([bar, naturalHeight] { return bar->height() == naturalHeight; }));
    EXPECT_EQ(bar->segments().at(0)->width(), bar->segments().at(0)->sizeHint().width());
    delete host;
}

TEST_F(KitWidgetsTest, MemberPairRowBreaksBelow380)
{
    // The row is made without a parent and is a window of its own, so it can take exact widths
    // without a layout interfering, and it is deleted by hand.
    auto* row = new MemberPairRow(QStringLiteral("Ana Souza"), {}, QStringLiteral("Bia Lima"), {}, 28);
    row->show();
    // 380 px is the narrowest width that keeps both members on one line; one pixel less breaks the
    // row in two. The extra height in the second resize leaves room for the second line.
    row->resize(380, 40);
    EXPECT_TRUE(row->isOneLine());
    row->resize(379, 60);
    EXPECT_FALSE(row->isOneLine());
    delete row;
}

// A row that opens something is reached with Tab, shows it and opens with Enter or Space; a list row without
// an action takes neither the focus nor the hand cursor; a sorting header shows its focus.
TEST_F(KitWidgetsTest, ClickableRowsAreReachedAndOpenedFromTheKeyboard)
{
    auto* host = place(new QWidget);
    auto* column = new QVBoxLayout(host);
    auto* first = new QPushButton(QStringLiteral("Antes"), host);
    auto* plain = new AppInteractiveListRow(new QLabel(QStringLiteral("Só leitura")), nullptr, host);
    auto* listRow = new AppInteractiveListRow(new QLabel(QStringLiteral("Funil")), nullptr, host);
    // The list row becomes a control only by this call. The table row below is clickable from the
    // start, and the row named plain never becomes so.
    listRow->setClickable(true);
    auto* tableRow = new AppClickableTableRow(new QLabel(QStringLiteral("Contrato")), host);
    auto* header = new SortableHeaderLabel(QStringLiteral("Vencimento"), host);
    for (QWidget* widget : std::initializer_list<QWidget*> { first, plain, listRow, tableRow, header })
        column->addWidget(widget);
    QSignalSpy listClicks(listRow, &AppInteractiveListRow::clicked);
    QSignalSpy tableClicks(tableRow, &AppClickableTableRow::clicked);
    EXPECT_EQ(plain->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(plain->cursor().shape(), Qt::ArrowCursor);

    host->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host->window()));
    first->setFocus(Qt::TabFocusReason);
    // The stops are collected once, walking from the button in front. The checks then ask both
    // whether a widget is in the walk and whether it draws its focus, as a stop without a visible
    // ring would leave the user lost.
    const QList<QWidget*> stops = tabStops(host->window());
    EXPECT_FALSE(stops.contains(plain));
    ASSERT_TRUE(stops.contains(listRow) && stops.contains(tableRow));
    EXPECT_TRUE(showsFocus(listRow));
    EXPECT_TRUE(showsFocus(tableRow));
    EXPECT_TRUE(stops.contains(header) && showsFocus(header)) << "a sorting header shows its focus too";
    listRow->setFocus(Qt::TabFocusReason);
    grabToPng(host, QStringLiteral("clickable_rows_focused"));
    // One row is opened with Space and the other with Return. Each must hear exactly one click, so
    // neither key reaches the other row.
    QTest::keyClick(tableRow, Qt::Key_Space);
    listRow->setFocus(Qt::TabFocusReason);
    QTest::keyClick(listRow, Qt::Key_Return);
    EXPECT_EQ(listClicks.size(), 1);
    EXPECT_EQ(tableClicks.size(), 1);
}

// Without a colour of its own the chip takes the theme's soft ink and border. With one, text and
// icon take it in full, and the outline takes it at 40 % opacity.
TEST_F(KitWidgetsTest, ActionChipTakesItsColour)
{
    AppActionChip plain(QStringLiteral("Limpar filtros"), AppIconKind::filterOff);
    EXPECT_EQ(plain.contentColor(), appColors().inkSoft);
    EXPECT_EQ(plain.outlineColor(), appColors().border);
    AppActionChip coloured(QStringLiteral("Cobrar"), AppIconKind::add, appColors().danger);
    EXPECT_EQ(coloured.contentColor(), appColors().danger);
    EXPECT_NEAR(coloured.outlineColor().alphaF(), 0.4, 0.01);
}

// The bar is made by a member initialiser, which runs after the KitTest constructor. By then the
// page exists, so the bar can be placed on it at once and is its first widget.
class FilterBarTest : public KitTest
{
protected:
    FilterBar* bar
        = place(new FilterBar(QStringLiteral("Buscar"), QStringLiteral("Nome, e-mail, telefone ou documento")));
};

TEST_F(FilterBarTest, SearchesOnceAfterTypingAndNotAfterEnterOrClear)
{
    QSignalSpy changed(bar, &FilterBar::searchTextChanged);
    QSignalSpy search(bar, &FilterBar::searchRequested);
    QSignalSpy submitted(bar, &FilterBar::submitted);
    QSignalSpy cleared(bar, &FilterBar::clearRequested);
    type(bar->searchField(), QStringLiteral("ana"));
    // The change signal is immediate and comes once per key, while the search waits for a pause in
    // the typing: three letters give three changes but one search, for the whole text.
    EXPECT_EQ(changed.count(), 3);
    ASSERT_TRUE(waitUntil([&] { return search.count() == 1; }, std::chrono::seconds(2)));
    EXPECT_EQ(search.first().first().toString(), QStringLiteral("ana"));

    // Enter submits at once, so the search pending from the S must be dropped. Otherwise the page
    // would load the same results twice.
    QTest::keyClick(bar->searchField(), Qt::Key_S);
    QTest::keyClick(bar->searchField(), Qt::Key_Return);
    EXPECT_EQ(submitted.count(), 1);
    // The same for the clear button: the X starts the wait again, and clearing has to end it.
    QTest::keyClick(bar->searchField(), Qt::Key_X);
    bar->searchField()->clearAction()->trigger();
    EXPECT_EQ(cleared.count(), 1);
    // The wait is expected to run out. 600 ms is given for a late search to arrive, and the count
    // must still be the 1 from the first typing.
    EXPECT_FALSE(waitUntil([&] { return search.count() > 1; }, std::chrono::milliseconds(600)));
}

// A page's handlers set again replace the earlier ones, each signal keeping one listener; with them the clear
// button empties the field and tells the page the search is empty.
TEST_F(FilterBarTest, HandlersSetAgainReplaceTheEarlierOnes)
{
    QStringList searched;
    int cleared = 0;
    QObject page;
    // Three rounds stand for a page that sets its handlers on every redraw. With handlers piling
    // up, each signal would have three receivers and each action would run three times.
    for (int round = 0; round < 3; ++round)
        bar->setHandlers(&page,
            { .searchChanged = [&searched](const QString& text) { searched.append(text); },
                .clearFilters = [&cleared] { ++cleared; } });
    EXPECT_EQ(oravela::tests::SignalReceivers::of(bar, SIGNAL(searchTextChanged(QString))), 1);
    EXPECT_EQ(oravela::tests::SignalReceivers::of(bar, SIGNAL(clearRequested())), 1);
    EXPECT_EQ(oravela::tests::SignalReceivers::of(bar, SIGNAL(clearFiltersRequested())), 1);

    type(bar->searchField(), QStringLiteral("an"));
    // The field is emptied and the page hears one search for the empty text, after the two typed
    // ones. The exact list also rules out a second, delayed report of "an".
    bar->searchField()->clearAction()->trigger();
    EXPECT_TRUE(bar->searchField()->text().isEmpty());
    EXPECT_EQ(searched, QStringList({ "a", "an", "" }));
    // The signal is emitted directly, since the chip that sends it is not on show here. Three
    // rounds of handlers, yet the counter goes up by one.
    Q_EMIT bar->clearFiltersRequested();
    EXPECT_EQ(cleared, 1);
}

// The clear button comes with the first text: the field shows its icons and clear button where a field holding both
// buttons from the start shows them, as its text comes and goes, and the button clears.
TEST_F(FilterBarTest, ClearButtonComesWithTextWhereItAlwaysStood)
{
    FilterBarSearchField* field = bar->searchField();
    // The reference field, with both buttons from the start and the clear one hidden while the
    // text is empty. Where QLineEdit puts them here is where the real field has to show them.
    auto* eager = place(new QLineEdit);
    eager->setObjectName(field->objectName());
    eager->addAction(appIcon(AppIconKind::search, appColors().inkMuted, 20), QLineEdit::LeadingPosition);
    QAction* eagerClear
        = eager->addAction(appIcon(AppIconKind::close, appColors().inkMuted, 18), QLineEdit::TrailingPosition);
    eagerClear->setVisible(false);
    QObject::connect(eager, &QLineEdit::textChanged, eagerClear,
        [eagerClear](const QString& text) { eagerClear->setVisible(!text.isEmpty()); });
    // Both fields get one size, so the rectangles of their buttons can be compared directly, each
    // within its own field.
    eager->setFixedSize(420, field->sizeHint().height());
    field->setFixedSize(420, field->sizeHint().height());
    // An action in a line edit is shown by a QToolButton child. Hidden ones are left out, so a
    // clear button that exists but is not visible counts as absent.
    const auto shownButtons = [](const QLineEdit* edit) {
        QList<QRect> shown;
        for (const QToolButton* button : edit->findChildren<QToolButton*>()) {
            if (button->isVisible())
                shown.append(button->geometry());
        }
        return shown;
    };
    QSignalSpy cleared(field, &FilterBarSearchField::clearRequested);
    // From empty to text and back, twice, so the button is seen on its first appearance, when it
    // goes, and when it comes again.
    const QStringList texts { QString(), QStringLiteral("ana"), QString(), QStringLiteral("maria") };
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        field->setText(text);
        eager->setText(text);
        QCoreApplication::processEvents();
        EXPECT_EQ(shownButtons(field), shownButtons(eager));
        // The search icon alone on an empty field, the icon and the clear button on a filled one.
        EXPECT_EQ(shownButtons(field).size(), text.isEmpty() ? 1 : 2);
    }
    QToolButton* clear = nullptr;
    // The clear button is recognised by its action, since both buttons are of the same class.
    for (QToolButton* button : field->findChildren<QToolButton*>()) {
        if (button->defaultAction() == field->clearAction())
            clear = button;
    }
    ASSERT_NE(clear, nullptr);
    EXPECT_EQ(clear->toolTip(), QStringLiteral("Limpar busca"));
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(cleared.count(), 1);
}

TEST_F(FilterBarTest, MergesWithItsPanelAndCollapsesOnClicksElsewhere)
{
    // Without filters there is nothing to open: the toggle is hidden, and a click in the search
    // field does not merge the bar either.
    EXPECT_FALSE(bar->toggleButton()->isVisible());
    QTest::mouseClick(bar->searchField(), Qt::LeftButton);
    EXPECT_FALSE(bar->isMerged());

    auto* chip = new AppMultiChipSelect(QStringLiteral("Categoria"));
    QList<AppSelectOption> options;
    for (int i = 0; i < 3; ++i)
        options.append(labeledValueOption(QStringLiteral("Cat %1").arg(i), i));
    chip->setOptions(options);
    bar->setFilters({ chip });
    bar->setClearFiltersEnabled(true);
    // The clear chip needs two conditions, that clearing is enabled and that some filter is
    // active. Only the first holds here, so there is no chip yet; it is found once the bar is open
    // with both.
    EXPECT_EQ(bar->filtersPanel()->findChild<AppActionChip*>(), nullptr);
    bar->setHasActiveFilters(true);
    EXPECT_EQ(bar->toggleButton()->toolTip(), QStringLiteral("Filtros"));

    bar->toggleButton()->click();
    EXPECT_TRUE(bar->isMerged());
    EXPECT_EQ(bar->toggleButton()->toolTip(), QStringLiteral("Recolher filtros"));
    ASSERT_NE(bar->filtersPanel()->findChild<AppActionChip*>(), nullptr);
    EXPECT_EQ(bar->filtersPanel()->findChild<AppActionChip*>()->text(), QStringLiteral("Limpar filtros"));

    // Choosing in the chip's menu keeps the bar open; a click on the page closes it.
    QTest::mouseClick(chip, Qt::LeftButton);
    ASSERT_NE(chip->openPanel(), nullptr);
    // The row's rectangle is in the viewport's coordinates, so its centre can be clicked there
    // directly. The menu floats outside the bar, and this click must still count as one inside it.
    QTest::mouseClick(chip->openPanel()->list()->viewport(), Qt::LeftButton, {},
        chip->openPanel()->list()->visualRect(chip->openPanel()->list()->model()->index(0, 0)).center());
    EXPECT_TRUE(bar->isMerged());
    // The menu is closed first, so that the next click reaches the page's button and is not used
    // up by closing the menu.
    chip->openPanel()->reject();
    auto* elsewhere = place(new QPushButton(QStringLiteral("Outro")));
    QCoreApplication::processEvents();
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_FALSE(bar->isMerged());

    // Open, then its page leaves the screen (another tab): the floating card goes with it.
    bar->toggleButton()->click();
    ASSERT_TRUE(bar->isMerged());
    // The floating card is the panel's parent. It is kept in a variable so its visibility can be
    // read after the bar has collapsed.
    QWidget* card = bar->filtersPanel()->parentWidget();
    ASSERT_TRUE(card->isVisible());
    bar->parentWidget()->hide();
    EXPECT_FALSE(bar->isMerged());
    EXPECT_FALSE(card->isVisible()) << "no card left over the page that took its place";
    bar->parentWidget()->show();

    // Always expanded overrides the collapse: a click elsewhere no longer closes the bar, and the
    // toggle, which would have nothing to do, disappears.
    bar->setAlwaysExpanded(true);
    QTest::mouseClick(elsewhere, Qt::LeftButton);
    EXPECT_TRUE(bar->isMerged());
    EXPECT_FALSE(bar->toggleButton()->isVisible());
}

// The open card is the search field's box: the field inside it draws no outline of its own.
TEST_F(FilterBarTest, TheSearchFieldLosesItsOutlineInsideTheOpenCard)
{
    bar->setFilters({ new AppMultiChipSelect(QStringLiteral("Categoria")) });
    QCoreApplication::processEvents();
    // Takes two pixels in one column of the field, its top row and a point 8 px above its middle.
    // They differ when an outline is drawn and are equal when the field has only its fill. Both
    // are read from the card's picture, so what lies over or under the field counts too.
    const auto edgeAndMiddle = [this] {
        QWidget* card = bar->filtersPanel()->parentWidget();
        const QImage picture = card->grab().toImage();
        const QRect field(bar->searchField()->mapTo(card, QPoint(0, 0)), bar->searchField()->size());
        const int x = field.center().x();
        return std::pair(picture.pixelColor(x, field.top()), picture.pixelColor(x, field.center().y() - 8));
    };
    const auto [restEdge, restMiddle] = edgeAndMiddle();
    EXPECT_NE(restEdge, restMiddle) << "the closed bar's field keeps its outline";
    bar->toggleButton()->click();
    ASSERT_TRUE(bar->isMerged());
    QCoreApplication::processEvents();
    const auto [openEdge, openMiddle] = edgeAndMiddle();
    EXPECT_EQ(openEdge, openMiddle);
    EXPECT_EQ(openMiddle, appColors().surface);
    // Losing the outline must not change the field's size, or the bar would jump when it opens.
    EXPECT_EQ(bar->searchField()->height(), 48);
    grabToPng(bar->filtersPanel()->parentWidget(), QStringLiteral("filter_bar_open_card"));
}

TEST_F(FilterBarTest, SettersThatChangeNothingKeepThePanelAsItIs)
{
    bar->setFilters({ new QPushButton(QStringLiteral("Status")) });
    bar->setClearFiltersEnabled(true);
    bar->setHasActiveFilters(true);
    bar->setExpanded(true);
    QCoreApplication::processEvents();
    // A QPointer turns null when its object is deleted. That tells a chip that was kept from one
    // deleted and made again, which would look the same to the user but lose the pointer's hover
    // and press.
    const QPointer<AppActionChip> clear = bar->filtersPanel()->findChild<AppActionChip*>();
    ASSERT_NE(clear, nullptr);
    // Pages repeat these on every redraw; a rebuild would replace the chip under the pointer.
    bar->setHasActiveFilters(true);
    bar->setClearFiltersEnabled(true);
    // The bar already was not always expanded, so setting it again must not fold the open panel;
    // that it is still merged is checked below.
    bar->setAlwaysExpanded(false);
    // Nor does a resize that keeps the window on the same side of the compact breakpoint.
    resizeWindow(1010, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->filtersPanel()->findChild<AppActionChip*>(), clear.data());
    EXPECT_TRUE(bar->isMerged());

    // A real change, in contrast, does take effect: with no active filter the chip is deleted and
    // not merely hidden.
    bar->setHasActiveFilters(false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(clear.isNull());
    EXPECT_EQ(bar->filtersPanel()->findChild<AppActionChip*>(), nullptr);
}

TEST_F(FilterBarTest, RebuildsKeepTheListedFiltersAndDropTheOthers)
{
    const QPointer<QPushButton> status = new QPushButton(QStringLiteral("Status"));
    const QPointer<QPushButton> period = new QPushButton(QStringLiteral("Período"));
    // The bar takes ownership of the filters it is given. In the next call one of them is listed
    // again and must survive, while the one left out is dropped.
    bar->setFilters({ status, period });
    bar->setFilters({ period });
    // processEvents does not carry out deletions queued with deleteLater, so they are delivered
    // here explicitly before the pointers are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(status.isNull());
    ASSERT_FALSE(period.isNull());
    // The clear chip comes with a rebuild of its own; the filter stays in the panel, shown.
    bar->setClearFiltersEnabled(true);
    // The panel is arranged anew to make room for the chip. The filter has to come through alive,
    // inside the panel, and not left hidden from being taken out of the old arrangement.
    bar->setHasActiveFilters(true);
    ASSERT_FALSE(period.isNull());
    EXPECT_TRUE(bar->filtersPanel()->isAncestorOf(period));
    EXPECT_TRUE(period->isVisibleTo(bar->filtersPanel()));
    EXPECT_NE(bar->filtersPanel()->findChild<AppActionChip*>(), nullptr);
}

// A page's redraws toggle the clear chip: the controls the page keeps stay in the strip they were put in, not styled
// all over again in a new one at each change.
TEST_F(FilterBarTest, ItsControlsStayInTheirStripThroughItsChanges)
{
    auto* status = new QPushButton(QStringLiteral("Status"));
    auto* period = new QPushButton(QStringLiteral("Período"));
    bar->setFilters({ status, period });
    bar->setExpanded(true);
    QCoreApplication::processEvents();
    // The strip is the parent that the filters were given at first. Moving a widget to another
    // parent makes Qt apply its style again, so an unchanged parent is what keeps redraws cheap.
    QWidget* strip = status->parentWidget();
    const oravela::tests::RestyleCounter counter;
    // The chip comes, goes and comes again, with a trailing button added in between, so each kind
    // of change to the strip's neighbours is met once the filters are in.
    bar->setClearFiltersEnabled(true);
    bar->setHasActiveFilters(true);
    ASSERT_NE(bar->filtersPanel()->findChild<AppActionChip*>(), nullptr);
    bar->setHasActiveFilters(false);
    bar->setTrailing(new QPushButton(QStringLiteral("Exportar")));
    bar->setHasActiveFilters(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(status->parentWidget(), strip);
    EXPECT_EQ(period->parentWidget(), strip);
    // No restyling may be counted inside either filter over all those changes; the counter was
    // started after they had first been shown.
    EXPECT_EQ(counter.inside(status) + counter.inside(period), 0);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(period->isVisible());
    const auto* clear = bar->filtersPanel()->findChild<AppActionChip*>();
    ASSERT_NE(clear, nullptr);
    EXPECT_TRUE(clear->isVisible());
    // The chip is put in again at the end of the strip, behind the last filter, and does not slip
    // in front of controls that stayed in place.
    EXPECT_GT(clear->geometry().left(), period->geometry().right()) << "the chip follows the filters";
    // A filter left out goes with its owner's list, out of sight at once.
    bar->setFilters({ period });
    EXPECT_FALSE(status->isVisible());
    EXPECT_EQ(period->parentWidget(), strip);
}

TEST_F(KitWidgetsTest, SwatchDialogMarksTheCurrentColourAndTakesHexDigits)
{
    ColorPickerDialog dialog(m_page, QColor::fromRgba(0xFF1E88E5), QStringLiteral("Cor do texto"));
    int chosen = 0;
    // Equal colours must not light up two swatches: the current colour is in the palette and marks
    // exactly one.
    for (ColorSwatchButton* swatch : dialog.swatches())
        chosen += swatch->isChosen() ? 1 : 0;
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(dialog.hexEdit()->text(), QStringLiteral("1E88E5"));
    EXPECT_TRUE(dialog.applyButton()->isEnabled());
    dialog.show();
    grabDialogToPng(&dialog, QStringLiteral("swatch_dialog"));
    // A row spans the content's width, not just its middle.
    const int contentWidth = std::min(300, dialog.layout()->contentsRect().width());
    // Swatches 0 to 7 make up the first row, so from the left of the first to the right of the
    // eighth is the row's span. Of a 300 px content it must take more than 285.
    const int rowSpan = dialog.swatches().at(7)->geometry().right() - dialog.swatches().first()->geometry().left();
    EXPECT_GT(rowSpan, contentWidth * 19 / 20);
    EXPECT_LE(dialog.swatches().first()->parentWidget()->width(), 300);

    // The g is not a hex digit and is refused, which leaves two digits. That is no complete
    // colour, so it cannot be applied.
    retype(dialog.hexEdit(), QStringLiteral("12g"));
    EXPECT_EQ(dialog.hexEdit()->text(), QStringLiteral("12"));
    EXPECT_FALSE(dialog.applyButton()->isEnabled());
    // Four letters fill the field up to six digits, in upper case, and the 9 would be a seventh
    // and is refused. With all six in place the button is enabled again.
    type(dialog.hexEdit(), QStringLiteral("abcd9"));
    EXPECT_EQ(dialog.hexEdit()->text(), QStringLiteral("12ABCD"));
    EXPECT_TRUE(dialog.applyButton()->isEnabled());

    // A colour that is not in the palette marks none of the swatches, instead of the nearest one.
    ColorPickerDialog other(m_page, QColor::fromRgba(0xFF123456), QStringLiteral("Cor"));
    for (ColorSwatchButton* swatch : other.swatches())
        EXPECT_FALSE(swatch->isChosen());

    auto noColour = showColorPickerDialog(m_page, std::nullopt, QStringLiteral("Destaque"));
    ColorPickerDialog* open = nullptr;
    // The two dialogs made above are excluded from the search, so the one found is the dialog
    // opened by the task.
    ASSERT_TRUE(waitUntil([&] { return (open = visibleDialog<ColorPickerDialog>({ &dialog, &other })) != nullptr; }));
    // The first swatch stands for no colour. The task then ends with a pick whose colour is empty:
    // the user did choose, and chose to have none.
    open->swatches().first()->click();
    const std::optional<ColorPick> pick = waitForTask(std::move(noColour));
    ASSERT_TRUE(pick.has_value());
    EXPECT_FALSE(pick->color.has_value());

    // A dismissed dialog gives no pick at all. The outer optional tells a cancel from a choice and
    // the inner one a colour from none, so callers must look at both before they change anything.
    answers().answerNext(ColorPickerDialog::dialogKey, std::nullopt);
    EXPECT_FALSE(waitForTask(showColorPickerDialog(m_page, std::nullopt, QStringLiteral("Destaque"))).has_value());
}

// The palette's swatches and the presets are Tab stops that show the keyboard's ring; Space takes the colour.
TEST_F(KitWidgetsTest, ColourSwatchesShowTheKeyboardFocusAndTakeSpace)
{
    auto picking = showColorPickerDialog(m_page, std::nullopt, QStringLiteral("Cor do texto"));
    ColorPickerDialog* swatches = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (swatches = visibleDialog<ColorPickerDialog>()) != nullptr; }));
    swatches->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(swatches));
    // Swatch 16 is the red whose value is checked below. Starting from the first one, it takes
    // sixteen presses of Tab to get there, within the twenty allowed.
    ColorSwatchButton* red = swatches->swatches().at(16);
    swatches->swatches().first()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(swatches, red, 20));
    EXPECT_TRUE(showsFocus(red)) << "the focus ring is drawn";
    grabToPng(red, QStringLiteral("swatch_focused"));
    QTest::keyClick(red, Qt::Key_Space);
    // The key closes the dialog with the colour, without the apply button, so the task can be
    // waited for straight after it.
    const std::optional<ColorPick> pick = waitForTask(std::move(picking));
    ASSERT_TRUE(pick && pick->color);
    EXPECT_EQ(pick->color->rgba(), 0xFFE53935);

    // The presets of the other dialog behave alike in focus and Space, except that choosing one
    // only changes the current colour; it is read from the dialog, which has not returned a
    // result.
    HsvColorDialog presets(m_page, QString());
    presets.show();
    presets.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&presets));
    ColorSwatchButton* green = presets.presets().at(2);
    presets.presets().first()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(&presets, green, 5));
    EXPECT_TRUE(showsFocus(green)) << "the focus ring is drawn";
    QTest::keyClick(green, Qt::Key_Space);
    EXPECT_EQ(presets.currentHex(), QStringLiteral("#22C55E"));
}

TEST_F(KitWidgetsTest, HsvDialogPinsDragsToTheSquareAndConfirmsUpperCaseHex)
{
    // Without a colour to start from the dialog begins at its first preset, and marks it.
    HsvColorDialog empty(m_page, QString());
    EXPECT_EQ(empty.currentHex(), QStringLiteral("#6366F1"));
    EXPECT_TRUE(empty.presets().first()->isChosen());

    // Colours are accepted in lower case and given back in upper case, so the same colour always
    // has one spelling.
    HsvColorDialog dialog(m_page, QStringLiteral("#7e9a8a"));
    EXPECT_EQ(dialog.currentHex(), QStringLiteral("#7E9A8A"));
    dialog.show();
    SaturationValuePicker* square = dialog.square();
    QTest::mousePress(square, Qt::LeftButton, {}, QPoint(5, 5));
    // The drag leaves the square to the right and above. The position is held at the top right
    // corner, where saturation and value are both 1, instead of being ignored or running past the
    // range.
    QTest::mouseMove(square, QPoint(square->width() + 50, -40));
    QTest::mouseRelease(square, Qt::LeftButton, {}, QPoint(square->width() + 50, -40));
    const QColor pinned = dialog.currentColor();
    EXPECT_NEAR(pinned.hsvSaturationF(), 1.0, 0.01);
    EXPECT_NEAR(pinned.valueF(), 1.0, 0.01);
    // A preset tapped is the colour at once (its mark glides in); the one before it loses its mark.
    dialog.presets().at(2)->click();
    EXPECT_EQ(dialog.currentHex(), QStringLiteral("#22C55E"));
    EXPECT_TRUE(dialog.presets().at(2)->isChosen());
    dialog.presets().at(5)->click();
    EXPECT_FALSE(dialog.presets().at(2)->isChosen());
    EXPECT_TRUE(dialog.presets().at(5)->isChosen());
    grabDialogToPng(&dialog, QStringLiteral("hsv_color_dialog"));

    auto* field = place(new AppColorPickerField(QStringLiteral("Cor"), QStringLiteral("#b8884d")));
    EXPECT_EQ(field->box()->valueText(), QStringLiteral("#B8884D"));
    QSignalSpy changed(field, &AppColorPickerField::colorChanged);
    // Opening does not block: the dialog appears while the test goes on, so it is waited for. The
    // dialog made above is excluded from the search.
    field->open();
    HsvColorDialog* open = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (open = visibleDialog<HsvColorDialog>({ &dialog })) != nullptr; }));
    for (auto* button : open->findChildren<QPushButton*>())
        if (button->text() == u"Confirmar")
            button->click();
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    // Confirming without a change still reports the colour, in the upper-case form that the field
    // shows and not as it was passed in.
    EXPECT_EQ(changed.first().first().toString(), QStringLiteral("#B8884D"));
}

// The square and the hue slider are worked from the keyboard too: arrows by 1 %, Shift by 10 %, the hue by a
// degree or 15 with the page keys, pinned at the ends.
TEST_F(KitWidgetsTest, HsvDialogSquareAndHueFollowTheKeyboard)
{
    // A mid grey has saturation 0 and value about 0.5, so both can move: the saturation up from
    // its lower end, the value either way.
    HsvColorDialog dialog(m_page, QStringLiteral("#808080"));
    dialog.show();
    SaturationValuePicker* square = dialog.square();
    HueSlider* hue = dialog.hueSlider();
    EXPECT_EQ(square->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(hue->focusPolicy(), Qt::StrongFocus);
    const double value = dialog.currentColor().valueF();
    QTest::keyClick(square, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(square, Qt::Key_Up);
    EXPECT_NEAR(dialog.currentColor().hsvSaturationF(), 0.1, 0.01);
    EXPECT_NEAR(dialog.currentColor().valueF(), value + 0.01, 0.01);
    // Fifteen steps of 10 % are far more than the 10 % there are, so the saturation must stop at 0
    // and not turn negative or wrap round.
    for (int i = 0; i < 15; ++i)
        QTest::keyClick(square, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_NEAR(dialog.currentColor().hsvSaturationF(), 0.0, 0.001);

    // The hue of a grey has no visible effect, so some saturation is put back before the hue keys
    // are tried.
    QTest::keyClick(square, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(hue, Qt::Key_End);
    EXPECT_DOUBLE_EQ(hue->hue(), 360.0);
    // Home goes to 0, Page Up adds 15 and Right adds 1, which makes 16.
    QTest::keyClick(hue, Qt::Key_Home);
    QTest::keyClick(hue, Qt::Key_PageUp);
    QTest::keyClick(hue, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(hue->hue(), 16.0);
    // Left takes 16 to 15 and Page Down to 0; the Down after that finds the end and changes
    // nothing. The hue is pinned there, although 0 and 360 are the same colour.
    QTest::keyClick(hue, Qt::Key_Left);
    QTest::keyClick(hue, Qt::Key_PageDown);
    QTest::keyClick(hue, Qt::Key_Down);
    EXPECT_DOUBLE_EQ(hue->hue(), 0.0);
}

TEST_F(KitWidgetsTest, SmallUtilities)
{
    EXPECT_TRUE(copyToClipboard(QStringLiteral("123.456.789-01"), m_page));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("123.456.789-01"));

    auto* edit = new QLineEdit;
    // The hint is given the field twice, as the input it shows and as the one it reads, and takes
    // the field along on to the page.
    auto* hint = place(new EmailTypoHint(edit, edit));
    EXPECT_EQ(hint->hintText(), QString());
    type(edit, QStringLiteral("ana@gmial.com"));
    EXPECT_EQ(hint->hintText(), QStringLiteral("Você quis dizer ana@gmail.com?"));
    // Correcting replaces the address in the field, and the hint then has nothing more to suggest
    // and clears itself.
    hint->fixButton()->click();
    EXPECT_EQ(edit->text(), QStringLiteral("ana@gmail.com"));
    EXPECT_EQ(hint->hintText(), QString());

    EXPECT_EQ(WhatsAppDeliveryIcon(QStringLiteral("read")).toolTip(), QStringLiteral("Lida pelo destinatário"));
    // A state the icon does not know is described like a sent message, so a new state from the
    // service does not leave the icon without a text.
    EXPECT_EQ(WhatsAppDeliveryIcon(QStringLiteral("whatever")).toolTip(),
        WhatsAppDeliveryIcon(QStringLiteral("sent")).toolTip());

    auto* list = new QScrollArea;
    auto* tall = new QWidget;
    tall->setFixedSize(200, 1000);
    list->setWidget(tall);
    auto* more = place(new ScrollMoreHint(list, QStringLiteral("Mais itens"), appColors().sage900, Qt::white));
    // 300 px of view for 1000 px of content, so there is more below and the hint shows.
    more->setFixedHeight(300);
    QCoreApplication::processEvents();
    EXPECT_TRUE(more->isHintShown());
    // Three pixels short of the end already counts as the end, so the hint does not linger over a
    // remainder that nobody would scroll for.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() - 3);
    EXPECT_FALSE(more->isHintShown());
}

// "Corrigir" leaves the user typing on in the address, from the mouse or the keyboard, not on the next control.
TEST_F(KitWidgetsTest, TheEmailFixGivesTheFocusBackToTheAddressWithTheCursorAtItsEnd)
{
    for (const bool keyboard : { false, true }) {
        SCOPED_TRACE(keyboard);
        auto* column = place(new QWidget);
        auto* layout = new QVBoxLayout(column);
        auto* edit = new QLineEdit;
        layout->addWidget(new EmailTypoHint(edit, edit, column));
        layout->addWidget(new QLineEdit(column));
        QWidget* window = column->window();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        edit->setFocus(Qt::TabFocusReason);
        type(edit, QStringLiteral("ana@gmial.com"));
        auto* hint = column->findChild<EmailTypoHint*>();
        // The button appears only once the typed domain has been recognised as a slip, so it is
        // waited for before it is pressed.
        ASSERT_TRUE(waitUntil([&] { return hint->fixButton()->isVisible(); }));
        if (keyboard) {
            ASSERT_TRUE(tabTo(window, hint->fixButton(), 1)) << "the stop right after the address";
            QTest::keyClick(hint->fixButton(), Qt::Key_Space);
        } else {
            QTest::mouseClick(hint->fixButton(), Qt::LeftButton);
        }
        EXPECT_EQ(edit->text(), QStringLiteral("ana@gmail.com"));
        EXPECT_EQ(window->focusWidget(), edit);
        // With the cursor at the end the user can go on typing. A value set by the program
        // normally puts the cursor at the start, so the fix has to move it on purpose.
        EXPECT_EQ(edit->cursorPosition(), edit->text().size());
        delete column;
    }
}

// A list that grows while it glides (rows laid out again, the page's header sliding away) is still taken to its end.
TEST_F(KitWidgetsTest, JumpButtonsGlideToTheEndTheListHasWhenTheyArrive)
{
    auto* list = place(new QScrollArea);
    list->setFixedSize(300, 200);
    auto* tall = new QWidget;
    tall->setFixedSize(260, 1000);
    list->setWidget(tall);
    auto* jumps = new ScrollJumpButtons(list, QStringLiteral("Ir ao início"), QStringLiteral("Ir ao fim"));
    // The buttons are shown only when they are wanted and there is somewhere to go; at the top of
    // the list that is the end alone.
    jumps->setWanted(true);
    QCoreApplication::processEvents();
    QScrollBar* bar = list->verticalScrollBar();
    ASSERT_TRUE(jumps->toEndButton()->isVisible());
    EXPECT_FALSE(jumps->toTopButton()->isVisible());

    QTest::mouseClick(jumps->toEndButton(), Qt::LeftButton);
    // The end as it is when the glide starts. The content grows right after the click, so a glide
    // aimed at this number would stop 600 px short of the new end.
    const int before = bar->maximum();
    tall->setFixedSize(260, 1600);
    ASSERT_TRUE(waitUntil([&] { return bar->maximum() > before; }));
    // value equals maximum only if the target was followed while it moved. The buttons then change
    // places: at the end only the way up is left.
    ASSERT_TRUE(waitUntil([&] { return bar->value() == bar->maximum(); }));
    EXPECT_FALSE(jumps->toEndButton()->isVisible());
    EXPECT_TRUE(jumps->toTopButton()->isVisible());

    // Back at the top the list stays there when it grows again.
    QTest::mouseClick(jumps->toTopButton(), Qt::LeftButton);
    tall->setFixedSize(260, 2000);
    // Going up, the growing list must not matter: the target is 0, and it must not be pulled to
    // the new end by what the earlier glide followed.
    ASSERT_TRUE(waitUntil([&] { return bar->value() == 0 && !jumps->toTopButton()->isVisible(); }));
    EXPECT_TRUE(jumps->toEndButton()->isVisible());
}

namespace {

class FixedPicker : public FilePicker
{
public:
    explicit FixedPicker(QStringList paths)
        : m_paths(std::move(paths))
    {
    }
    // Gives the paths it was made with and opens no dialog, so the code around it, which reads the
    // files, can be tested alone.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override { co_return m_paths; }

private:
    QStringList m_paths;
};

} // namespace

TEST_F(KitWidgetsTest, SafeFilePickerTurnsUnreadableFilesIntoACancel)
{
    // A real file in the fixture's temporary folder, closed before it is picked so that its bytes
    // are on disk when they are read.
    QFile file(m_folder.filePath(QStringLiteral("laudo.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("conteúdo");
    file.close();
    SafeFilePicker readable(std::make_unique<FixedPicker>(QStringList { file.fileName() }));
    const auto files = waitForTask(readable.pickFiles(m_page, {}));
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->first().bytes, QByteArray("conteúdo"));

    // The path was chosen but the file does not exist. The result is the same empty optional as
    // for a cancelled choice, so a page has a single case to handle and never receives half-read
    // files.
    SafeFilePicker unreadable(std::make_unique<FixedPicker>(QStringList { m_folder.filePath("missing.pdf") }));
    EXPECT_FALSE(waitForTask(unreadable.pickFiles(m_page, {})).has_value());
}

namespace {

// From the keyboard: the filters put in the card follow the search field and its toggle in the Tab order
// (not after the page's next control), Tab out of the open card closes it rather than leaving it over the
// control reached, and "Recolher filtros" pressed with Space keeps the focus.
TEST_F(FilterBarTest, ItsFiltersAreWalkedByTabRightAfterItsSearch)
{
    // The next field exists before the filter is made, so by order of creation Tab would reach the
    // filter only after it. The bar has to move the filter in behind its toggle.
    auto* after = place(new QLineEdit);
    auto* chip = new AppMultiChipSelect(QStringLiteral("Categoria"));
    chip->setOptions(
        { labeledValueOption(QStringLiteral("Cat 1"), 1), labeledValueOption(QStringLiteral("Cat 2"), 2) });
    bar->setFilters({ chip });
    QCoreApplication::processEvents();
    // Sends Tab to whichever widget has the focus and answers with the one that gets it, so each
    // check below is one step of the walk.
    const auto tabFromFocus = [] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        return QApplication::focusWidget();
    };

    oravela::tests::pressFromKeyboard(bar->toggleButton());
    // Opening from the keyboard moves the focus to the search field, which is where the walk
    // starts: search, toggle, filter, then the page's next field.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == bar->searchField(); }));
    ASSERT_TRUE(bar->isMerged());
    EXPECT_EQ(tabFromFocus(), bar->toggleButton());
    EXPECT_EQ(tabFromFocus(), chip);
    EXPECT_TRUE(bar->isMerged());
    EXPECT_EQ(tabFromFocus(), after);
    EXPECT_FALSE(bar->isMerged()) << "Tab left the card";

    oravela::tests::pressFromKeyboard(bar->toggleButton());
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == bar->searchField(); }));
    // The second press comes while the card is open and closes it. The focus must stay on the
    // toggle, the control just used, and not go to the field or be lost with the card.
    oravela::tests::pressFromKeyboard(bar->toggleButton());
    EXPECT_FALSE(bar->isMerged());
    EXPECT_EQ(QApplication::focusWidget(), bar->toggleButton());
    // With the card closed its filter is no longer a stop, so from the toggle Tab goes straight to
    // the next field.
    EXPECT_EQ(tabFromFocus(), after);
}

} // namespace
