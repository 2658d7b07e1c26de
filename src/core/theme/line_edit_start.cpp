#include "core/theme/line_edit_start.h"

#include <QLineEdit>

namespace oravela {

namespace {

constexpr const char* prefilledStartProperty = "oravelaPrefilledStart";
constexpr const char* userEditProperty = "oravelaUserEdit";

void showTextStart(QLineEdit* edit)
{
    if (!edit->hasFocus() && edit->cursorPosition() != 0)
        edit->setCursorPosition(0);
}

} // namespace

void keepPrefilledTextAtStart(QWidget* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // A style polishes again after a change of look: one connection is enough.
    if (!edit || edit->property(prefilledStartProperty).toBool())
        return;
    edit->setProperty(prefilledStartProperty, true);
    showTextStart(edit);
    // Qt tells an edit of the user (textEdited) just before the change itself; only the program's own texts
    // move the cursor to the start.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(userEditProperty, true); });
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        if (edit->property(userEditProperty).toBool())
            edit->setProperty(userEditProperty, false);
        else
            showTextStart(edit);
    });
}

} // namespace oravela
