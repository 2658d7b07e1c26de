#include "core/widgets/fields/text_insertion.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace oravela {

namespace {

const char* const placedProperty = "cursorPlaced";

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
    QObject::connect(field, &QPlainTextEdit::cursorPositionChanged, field, [field] {
        if (field->hasFocus())
            field->setProperty(placedProperty, true);
    });
}

} // namespace oravela
