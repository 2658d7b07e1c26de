// Kit pieces that react to the pointer and to the width: choosing on the primary press once per gesture,
// copying a selection from wherever the focus is, the split row's share and bounds, the banner's header
// and the embedded settings section's faces.

#include "core/theme/plain_text_labels.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/count_badge.h"
#include "core/widgets/foundation/pressable_widget.h"
#include "core/widgets/foundation/reliable_selection_area.h"
#include "core/widgets/foundation/select_on_pointer_down.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "core/widgets/page/embedded_settings_section.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/resizable_split_row.h"
#include "core/widgets/page/split_drag_handle.h"
#include "core/widgets/rich_text/rich_content_preview.h"

#include "keyboard_focus.h"
#include "kit_test.h"
#include "screenshot.h"
#include "text_drag.h"
#include "wait_for.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QJsonValue>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

using namespace oravela;
using oravela::tests::KitTest;

namespace {

using SelectionTest = KitTest;

// QTest delivers these presses straight to the widget named, so the test can press the label and
// the tile in turn and see which presses count as one gesture. A gesture runs from a press to its
// release, and the choice falls on the press.
TEST_F(SelectionTest, PointerDownChoosesOnPrimaryPressOncePerGesture)
{
    auto* tile = place(new QWidget);
    auto* text = new QLabel(QStringLiteral("Ana Beatriz Souza"), tile);
    text->resize(200, 20);
    int choices = 0;
    new SelectOnPointerDown(tile, [&] { ++choices; });

    // The other buttons go through a whole press and release first. The count has to stay at 0,
    // and neither button may leave a gesture open that would swallow the primary press below.
    QTest::mousePress(text, Qt::RightButton);
    QTest::mouseRelease(text, Qt::RightButton);
    QTest::mousePress(text, Qt::MiddleButton);
    QTest::mouseRelease(text, Qt::MiddleButton);
    EXPECT_EQ(choices, 0);
    // The press reaches the label first and then its tile: still one choice.
    QTest::mousePress(text, Qt::LeftButton);
    EXPECT_EQ(choices, 1);
    // No release has come since the press on the label, so this press on the tile belongs to the
    // same gesture and the count stays at 1.
    QTest::mousePress(tile, Qt::LeftButton);
    EXPECT_EQ(choices, 1);
    // The release ends the gesture. The click after it is a new press and release, which takes the
    // count from 1 to 2.
    QTest::mouseRelease(text, Qt::LeftButton);
    QTest::mouseClick(tile, Qt::LeftButton);
    EXPECT_EQ(choices, 2);
    // A label added later is watched too.
    auto* later = new QLabel(QStringLiteral("CPF"), tile);
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_EQ(choices, 3);
}

// The function is static and works on strings alone, so no widget or window is needed. It looks
// the selected text up in the source without regard to blanks and gives back the source's own
// stretch, or the selected text as it came when there is nothing to find.
TEST(ReliableSelectionText, LineBreaksComeBackFromTheSource)
{
    // The source holds two line breaks and a tab. In the first case the selection has neither the
    // breaks nor the tab, which shows as a plain space, yet the copy equals the whole source, tab
    // included.
    const QString source = QStringLiteral("Queixa: dor de cabeça\nConduta: repouso\tpor dois dias\nRetorno em 7 dias");
    const struct
    {
        // Names the case in the failure output through SCOPED_TRACE, as the cases share a single
        // expectation.
        const char* name;
        QString selected;
        // Having no source at all differs from a source that lacks the text, but both give the
        // selection back unchanged.
        std::optional<QString> source;
        QString copied;
    } cases[] = {
        { "three blocks run together",
            QStringLiteral("Queixa: dor de cabeçaConduta: repouso por dois diasRetorno em 7 dias"), source, source },
        { "end of one line to the start of the next", QStringLiteral("diasRetorno"), source,
            QStringLiteral("dias\nRetorno") },
        { "already has a line break", QStringLiteral("cabeça\nConduta"), source, QStringLiteral("cabeça\nConduta") },
        { "text not in the source", QStringLiteral("Nota: repouso"), source, QStringLiteral("Nota: repouso") },
        { "blanks only", QStringLiteral("  \t "), source, QStringLiteral("  \t ") },
        { "no source", QStringLiteral("diasRetorno"), std::nullopt, QStringLiteral("diasRetorno") },
        { "first occurrence's stretch", QStringLiteral("a b"), QStringLiteral("a\nb a b"), QStringLiteral("a\nb") },
        { "a source seen before, after another", QStringLiteral("diasRetorno"), source,
            QStringLiteral("dias\nRetorno") },
        { "a source with the same letters but other blanks", QStringLiteral("ab"), QStringLiteral("a  b"),
            QStringLiteral("a  b") },
    };
    // The order of the cases matters. The one named as seen before uses the same source as the
    // earlier ones, right after a case with a different source, so a result kept from the source
    // in between would show up here. The last case then changes the blanks: "ab" must come back as
    // "a  b", both spaces included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReliableSelectionArea::withLineBreaksFrom(c.selected, c.source), c.copied);
    }
}

