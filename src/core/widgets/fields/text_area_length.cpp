#include "core/widgets/fields/text_area_length.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include <algorithm>

namespace oravela {

void keepTextAreaLength(QPlainTextEdit* edit, int maxCharacters)
{
    QObject::connect(
        edit->document(), &QTextDocument::contentsChange, edit, [edit, maxCharacters](int position, int, int added) {
            const int excess = int(edit->toPlainText().size()) - maxCharacters;
            if (excess <= 0 || added <= 0)
                return;
            // Drops the tail of what just came in, so the text already there stays whole.
            const int end = position + added;
            QTextCursor cursor(edit->document());
            cursor.setPosition(std::max(position, end - excess));
            cursor.setPosition(end, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
        });
}

} // namespace oravela
