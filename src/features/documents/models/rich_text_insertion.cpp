/*
 * Replaces a range of a document with plain text in one composed change, so the removal and the
 * insertion reach the controller together.
 */
#include "features/documents/models/rich_text_insertion.h"

#include "core/rich_text/rich_text_controller.h"
#include "core/rich_text/rich_text_format.h"

namespace oravela {

void insertPlainTextAt(RichTextController& controller, int index, int length, const QString& text)
{
    QJsonObject inlineStyle;
    const QJsonObject style = selectionStyle(controller.document(), TextSelection::collapsed(index));
    // Line attributes are left out because they describe a whole line, not the inserted
    // characters.
    for (auto it = style.begin(); it != style.end(); ++it) {
        if (!isLineAttribute(it.key()))
            inlineStyle.insert(it.key(), it.value());
    }
    Delta change;
    change.retain(index).remove(length).insert(text, inlineStyle);
    controller.compose(change, TextSelection::collapsed(index + int(text.size())));
}

// An empty controller would give -1, hence the floor; length 12 gives 11.
int documentInsertionEnd(const RichTextController& controller) { return std::max(controller.length() - 1, 0); }

} // namespace oravela