// Two separate areas are alive at once, one on the page and one standing for a dialog. The keys go
// to the page's label throughout, so whatever reaches the clipboard was found through the dialog's
// selection and not through the focused widget.
TEST_F(SelectionTest, CopyTakesTheDialogsSelectionUntilTheDialogCloses)
{
    auto* page = place(new ReliableSelectionArea(new QLabel(QStringLiteral("Página"))));
    auto* pageLabel = page->findChild<QLabel*>();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A known text is put on the clipboard before each check that nothing is copied. Left as it
    // was, it proves that no copy took place, while a copy of an empty selection would have
    // replaced it.
    clipboard->setText(QStringLiteral("antes"));
    // Nothing selected anywhere: Ctrl+C is left alone.
    QTest::keyClick(pageLabel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("antes"));

    // The dialog's area is held by the test itself and not handed to place(), so that it can be
    // destroyed halfway through while the page lives on.
    auto dialog = std::make_unique<ReliableSelectionArea>(
        new QLabel(QStringLiteral("Dor de cabeça Repouso")), QStringLiteral("Dor de cabeça\nRepouso"));
    dialog->show();
    auto* dialogLabel = dialog->findChild<QLabel*>();
    // The label reads "Dor de cabeça Repouso", 21 characters long. Dragging from index 4 to 21
    // skips "Dor " and takes the rest, whose last space stands where the source has a line break.
    tests::dragOverLabel(dialogLabel, 4, 21);
    QTest::keyClick(pageLabel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("de cabeça\nRepouso"));
    // Meta+C copies as Ctrl+C does; with Shift it is another key.
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(pageLabel, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("antes"));
    QTest::keyClick(pageLabel, Qt::Key_C, Qt::MetaModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("de cabeça\nRepouso"));

    // Destroying the area has to take its selection with it. The key press below would otherwise
    // copy the old text over "depois", or reach into a widget that is gone.
    dialog.reset();
    clipboard->setText(QStringLiteral("depois"));
    QTest::keyClick(pageLabel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("depois"));
}

