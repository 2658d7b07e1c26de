/*
 * Drives the patient picker through its widgets: finds the search box, types, waits for a list
 * with rows and presses Return, or clicks the remove button. A part hidden on purpose is skipped,
 * so a picker in the middle of a rebuild is not driven through its old widgets.
 */
#include "patient_picker_driver.h"

#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace oravela::tests {

bool isPutAwayIn(const QWidget* part, const QWidget* picker)
{
    // The walk stops before `picker`, so a picker that is itself hidden does not make its parts
    // count as put away.
    for (const QWidget* widget = part; widget && widget != picker; widget = widget->parentWidget()) {
        // isHidden() alone is also true for a new child not shown yet; the attribute is set only
        // once show or hide was called on the widget.
        if (widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide))
            return true;
    }
    return false;
}

QAbstractItemView* shownPatientResults(QWidget* root)
{
    // The inline panel lives in the window, outside the field; the dialog holds its own list.
    for (QWidget* top : { root, root->window() }) {
        for (auto* view : top->findChildren<QAbstractItemView*>(QStringLiteral("patientResultView"))) {
            if (view->isVisible())
                return view;
        }
    }
    return nullptr;
}

QStringList shownPatientNames(QWidget* root)
{
    QStringList names;
    if (const QAbstractItemView* view = shownPatientResults(root)) {
        for (int row = 0; row < view->model()->rowCount(); ++row)
            names.append(view->model()->index(row, 0).data().toString());
    }
    return names;
}

bool choosePatientInPicker(QWidget* picker, const QString& text, const std::function<void()>& pause)
{
    auto* box = pickerPart<QLineEdit>(picker, "patientInlineSearchBox");
    if (!box) {
        ADD_FAILURE() << "the picker shows no search box";
        return false;
    }
    type(box, text);
    // Runs after the typing and before the wait, so that a clock moved by the test can release the
    // search.
    if (pause)
        pause();
    if (!waitUntil([picker] {
            const QAbstractItemView* view = shownPatientResults(picker);
            return view && view->model()->rowCount() >= 1;
        })) {
        ADD_FAILURE() << "no patient matches " << text.toStdString();
        return false;
    }
    QTest::keyClick(box, Qt::Key_Return);
    return true;
}

bool removePickedPatient(QWidget* picker)
{
    auto* remove = pickerPart<QAbstractButton>(picker, "patientPickerRemove");
    if (!remove)
        return false;
    remove->click();
    return true;
}

} // namespace oravela::tests
