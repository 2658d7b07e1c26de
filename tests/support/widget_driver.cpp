/*
 * Finds widgets by the text they show, drives them with mouse and key events, and reads back
 * texts, list items and notices. Where a target may appear late, the helper waits with waitUntil,
 * which runs the event loop so that queued redraws and coroutines can finish. Many helpers record
 * a missing target with ADD_FAILURE, which does not stop the test, and answer false so the caller
 * can. At the end of a test, closeDialogsAndWait and closeTopLevelsBut clear the windows that
 * would otherwise reach the next one.
 */
#include "widget_driver.h"

#include "core/theme/plain_text_labels.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/data/kpi_card.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/notices/app_notice_host.h"
#include "core/widgets/notices/app_overlay.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"

#include "wait_for.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

namespace oravela::tests {

// The text must match exactly, an `&` shortcut mark included. Hidden buttons are passed over, so a
// page kept hidden with the same caption does not answer for the one on screen; of several visible
// matches the first found is taken.
QAbstractButton* button(QWidget* root, const QString& text)
{
    if (!root)
        return nullptr;
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
        if (candidate->text() == text && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

bool click(QWidget* root, const QString& text)
{
    QAbstractButton* target = button(root, text);
    // A page redrawn on a queued turn shows its new buttons on a later one.
    const QPointer<QWidget> alive(root);
    // Each turn searches again instead of keeping an old pointer, and `alive` stops the search
    // from touching a root deleted while the event loop runs.
    if (!target)
        waitUntil([&] { return alive && (target = button(root, text)) != nullptr; });
    if (!target) {
        ADD_FAILURE() << "no button " << text.toStdString();
        return false;
    }
    // One shown in a layout that has not run yet has no area for the click to land in: it is placed on a later
    // turn, later still on a loaded machine.
    if (target->size().isEmpty()) {
        // Running the event loop may delete the button before it gets a size. The guarded pointer
        // then turns null, which ends the wait at once and is reported as a failure below.
        const QPointer<QAbstractButton> placed(target);
        waitUntil([&] {
            settleLayouts();
            return !placed || !placed->size().isEmpty();
        });
        if (!placed || placed->size().isEmpty()) {
            ADD_FAILURE() << "the button " << text.toStdString() << " was never laid out";
            return false;
        }
    }
    QTest::mouseClick(target, Qt::LeftButton);
    return true;
}

// Sends the whole sequence of a double click: press, release, double-click, release. The events go
// straight to `widget`, whatever covers it on screen, and are handled before this returns.
void doubleClickAt(QWidget* widget, const QPoint& at)
{
    const QPoint global = widget->mapToGlobal(at);
    for (const QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
             QEvent::MouseButtonRelease }) {
        // The held buttons are those after the event, so a release carries none while a press and
        // a double-click carry the left one.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(widget, &event);
    }
}

// The second half of the double click goes to whatever lies at the same screen point after the
// first click. If that click moved or replaced the target, another widget receives it, as with a
// hand that does not move. Answers false, with no failure recorded, when no widget of the program
// is there any more.
bool doubleClickWhereItStands(QWidget* target)
{
    const QPoint global = target->mapToGlobal(target->rect().center());
    QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    // The layout must run between the two clicks, or the point would still hit the old
    // arrangement.
    settleLayouts();
    QWidget* under = QApplication::widgetAt(global);
    if (!under)
        return false;
    for (const QEvent::Type type : { QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease }) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        // The position is mapped for the widget now under the pointer, which may have a different
        // origin from `target`.
        QMouseEvent event(type, under->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(under, &event);
    }
    settleLayouts();
    return true;
}

// For a button that is disabled or gone while work runs. The button is looked up on each turn, so
// one rebuilt in the meantime counts as well, and the click is sent only after an enabled one was
// seen.
bool clickOnceEnabled(QWidget* root, const QString& text)
{
    const QPointer<QWidget> alive(root);
    const bool enabled = waitUntil([&] {
        const QAbstractButton* target = alive ? button(root, text) : nullptr;
        return target && target->isEnabled();
    });
    if (!enabled) {
        ADD_FAILURE() << "the button " << text.toStdString() << " never came back";
        return false;
    }
    return click(root, text);
}

namespace {

// Triggers the entry of the menu that the last click opened.
bool chooseInOpenedMenu(const QString& entry)
{
    QMenu* menu = nullptr;
    if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; })) {
        ADD_FAILURE() << "no menu opened";
        return false;
    }
    for (QAction* action : menu->actions()) {
        if (action->text() == entry && action->isEnabled()) {
            // Closed before the action runs, so that whatever the action opens does not meet a
            // popup still on screen. Closing triggers nothing by itself, hence the explicit
            // trigger. A disabled entry is passed over and ends up reported as missing.
            menu->close();
            action->trigger();
            return true;
        }
    }
    menu->close();
    ADD_FAILURE() << "no menu entry " << entry.toStdString();
    return false;
}

} // namespace

