#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QAbstractItemView;

namespace oravela::tests {

// Driving the patient picker (PatientPickerField) as a user would, through the names of its parts.

// Whether `part` was put away inside `picker`: a rebuilt picker hides its old parts and drops them a
// moment later, while its new parts show on the next turn of the event loop.
bool isPutAwayIn(const QWidget* part, const QWidget* picker);

// The picker's part with this object name that was not put away, or null.
template <typename T> T* pickerPart(QWidget* picker, const char* name)
{
    for (T* part : picker->findChildren<T*>(QLatin1String(name))) {
        if (!isPutAwayIn(part, picker))
            return part;
    }
    return nullptr;
}

// The list of matches or suggestions shown for the picker's search box or search dialog under `root`,
// or null while none is shown.
QAbstractItemView* shownPatientResults(QWidget* root);
// The names the shown list offers, in order.
QStringList shownPatientNames(QWidget* root);
// Types `text` into the picker's search box, waits for a match and takes the first one with Enter; fails
// the test and answers false when no match comes. The search goes out once the typing pauses: a test that
// owns the application clock passes `pause`, which moves it on.
bool choosePatientInPicker(QWidget* picker, const QString& text, const std::function<void()>& pause = {});
// Clicks the picker's "Remover"; false when no patient is shown to remove.
bool removePickedPatient(QWidget* picker);

} // namespace oravela::tests