// One selection at a time across an area's labels; a press drops the old one at once; the context menu's
// "Copiar" copies the area's text with the source's line breaks.
TEST_F(SelectionTest, OneSelectionAcrossLabelsAndTheContextMenuCopiesIt)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addWidget(new QLabel(QStringLiteral("Queixa")));
    column->addWidget(new QLabel(QStringLiteral("Dor de cabeça Repouso")));
    place(new ReliableSelectionArea(content, QStringLiteral("Dor de cabeça\nRepouso")));
    auto* other = place(new ReliableSelectionArea(new QLabel(QStringLiteral("Outra área"))));
    // The labels are looked up under the first area's content alone, so the other area's label is
    // not among them. They come in the order they were added, title first, and the size is checked
    // before they are picked by index.
    const QList<QLabel*> labels = content->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    QLabel* title = labels.at(0);
    QLabel* body = labels.at(1);
    QLabel* otherLabel = other->findChild<QLabel*>();
    QClipboard* clipboard = QGuiApplication::clipboard();

    tests::dragOverLabel(body, 4, 21);
    ASSERT_EQ(body->selectedText(), QStringLiteral("de cabeça Repouso"));
    // The button stays down until the release further on. The checks in between therefore show
    // that the press itself drops the selection, not the release or the finished click.
    QTest::mousePress(title, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_FALSE(body->hasSelectedText()) << "a new press leaves one selection in the area";
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(otherLabel, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("antes")) << "the cleared selection is not copied from elsewhere";
    QTest::mouseRelease(title, Qt::LeftButton, {}, QPoint(1, 1));

    tests::dragOverLabel(body, 4, 21);
    QTest::mousePress(body, Qt::RightButton, {}, QPoint(1, 1));
    EXPECT_TRUE(body->hasSelectedText()) << "a right press keeps the selection for the menu";
    // The menu is asked for with an event of its own, since a press sent straight to a widget
    // brings no context menu event with it. It carries the point both in the label's coordinates
    // and on the screen, where the menu opens.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1), body->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(body, &menuEvent);
    QMenu* menu = nullptr;
    ASSERT_TRUE(oravela::tests::waitUntil([&menu] {
        // The test has no pointer to the menu, so it searches the application's top-level windows.
        // Only a visible menu counts, which leaves out any that was closed before but still
        // exists.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible())
                menu = shown;
        return menu != nullptr;
    }));
    QAction* copy = nullptr;
    for (QAction* action : menu->actions())
        if (action->text() == u"Copiar")
            copy = action;
    ASSERT_NE(copy, nullptr);
    // Checked before triggering, so that a disabled entry fails here and not later as a clipboard
    // that did not change.
    ASSERT_TRUE(copy->isEnabled());
    // Triggering the action passes by the menu's own mouse handling, so the menu is closed by hand
    // afterwards. How the menu behaves when the user clicks the entry is left to the next test.
    copy->trigger();
    menu->close();
    EXPECT_EQ(clipboard->text(), QStringLiteral("de cabeça\nRepouso"));
}

// The context menu's "Copiar" chosen by the user closes the menu once the text is on the clipboard; when the
// clipboard refuses it the notice comes and the menu stays open for another try.
TEST_F(SelectionTest, AMenuCopyTheClipboardRefusesKeepsTheMenuOpenWithTheNotice)
{
    auto* area = place(new ReliableSelectionArea(
        new QLabel(QStringLiteral("Dor de cabeça Repouso")), QStringLiteral("Dor de cabeça\nRepouso")));
    auto* body = area->findChild<QLabel*>();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Selects the text again and opens the menu over it. The lambda returns a value, so it can
    // only use EXPECT: gtest's ASSERT macros return without one. The caller checks the pointer
    // with an ASSERT instead.
    const auto openMenu = [&] {
        tests::dragOverLabel(body, 4, 21);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1), body->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(body, &menuEvent);
        QMenu* menu = nullptr;
        EXPECT_TRUE(oravela::tests::waitUntil([&menu] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible())
                    menu = shown;
            return menu != nullptr;
        }));
        return menu;
    };
    // A real click in the middle of the entry, whose rectangle is given in the menu's coordinates.
    // Calling trigger() would not do here, because it would not show whether the menu stays open
    // or closes after the choice.
    const auto chooseCopy = [](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->text() == u"Copiar")
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        }
    };
    const QString refused = QStringLiteral("Não foi possível copiar. Selecione o texto e copie à mão.");

    // Another program taking the clipboard back at once stands for a platform that refuses the copy.
    const QMetaObject::Connection refusal
        = QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard] {
              // The handler's own setText changes the clipboard and so signals dataChanged again.
              // Comparing the text first ends it there; without the check the handler would keep
              // answering itself.
              if (clipboard->text() != u"outro programa")
                  clipboard->setText(QStringLiteral("outro programa"));
          });
    QMenu* menu = openMenu();
    ASSERT_TRUE(menu);
    chooseCopy(menu);
    EXPECT_TRUE(tests::noticesOn(*area).contains(refused));
    EXPECT_TRUE(menu->isVisible());

    // From here on the clipboard keeps what it is given. The second choice is made in the same
    // menu without opening it again, so it also shows that the refused copy left the menu usable
    // and the selection in place.
    QObject::disconnect(refusal);
    chooseCopy(menu);
    EXPECT_EQ(clipboard->text(), QStringLiteral("de cabeça\nRepouso"));
    EXPECT_TRUE(tests::waitUntil([&] { return !menu || !menu->isVisible(); }));
}