bool chooseMenuEntry(QAbstractButton* opener, const QString& entry)
{
    if (!opener || !opener->isEnabled()) {
        ADD_FAILURE() << "no enabled button opens the menu";
        return false;
    }
    QTest::mouseClick(opener, Qt::LeftButton);
    return chooseInOpenedMenu(entry);
}

// Opens the menu only to read it, and closes it again without choosing. A disabled entry `Print`
// is listed as `Print(off)`, so one comparison checks both the entries and their state.
QStringList menuEntriesOf(QAbstractButton* opener)
{
    if (!opener || !opener->isEnabled()) {
        ADD_FAILURE() << "no enabled button opens the menu";
        return {};
    }
    QTest::mouseClick(opener, Qt::LeftButton);
    QMenu* menu = nullptr;
    if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; })) {
        ADD_FAILURE() << "no menu opened";
        return {};
    }
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral("(off)")));
    menu->close();
    return entries;
}

// Serves a target that opens its menu from one spot rather than from a button of its own; `at` is
// in the target's coordinates and must lie inside it.
bool chooseMenuEntry(QWidget* target, QPoint at, const QString& entry)
{
    if (!target || !target->rect().contains(at)) {
        ADD_FAILURE() << "no place to click for the menu";
        return false;
    }
    QTest::mouseClick(target, Qt::LeftButton, {}, at);
    return chooseInOpenedMenu(entry);
}

// Reads the display text of column 0 at the top level of the model. Each row adds one entry, even
// an empty one, so a position in the list is also a row number; listedItem relies on that. A null
// or hidden view, or one with no model, gives an empty list.
QStringList listedTitles(const QAbstractItemView* view)
{
    QStringList titles;
    if (!view || !view->isVisible() || !view->model())
        return titles;
    for (int r = 0; r < view->model()->rowCount(); ++r)
        titles.append(view->model()->index(r, 0).data().toString());
    return titles;
}

QModelIndex listedItem(const QAbstractItemView* view, const QString& title)
{
    // The first of several equal titles wins. A null view has no titles, so the row is -1 and the
    // model is not reached.
    const qsizetype row = listedTitles(view).indexOf(title);
    return row < 0 ? QModelIndex() : view->model()->index(int(row), 0);
}

// Does not scroll, unlike clickRow: the item must already be in view for the click to land on it.
bool clickListed(QAbstractItemView* view, const QString& title)
{
    const QModelIndex index = listedItem(view, title);
    if (!index.isValid()) {
        ADD_FAILURE() << "no item listed as " << title.toStdString();
        return false;
    }
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

void type(QWidget* input, const QString& text)
{
    if (!input) {
        ADD_FAILURE() << "nothing to type into";
        return;
    }
    // A composite input hands its focus to an inner editor, and the keys have to go to the widget
    // that takes them.
    QWidget* target = input->focusProxy() ? input->focusProxy() : input;
    target->setFocus();
    for (const QChar c : text) {
        // The `char` form of keyClick covers ASCII only. `a` (0x61) goes through it, while `ç`
        // (0xE7) is sent as an unknown key that carries its text.
        if (c.unicode() < 0x80)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Replaces the text through the keyboard, so the edit reports it as a user's edit (textEdited),
// which setText would not do. An empty `text` just clears the edit.
void retype(QLineEdit* edit, const QString& text)
{
    if (!edit) {
        ADD_FAILURE() << "nothing to type into";
        return;
    }
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    type(edit, text);
}

namespace {

// Searches the column a list view shows, or column 0 for other views, under the view's root index.
// The first exact match wins; an invalid index means there is none.
QModelIndex rowWithLabel(QAbstractItemView* view, const QString& label)
{
    const QAbstractItemModel* model = view->model();
    const auto* list = qobject_cast<QListView*>(view);
    const int column = list ? list->modelColumn() : 0;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, column, view->rootIndex());
        if (index.data().toString() == label)
            return index;
    }
    return {};
}

bool clickRow(QAbstractItemView* view, const QString& label)
{
    const QModelIndex index = rowWithLabel(view, label);
    if (!index.isValid())
        return false;
    // visualRect is only useful for clicking once the row is inside the viewport.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    return true;
}

} // namespace

bool chooseOption(AppChipSelect* chip, const QString& label)
{
    if (!chip) {
        ADD_FAILURE() << "no chip";
        return false;
    }
    // The spy has to exist before the menu opens, or a value taken early would go unseen.
    QSignalSpy taken(chip, &AppChipSelect::valueChanged);
    chip->open();
    AppSelectSearchMenu* menu = nullptr;
    waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; });
    // Read once the menu is open (a page may fill them only then) and before a choice: a page may build its
    // chip anew once a value is taken.
    const QList<AppSelectOption> options = chip->options();
    // A person clicks a menu already laid out at its place.
    QCoreApplication::processEvents();
    const bool offered = menu && clickRow(menu->list(), label);
    // A menu left open would stay in the way of the next step, so it is dismissed before the
    // failure is reported.
    if (menu && !offered)
        menu->reject();
    if (!offered) {
        ADD_FAILURE() << "the chip offers no option " << label.toStdString();
        return false;
    }
    if (!waitUntil([&] { return taken.count() > 0; })) {
        ADD_FAILURE() << "the chip did not take the option " << label.toStdString();
        return false;
    }
    // The signalled value is traced back to its label. With options A = 1 and B = 2, clicking B
    // but receiving 1 finds index 0, label A, and fails: a change alone does not prove the right
    // option was taken.
    const int chosen = indexOfOptionValue(options, taken.first().first());
    if (chosen < 0 || options.at(chosen).label != label) {
        ADD_FAILURE() << "the chip took " << (chosen < 0 ? "no option" : options.at(chosen).label.toStdString())
                      << " instead of " << label.toStdString();
        return false;
    }
    return true;
}

