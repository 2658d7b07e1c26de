#include "core/theme/line_edit_start.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

#include <utility>

namespace oravela {

namespace {

constexpr const char* prefilledStartProperty = "oravelaPrefilledStart";

// Moves the cursor of a text the program put in to its start, and gives the end back when the program sends
// the user into the field, so that typing goes on after the text as before.
class PrefilledTextStart : public QObject
{
public:
    explicit PrefilledTextStart(QLineEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
        edit->installEventFilter(this);
        showStart();
        // Qt tells an edit of the user (textEdited) just before the change itself; only the program's own
        // texts move the cursor.
        connect(edit, &QLineEdit::textEdited, this, [this] { m_userEdit = true; });
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!std::exchange(m_userEdit, false))
                showStart();
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::FocusIn)
            return false;
        // A window opening or coming back keeps showing the start; a click puts the cursor where it was
        // pressed; Tab selects all.
        const bool moved = std::exchange(m_moved, false);
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (moved && reason == Qt::OtherFocusReason && m_edit->cursorPosition() == 0 && !m_edit->hasSelectedText())
            m_edit->end(false);
        return false;
    }

private:
    // Only where Qt's setText left the cursor, at the end: a position the program chose stays.
    void showStart()
    {
        const int length = int(m_edit->text().size());
        if (m_edit->hasFocus() || length == 0 || m_edit->cursorPosition() != length)
            return;
        m_edit->setCursorPosition(0);
        m_moved = true;
    }

    QLineEdit* m_edit;
    bool m_userEdit = false;
    bool m_moved = false;
};

} // namespace

void keepPrefilledTextAtStart(QWidget* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // A style polishes again after a change of look: one watcher is enough.
    if (!edit || edit->property(prefilledStartProperty).toBool())
        return;
    edit->setProperty(prefilledStartProperty, true);
    new PrefilledTextStart(edit);
}

} // namespace oravela