// Inside an area a click on a label still reaches the card under it, also through an area nested in a card, and a
// link in a label still opens; only a drag
// over a label's text selects it, and only until the next press.
TEST_F(SelectionTest, AClickOnALabelReachesWhatLiesUnderItAndADragSelects)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The content covers four situations: a label in a card, a label in an area of its own within
    // a card, a label with nothing clickable around it, and a label with a link. The whole column
    // then goes into an outer area, so the second label lies in two areas at once.
    auto* card = new PressableWidget;
    auto* cardText = new QLabel(QStringLiteral("Ana Beatriz Souza"));
    (new QVBoxLayout(card))->addWidget(cardText);
    column->addWidget(card);
    auto* bodyCard = new PressableWidget;
    auto* bodyText = new QLabel(QStringLiteral("Evolução do dia"));
    (new QVBoxLayout(bodyCard))->addWidget(new ReliableSelectionArea(bodyText));
    column->addWidget(bodyCard);
    auto* loose = new QLabel(QStringLiteral("Queixa principal"));
    column->addWidget(loose);
    auto* link = new QLabel;
    showOwnMarkup(link, QStringLiteral("<a href=\"ficha\">Abrir ficha</a>"));
    column->addWidget(link);
    place(new ReliableSelectionArea(content));
    // Points over the text are worked out from the labels' geometry, so pending events and layouts
    // are dealt with before the first click is aimed.
    QCoreApplication::sendPostedEvents();
    tests::settleLayouts();
    int cardClicks = 0;
    int bodyCardClicks = 0;
    QObject::connect(card, &PressableWidget::clicked, [&cardClicks] { ++cardClicks; });
    QObject::connect(bodyCard, &PressableWidget::clicked, [&bodyCardClicks] { ++bodyCardClicks; });

    QTest::mouseClick(cardText, Qt::LeftButton, {}, tests::labelTextPoint(cardText, 2));
    QTest::mouseClick(bodyText, Qt::LeftButton, {}, tests::labelTextPoint(bodyText, 2));
    EXPECT_EQ(cardClicks, 1);
    EXPECT_EQ(bodyCardClicks, 1);
    // A drag that starts on the card is the card's: its press and release are a click there.
    tests::dragOverLabel(cardText, 0, 3);
    EXPECT_FALSE(cardText->hasSelectedText());
    EXPECT_EQ(cardClicks, 2);

    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("antes"));
    // "Queixa" is the first 6 characters of the label, so a drag from index 0 to 6 selects just
    // that word. No source was given to this area, and the text is copied as it is shown.
    tests::dragOverLabel(loose, 0, 6);
    EXPECT_EQ(loose->selectedText(), QStringLiteral("Queixa"));
    QTest::keyClick(loose, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), QStringLiteral("Queixa"));
    // The next press drops the selection, and the label lets the clicks through again.
    QTest::mouseClick(cardText, Qt::LeftButton, {}, tests::labelTextPoint(cardText, 2));
    EXPECT_EQ(cardClicks, 3);
    EXPECT_FALSE(loose->hasSelectedText());
    // A QLabel whose text can be selected with the mouse takes the presses for itself. The flag
    // must be gone once the selection is dropped, or clicks on the label would no longer reach
    // what lies under it.
    EXPECT_FALSE(loose->textInteractionFlags() & Qt::TextSelectableByMouse);
    // Index 9 falls inside the second word, which runs from 7 to 15, so the double click takes
    // "principal". This selection is left standing on purpose for the window click below, which
    // has to clear it.
    QTest::mouseDClick(loose, Qt::LeftButton, {}, tests::labelTextPoint(loose, 9));
    EXPECT_EQ(loose->selectedText(), QStringLiteral("principal"));

    // The same through the window, as the platform delivers a press and the moves that follow it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
    QWindow* window = m_window.windowHandle();
    // Buttons that presses sent straight to widgets left down in the application's view are let go first.
    for (const Qt::MouseButton button : { Qt::LeftButton, Qt::RightButton }) {
        if (QGuiApplication::mouseButtons() & button)
            QTest::mouseRelease(window, button, {}, QPoint(1, 1));
    }
    // Events sent to the window take window coordinates, so the point over the text is mapped from
    // the label up to the window that holds it.
    const auto inWindow
        = [this](QLabel* label, int index) { return label->mapTo(&m_window, tests::labelTextPoint(label, index)); };
    QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(cardText, 2));
    EXPECT_EQ(cardClicks, 4);
    EXPECT_FALSE(loose->hasSelectedText());
    QTest::mousePress(window, Qt::LeftButton, {}, inWindow(loose, 0));
    QTest::mouseMove(window, inWindow(loose, 3));
    QTest::mouseMove(window, inWindow(loose, 6));
    QTest::mouseRelease(window, Qt::LeftButton, {}, inWindow(loose, 6));
    EXPECT_EQ(loose->selectedText(), QStringLiteral("Queixa"));
    QStringList links;
    QObject::connect(link, &QLabel::linkActivated, [&links](const QString& target) { links.append(target); });
    QTest::mouseClick(window, Qt::LeftButton, {}, link->mapTo(&m_window, QPoint(8, link->height() / 2)));
    // The list is compared as a whole: the click must open the link exactly once and hand over the
    // href "ficha", not the text shown.
    EXPECT_EQ(links, QStringList { QStringLiteral("ficha") });
}

