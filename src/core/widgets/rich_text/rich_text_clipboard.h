#pragma once

#include "core/rich_text/delta.h"

class QImage;
class QMimeData;

namespace oravela {

class RichTextEditor;

// Copy, cut and paste of one rich-text editor: a copy keeps its formats and embeds for a paste in any editor of
// the program, pasted HTML is read through the sanitiser, a pasted picture becomes an image embed.
class RichTextClipboard
{
public:
    explicit RichTextClipboard(RichTextEditor& editor);

    // Puts the selection on the clipboard (and removes it when `cut`); false when nothing was copied.
    bool copy(bool cut);
    // True when the paste was handled here, false to leave it to the text surface.
    bool paste(const QMimeData& data);
    // The program's last copy of embeds alone, while the clipboard still holds it.
    bool pasteCopiedEmbeds();

private:
    bool pasteImage(const QImage& image);
    void replaceSelection(const Delta& content, int cursorAfter);

    RichTextEditor& m_editor;
    bool m_copying = false;
};

} // namespace oravela