bool chooseOption(AppSelectField* field, const QString& label)
{
    if (!field) {
        ADD_FAILURE() << "no select field";
        return false;
    }
    // The menu answers through a coroutine: the field takes the value only once the event loop has run.
    QSignalSpy taken(field, &AppSelectField::valueChanged);
    bool offered = false;
    // A searchable field opens the search menu and its row is clicked; any other field has a combo
    // box. Both paths only set `offered`, and the shared end then waits for the value.
    if (field->isSearchable()) {
        field->open();
        AppSelectSearchMenu* menu = nullptr;
        waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; });
        if (menu)
            offered = clickRow(menu->list(), label);
        if (menu && !offered)
            menu->reject();
    } else {
        // A drop-down ignores the release of a click that comes right after it opened (the release of the
        // opening click), so the item is taken with the keyboard: highlight it, then Enter.
        QComboBox* combo = field->dropDown();
        QTest::mouseClick(combo, Qt::LeftButton);
        waitUntil([&] { return combo->view()->isVisible(); });
        const QModelIndex index = rowWithLabel(combo->view(), label);
        offered = index.isValid();
        if (offered) {
            // This only highlights the row in the popup; the Return key that follows makes the
            // choice.
            combo->view()->setCurrentIndex(index);
            QTest::keyClick(combo->view(), Qt::Key_Return);
        } else {
            combo->hidePopup();
        }
    }
    if (!offered) {
        ADD_FAILURE() << "the field offers no option " << label.toStdString();
        return false;
    }
    if (!waitUntil([&] { return taken.count() > 0; })) {
        ADD_FAILURE() << "the field did not take the option " << label.toStdString();
        return false;
    }
    return true;
}

// Climbs from the input's parent and accepts a frame only if this very widget is its input, so a
// frame around some other field is passed over. Null for a null input or when no such frame
// encloses it.
AppFieldFrame* fieldFrameOf(const QWidget* input)
{
    for (QWidget* up = input ? input->parentWidget() : nullptr; up; up = up->parentWidget()) {
        if (auto* frame = qobject_cast<AppFieldFrame*>(up); frame && frame->input() == input)
            return frame;
    }
    return nullptr;
}

// Grouped by kind of widget (labels, elided labels, then key figures), so the order is not that of
// the screen. Hidden widgets and empty texts are left out.
QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    }
    for (ElidedLabel* label : root->findChildren<ElidedLabel*>()) {
        if (label->isVisible() && !label->text().isEmpty())
            texts.append(label->text());
    }
    // A key figure draws its texts itself.
    for (KpiCard* card : root->findChildren<KpiCard*>()) {
        if (!card->isVisible())
            continue;
        for (const QString& text : { card->label(), card->value(), card->subtitle() }) {
            if (!text.isEmpty())
                texts.append(text);
        }
    }
    return texts;
}