// A record body drawn without labels: a drag selects across its lines (painted as selected), Ctrl+C copies them
// with the source's line breaks, a double click takes a word, a press elsewhere drops the selection and a click on
// it still reaches the card it lies in.
TEST_F(SelectionTest, ADragOverARichBodySelectsItAndCopiesItsLines)
{
    const QString source = QStringLiteral("Queixa: dor lombar\nConduta: repouso\nRetorno em 7 dias");
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    auto* title = new QLabel(QStringLiteral("Evolução"));
    column->addWidget(title);
    // The body has no rich value, only the plain source with its three lines. It sits in an area
    // that knows that source, inside an outer area that was given none, and the copy still has to
    // come out with the line breaks.
    auto* body = new RichContentPreview(source, QJsonValue());
    column->addWidget(new ReliableSelectionArea(body, source));
    auto* card = new PressableWidget;
    auto* cardBody = new RichContentPreview(QStringLiteral("Nota curta"), QJsonValue(), {}, card);
    (new QVBoxLayout(card))->addWidget(cardBody);
    column->addWidget(card);
    column->addStretch();
    place(new ReliableSelectionArea(content));
    QCoreApplication::sendPostedEvents();
    tests::settleLayouts();
    int cardClicks = 0;
    QObject::connect(card, &PressableWidget::clicked, [&cardClicks] { ++cardClicks; });
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Taken after the layout has settled and before anything is selected. The picture must differ
    // from it while text is selected and match it again pixel for pixel once the selection is
    // dropped.
    const QImage before = body->grab().toImage();

    // From the first line's left edge to the bottom right corner, so the drag covers all three
    // lines.
    tests::dragAcross(body, QPoint(0, 2), QPoint(body->width() - 1, body->height() - 1));
    EXPECT_EQ(body->selectedText(), source);
    EXPECT_NE(body->grab().toImage(), before) << "the selection is painted";
    tests::grabToPng(&m_window, QStringLiteral("selection_rich_body"));
    clipboard->setText(QStringLiteral("antes"));
    QTest::keyClick(body, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboard->text(), source);

    QTest::mouseClick(title, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_TRUE(body->selectedText().isEmpty());
    EXPECT_EQ(body->grab().toImage(), before);
    // The point lies in the first word. The word ends before the colon, so "Queixa" is selected
    // and not "Queixa:".
    QTest::mouseDClick(body, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(body->selectedText(), QStringLiteral("Queixa"));
    // One click checks two things: it counts as a click on the card and, though it lands on a
    // different body, it drops the first one's selection.
    QTest::mouseClick(cardBody, Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(cardClicks, 1);
    EXPECT_TRUE(body->selectedText().isEmpty());
}

using SplitRowTest = KitTest;

// At a width of 1000 the two sides share 960, as 0.32 × 960 = 307.2. The bounds then put the left
// side between 0.2 × 960 = 192 and 0.5 × 960 = 480.
TEST_F(SplitRowTest, ShareFollowsTheDragWithinItsBounds)
{
    auto* row = place(new ResizableSplitRow(new QWidget, new QWidget, { 0.32, 0.2, 0.5, 24, 900 }));
    row->setFixedWidth(1000);
    QCoreApplication::sendPostedEvents();
    tests::settleLayouts();
    EXPECT_DOUBLE_EQ(row->leftWidth(), 307.2);
    EXPECT_TRUE(row->handle()->isVisible());

    // Pointer positions along the row: the handle itself moves under the pointer while dragged.
    SplitDragHandle* handle = row->handle();
    // The point is mapped through the screen anew at each call. The handle moves with the split,
    // so a position in its own coordinates worked out beforehand would point elsewhere after the
    // first move.
    const auto along = [&](int x) { return handle->mapFromGlobal(row->mapToGlobal(QPoint(x, 10))); };
    const int start = handle->x() + 8;
    QTest::mousePress(handle, Qt::LeftButton, {}, along(start));
    // 400 px to the left would take the left side from 307.2 to below zero, so the share stops at
    // its lower bound of 0.2.
    QTest::mouseMove(handle, along(start - 400));
    EXPECT_DOUBLE_EQ(row->fraction(), 0.2);
    // Back from beyond the bound: the share moves at once.
    QTest::mouseMove(handle, along(start - 390));
    // The pointer has come back 10 px but is still far beyond the bound. Each move counts from
    // where the split stands and not from where the drag began, so the width is 192 + 10 = 202
    // rather than still 192.
    EXPECT_DOUBLE_EQ(row->leftWidth(), 192 + 10);
    QTest::mouseMove(handle, along(start + 600));
    EXPECT_DOUBLE_EQ(row->fraction(), 0.5);
    QTest::mouseRelease(handle, Qt::LeftButton);
}

TEST(SplitRowLayout, WidthsAndStacking)
{
    const SplitRowSettings record { 0.32, 0.2, 0.5, 24, 900 };
    const SplitRowSettings outOfBounds { 0.9, 0.3, 0.6, 24, 900 };
    EXPECT_DOUBLE_EQ(ResizableSplitRow::leftWidthFor(1000, 0.32, record), 307.2);
    // The starting share of 0.9 lies above the upper bound, so it is cut to 0.6 and gives 0.6 ×
    // 960 = 576. The row built from the same settings below starts at 0.6 for the same reason.
    EXPECT_DOUBLE_EQ(ResizableSplitRow::leftWidthFor(1000, outOfBounds.initialFraction, outOfBounds), 576);
    auto* left = new QLabel(QStringLiteral("Histórico"));
    ResizableSplitRow row(left, new QLabel(QStringLiteral("Detalhe")), outOfBounds);
    EXPECT_DOUBLE_EQ(row.fraction(), 0.6);
    row.show();
    // 900 is the narrowest width that still puts the sides next to each other; one pixel less
    // stacks them.
    row.resize(900, 400);
    EXPECT_TRUE(row.isSideBySide());
    row.resize(899, 400);
    EXPECT_FALSE(row.isSideBySide());
    EXPECT_FALSE(row.handle()->isVisibleTo(&row));
    // Stacked, the second side starts under the first with the same 24 px gap, and no room is kept
    // for the hidden handle.
    EXPECT_EQ(row.findChildren<QLabel*>().at(1)->y(), left->height() + 24);
}

using BannerTest = KitTest;

TEST_F(BannerTest, HeaderTogglesThroughItsOwnerAndActionsWrapBelowSixHundred)
{
    const CollapsibleBannerLook look { AppIconKind::errorOutline, Qt::darkRed, QColor(0xFDECEA), Qt::red, {} };
    const QString title = QStringLiteral("Conflito de horário com outro agendamento da mesma sala");
    auto* banner = place(new CollapsibleBanner(title, look, { new QPushButton(QStringLiteral("Ver")) },
        { new QLabel(QStringLiteral("Sala 2 ocupada das 14:00 às 15:00")) }));
    int toggles = 0;
    QObject::connect(banner, &CollapsibleBanner::toggleRequested, [&] { ++toggles; });
    QCoreApplication::sendPostedEvents();
    tests::settleLayouts();
    QTest::mouseClick(banner->header(), Qt::LeftButton);
    // The click only asks for the change. The banner stays folded until its owner calls
    // setExpanded, which is why the details are still hidden after the first request.
    EXPECT_EQ(toggles, 1);
    EXPECT_FALSE(banner->isExpanded());
    // isVisibleTo asks whether the details would show if the banner did, so the answer does not
    // depend on the state of the window around it.
    EXPECT_FALSE(banner->detailsArea()->isVisibleTo(banner));
    // Announced as a button named by the title, saying whether it is open; the keyboard presses it too.
    QAccessibleInterface* announced = QAccessible::queryAccessibleInterface(banner->header());
    ASSERT_NE(announced, nullptr);
    EXPECT_EQ(announced->role(), QAccessible::Button);
    EXPECT_EQ(announced->text(QAccessible::Name), title);
    EXPECT_EQ(announced->text(QAccessible::Description), QStringLiteral("recolhido"));
    banner->header()->setFocus();
    QTest::keyClick(banner->header(), Qt::Key_Space);
    EXPECT_EQ(toggles, 2);
    // Reached with Tab, it shows that it holds the focus.
    banner->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(banner->window()));
    // The focus was given by setFocus and not by Tab, so the window is marked by hand as one where
    // the keyboard moved the focus.
    banner->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    EXPECT_TRUE(showsFocus(banner->header()));
    banner->setExpanded(true);
    EXPECT_EQ(announced->text(QAccessible::Description), QStringLiteral("expandido"));
    EXPECT_TRUE(banner->detailsArea()->isVisibleTo(banner));
    EXPECT_EQ(banner->shownTitle(), title);

    // The header is the banner less its 1 px border on each side.
    for (const auto& [width, below] : { std::pair { 601, true }, std::pair { 602, false } }) {
        banner->setFixedWidth(width);
        tests::settleLayouts();
        tests::settleLayouts();
        EXPECT_EQ(banner->header()->width(), width - 2);
        EXPECT_EQ(banner->actionsBelowTitle(), below) << width;
    }

    auto* bare = place(new CollapsibleBanner(title, look));
    // Without details there is nothing to unfold, so the area stays hidden even when the banner is
    // expanded.
    bare->setExpanded(true);
    EXPECT_FALSE(bare->detailsArea()->isVisibleTo(bare));

    // A long title is cut or wrapped: folded or open, the banner never widens the form that holds it.
    const QString longTitle = title + QStringLiteral(" e também com a sala de procedimentos do segundo andar");
    for (const bool expanded : { false, true }) {
        QWidget form;
        auto* column = new QVBoxLayout(&form);
        // With no margins the banner gets the form's full width, so 300 px for the form means 298
        // for the header.
        column->setContentsMargins(0, 0, 0, 0);
        auto* narrow = new CollapsibleBanner(longTitle, look);
        column->addWidget(narrow);
        narrow->setExpanded(expanded);
        form.resize(300, 200);
        form.show();
        tests::settleLayouts();
        // A layout does not let its window get smaller than its contents' minimum. A title that
        // asked for its full length would push the form past 300 px, so the minimum has to stay
        // well below that.
        EXPECT_LT(narrow->minimumSizeHint().width(), 200) << expanded;
        EXPECT_EQ(form.width(), 300) << expanded;
        EXPECT_EQ(narrow->header()->width(), 298) << expanded;
    }
}

using SettingsSectionTest = KitTest;

TEST_F(SettingsSectionTest, CountNounCreateButtonsAndFaces)
{
    const EmbeddedSettingsTexts rooms { QStringLiteral("sala"), QStringLiteral("salas"), QStringLiteral("Nova sala"),
        AppIconKind::add, QStringLiteral("Nenhuma sala cadastrada"),
        QStringLiteral("Adicione salas para usar na agenda.") };
    auto* section = place(new EmbeddedSettingsSection(new QLabel(QStringLiteral("lista")), rooms));
    // Only 1 takes the singular; 0 takes the plural, as 2 does.
    for (const auto& [count, text] :
        { std::pair { 0, "0 salas" }, std::pair { 1, "1 sala" }, std::pair { 2, "2 salas" } }) {
        section->setState(PageStatus::data, count);
        EXPECT_EQ(section->countBadge()->label(), QString::fromUtf8(text));
    }
    int creates = 0;
    int retries = 0;
    QObject::connect(section, &EmbeddedSettingsSection::createRequested, [&] { ++creates; });
    QObject::connect(section, &EmbeddedSettingsSection::retryRequested, [&] { ++retries; });
    section->setState(PageStatus::empty, 0);
    // The face belongs to the current state, so it is fetched after each setState and its type
    // checked before use.
    auto* empty = qobject_cast<EmptyState*>(section->face());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->title(), QStringLiteral("Nenhuma sala cadastrada"));
    ASSERT_NE(qobject_cast<AppCreateButton*>(empty->action()), nullptr);
    qobject_cast<AppCreateButton*>(empty->action())->click();
    EXPECT_EQ(creates, 1);
    section->setState(PageStatus::error, 0);
    auto* error = qobject_cast<ErrorState*>(section->face());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message(), QStringLiteral("Não foi possível carregar. Tente novamente."));
    error->retryButton()->click();
    EXPECT_EQ(retries, 1);

    EmbeddedSettingsTexts readOnly = rooms;
    // An empty label for creating means that the section offers no way to create. The search goes
    // through all descendants, so the empty face, which had the button above, must come without it
    // too.
    readOnly.createLabel.clear();
    auto* plain = place(new EmbeddedSettingsSection(new QLabel(QStringLiteral("lista")), readOnly));
    plain->setState(PageStatus::empty, 0);
    tests::settleLayouts();
    EXPECT_TRUE(plain->findChildren<AppCreateButton*>().isEmpty());
}

} // namespace
