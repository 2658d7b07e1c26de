#pragma once

// Driving widgets as a user would, offscreen: find what is shown, click it, type into it, choose in it, and
// read back the notices and dialogs on screen.

#include "core/widgets/notices/app_notice.h"

#include <QApplication>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QAbstractItemView;
class QLineEdit;

namespace oravela {
class AppChipSelect;
class AppFieldFrame;
class AppSelectField;
} // namespace oravela

namespace oravela::tests {

// The visible button under `root` with this text, or null.
QAbstractButton* button(QWidget* root, const QString& text);
// Clicks the visible button under `root` with this text; fails the test and answers false when none is shown.
bool click(QWidget* root, const QString& text);
// The same once that button is enabled again (a dialog that locked it while its save travelled).
bool clickOnceEnabled(QWidget* root, const QString& text);

// A double click at `at` in `widget` as the window system delivers it: press, release, double click (in place
// of the second press), release. QTest::mouseDClick leaves out the first release.
void doubleClickAt(QWidget* widget, const QPoint& at);
// A double click on the middle of `target` where the first click's work moves things: the first click, then
// the second press and its release on whatever stands at that point of the screen once the window was laid out
// again (a button that removes its row leaves the next row's button there). False when nothing stands there.
bool doubleClickWhereItStands(QWidget* target);

// Types `text` into `input` one key per character, as a keyboard would (accented characters too: QTest's
// keyClicks refuses them in a debug Qt). Keys go to the input's focus proxy when it has one.
void type(QWidget* input, const QString& text);
// Replaces what `edit` holds: selects it all, deletes it, then types `text`.
void retype(QLineEdit* edit, const QString& text);

// Clicks `opener` (a button that pops a menu) and triggers the menu's entry with this text; fails the test
// and answers false when no menu opens or it lacks the entry.
bool chooseMenuEntry(QAbstractButton* opener, const QString& entry);
// The same for a menu that a click at `at` in `target` pops (a button painted inside a list view's row).
bool chooseMenuEntry(QWidget* target, QPoint at, const QString& entry);
// Clicks `opener` and gives the entries of the menu it pops, in order, a disabled one marked "(off)"; the menu
// is closed again. Empty (and the test failed) when no menu opens.
QStringList menuEntriesOf(QAbstractButton* opener);

// The titles (Qt::DisplayRole) a shown list view lists, top to bottom; none while it is hidden.
QStringList listedTitles(const QAbstractItemView* view);
// The item of a shown list view with this title; invalid when none is.
QModelIndex listedItem(const QAbstractItemView* view, const QString& title);
// Clicks the middle of the item with this title, as a user would; fails the test and answers false when none
// is listed.
bool clickListed(QAbstractItemView* view, const QString& title);

// Chooses the option with this label in a select field, by clicking it in the drop-down or in the
// searchable menu; fails the test and answers false when the field does not offer it.
bool chooseOption(AppSelectField* field, const QString& label);
// The same for a filter chip: opens its menu and clicks the option.
bool chooseOption(AppChipSelect* chip, const QString& label);

// The field frame around `input` (its label, helper and error texts), or null.
AppFieldFrame* fieldFrameOf(const QWidget* input);

// The texts of the labels and key figures shown under `root`.
QStringList shownTexts(QWidget* root);
// Whether a label shown under `root` contains `text`.
bool shows(QWidget* root, const QString& text);
// The texts of the notices of the overlay that holds `context`, oldest first.
QStringList noticesOn(QWidget& context);
// The id of the newest notice showing `text` on the overlay that holds `context`, or -1 when none does. Ids grow:
// a higher one is a notice told since, even where the older one of that text has gone meanwhile (after seconds).
int newestNoticeIdOn(QWidget& context, const QString& text);
// The same for a notice of any text.
int newestNoticeIdOn(QWidget& context);
// The texts of the notices on that overlay newer than the one of id `since`, oldest first.
QStringList noticesSinceOn(QWidget& context, int since);
// The kind of the newest notice showing `text` on the overlay that holds `context`; none when no notice does.
std::optional<AppNoticeType> noticeTypeOf(QWidget& context, const QString& text);

// The visible top-level widget of type T other than those of `except`, or null.
template <typename T> T* visibleDialog(std::initializer_list<const QWidget*> except = {})
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<T*>(widget);
        if (dialog && dialog->isVisible() && std::find(except.begin(), except.end(), widget) == except.end())
            return dialog;
    }
    return nullptr;
}

// The widget of type T named `objectName` under `root`, dialogs parented under it included (a shown one
// first, when several carry the name), or null.
template <class T> T* findNamed(QWidget* root, const QString& objectName)
{
    const QList<T*> named = root->findChildren<T*>(objectName);
    const auto shown = std::find_if(named.begin(), named.end(), [](const T* widget) { return widget->isVisible(); });
    if (shown != named.end())
        return *shown;
    return named.isEmpty() ? nullptr : named.front();
}

// Closes every visible top-level widget but `keep`: dialogs and menus a test opened close with it.
// Closes the dialogs still open over `window` and waits (two seconds at most) until every dialog is gone,
// so what awaited them has resumed before the test's services go: a dialog left open, or closed just
// before the test ended, otherwise keeps its awaiter suspended past the test.
void closeDialogsAndWait(const QWidget* window);
void closeTopLevelsBut(const QWidget* keep);
// The texts of the visible labels of every window that draw markup without having been given it through
// showOwnMarkup.
QStringList labelsDrawingOutsideMarkup();

// Runs the layout requests still queued, so geometry read next is the settled one.
void settleLayouts();

} // namespace oravela::tests