// Matches part of a text: `12` is found in `R$ 120`, so a short search text can match more than
// intended.
bool shows(QWidget* root, const QString& text)
{
    const QStringList texts = shownTexts(root);
    return std::any_of(texts.begin(), texts.end(), [&](const QString& shown) { return shown.contains(text); });
}

// The overlay is looked up from `context`, and without one there are no notices rather than a
// failure.
QStringList noticesOn(QWidget& context)
{
    QStringList texts;
    AppOverlay* overlay = AppOverlay::rootOf(&context);
    if (!overlay)
        return texts;
    for (const AppNoticeHost::Notice& notice : AppNoticeHost::of(*overlay).notices())
        texts.append(notice.message);
    return texts;
}

namespace {

// Returned by value, so callers loop over a list of their own.
std::vector<AppNoticeHost::Notice> noticesOf(QWidget& context)
{
    AppOverlay* overlay = AppOverlay::rootOf(&context);
    return overlay ? AppNoticeHost::of(*overlay).notices() : std::vector<AppNoticeHost::Notice>();
}

} // namespace

int newestNoticeIdOn(QWidget& context, const QString& text)
{
    int newest = -1;
    for (const AppNoticeHost::Notice& notice : noticesOf(context)) {
        if (notice.message == text)
            newest = std::max(newest, notice.id);
    }
    return newest;
}

// Taken before an action, the answer marks the point from which noticesSinceOn reports. It is -1
// when there is no notice.
int newestNoticeIdOn(QWidget& context)
{
    int newest = -1;
    for (const AppNoticeHost::Notice& notice : noticesOf(context))
        newest = std::max(newest, notice.id);
    return newest;
}

QStringList noticesSinceOn(QWidget& context, int since)
{
    QStringList texts;
    for (const AppNoticeHost::Notice& notice : noticesOf(context)) {
        // Strictly greater, so the marked notice itself is left out: with ids 3 and 5 and `since`
        // 3, only 5 is listed.
        if (notice.id > since)
            texts.append(notice.message);
    }
    return texts;
}

std::optional<AppNoticeType> noticeTypeOf(QWidget& context, const QString& text)
{
    AppOverlay* overlay = AppOverlay::rootOf(&context);
    std::optional<AppNoticeType> type;
    for (const AppNoticeHost::Notice& notice :
        overlay ? AppNoticeHost::of(*overlay).notices() : std::vector<AppNoticeHost::Notice> {}) {
        // No early exit: when several notices carry the text, the type of the last one is kept. No
        // match leaves the answer empty.
        if (notice.message == text)
            type = notice.type;
    }
    return type;
}

// Dismisses the dialogs a test left, except `window`, and runs the event loop until they are
// deleted or two seconds pass. Running out of time is not reported.
void closeDialogsAndWait(const QWidget* window)
{
    // Deletion turns these pointers null, which is how the wait below knows that a dialog is gone.
    QList<QPointer<QDialog>> open;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // A dialog the test closed itself waits for its awaiter too: it goes once that has resumed.
        auto* dialog = qobject_cast<QDialog*>(widget);
        if (!dialog || dialog == window)
            continue;
        open.append(dialog);
        // Closed without the question a typed form would ask: the test is over.
        if (auto* kit = qobject_cast<AppDialog*>(dialog); kit && kit->isVisible())
            kit->forceReject();
        else if (dialog->isVisible())
            dialog->reject();
    }
    // A deletion queued from the test's own code (outside any event) waits for an event loop that never
    // starts here: the program would delete it, so the wait does too instead of timing out.
    waitUntil(
        [&open] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return std::all_of(open.begin(), open.end(), [](const auto& d) { return d.isNull(); });
        },
        std::chrono::milliseconds(2000));
}

// Uses close(), so each window still handles its close event and may refuse. With a null `keep`,
// every visible top-level window is asked to close.
void closeTopLevelsBut(const QWidget* keep)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget != keep && widget->isVisible())
            widget->close();
    }
}

// Lists visible labels that render markup without being marked as showing their own. A dialog with
// a parent window is both a top-level widget and a descendant of that window, so its label can be
// listed twice.
QStringList labelsDrawingOutsideMarkup()
{
    QStringList texts;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            if (label->isVisible() && rendersMarkup(label) && !showsOwnMarkup(label))
                texts << label->text();
        }
    }
    return texts;
}

// Delivers only the layout requests already posted, to whichever widget they are for. Timers,
// input and other queued calls stay pending, so a widget that such a call has yet to show needs
// waitUntil.
void settleLayouts() { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

} // namespace oravela::tests
