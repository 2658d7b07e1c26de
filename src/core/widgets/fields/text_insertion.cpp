#include "core/widgets/fields/text_insertion.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace oravela {

namespace {

const char* const placedProperty = "cursorPlaced";

// A click into the text or a key pressed in it places the cursor even before the field shows focus.
class PlacementWatcher : public QObject
{
public:
    explicit PlacementWatcher(QPlainTextEdit* field)
        : QObject(field)
        , m_field(field)
    {
        field->installEventFilter(this);
        field->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            m_field->setProperty(placedProperty, true);
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit* m_field;
};

} // namespace

void insertAtCursor(QPlainTextEdit* field, const QString& text)
{
    QTextCursor cursor = field->textCursor();
    // A field never clicked into keeps its cursor at the start although nobody put it there.
    if (!field->property(placedProperty).toBool() && !cursor.hasSelection())
        cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    field->setTextCursor(cursor);
    field->setProperty(placedProperty, true);
}

void trackCursorPlacement(QPlainTextEdit* field)
{
    if (field->property("cursorWatched").toBool())
        return;
    field->setProperty("cursorWatched", true);
    new PlacementWatcher(field);
    QObject::connect(field, &QPlainTextEdit::cursorPositionChanged, field, [field] {
        if (field->hasFocus())
            field->setProperty(placedProperty, true);
    });
}

} // namespace oravela
