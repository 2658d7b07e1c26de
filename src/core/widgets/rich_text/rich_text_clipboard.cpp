/*
 * Moves rich text between one editor and the clipboard. A copy puts plain text on the system
 * clipboard and remembers the delta slice together with that same text in a shared store, so a
 * later paste finds the delta again by the text it receives. A paste tries its sources in a fixed
 * order: a picture without text, the remembered delta, HTML, then text with Unicode separators.
 * What none of them takes is reported as false and left to the caller.
 */
#include "core/widgets/rich_text/rich_text_clipboard.h"

#include "core/rich_text/pasted_html.h"
#include "core/rich_text/rich_copy_store.h"
#include "core/state/provider_scope.h"
#include "core/utils/document_image.h"
#include "core/widgets/foundation/clipboard.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/rich_text/rich_text_insertion.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace oravela {

namespace {

constexpr QChar kClipboardObjectChar = QChar::ObjectReplacementCharacter;

} // namespace

RichTextClipboard::RichTextClipboard(RichTextEditor& editor)
    : m_editor(editor)
{
}

// One change replaces the range and places the cursor, counted from the start of the insertion.
// With a range of 3 to 7, content "ab" and cursorAfter 2: retain 3, insert "ab", remove 4, cursor
// at 5. The controller is used unchecked: both callers stop first on a read-only editor, which one
// without a controller also is.
void RichTextClipboard::replaceSelection(const Delta& content, int cursorAfter)
{
    RichTextController& controller = *m_editor.controller();
    const auto [start, end] = richTextInsertionRange(controller.selection(), controller.length());
    Delta change;
    change.retain(start);
    for (const DeltaOp& op : content.ops())
        change.push(op);
    change.remove(end - start);
    controller.compose(change, TextSelection::collapsed(start + cursorAfter));
}

bool RichTextClipboard::paste(const QMimeData& data)
{
    // True although nothing went in: false would let the text surface go on with the paste.
    if (m_editor.isReadOnly())
        return true;
    const QString text = data.text();
    if (text.isEmpty() && data.hasImage())
        return pasteImage(qvariant_cast<QImage>(data.imageData()));
    if (text.size() <= 1)
        return false;
    // Asked before the HTML, so a copy made in the program comes back as its own delta.
    if (const auto copied = readProvider(richCopyStoreProvider).deltaFor(text)) {
        replaceSelection(*copied, int(text.size()));
        return true;
    }
    if (data.hasHtml()) {
        if (const auto pasted = deltaFromPastedHtml(data.html(), text)) {
            replaceSelection(*pasted, RichTextEditor::deltaLength(*pasted));
            return true;
        }
    }
    if (text.contains(QChar::LineSeparator) || text.contains(QChar::ParagraphSeparator)) {
        QString lines = text;
        // One character for one, so the size of the text still gives the cursor's place.
        lines.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
        replaceSelection(Delta().insert(lines), int(lines.size()));
        return true;
    }
    return false;
}

bool RichTextClipboard::pasteImage(const QImage& image)
{
    if (image.isNull())
        return true;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The data URI is built before the insertion is called, so a refused picture leaves the
    // document as it was.
    try {
        m_editor.insertEmbedAtSelection(
            { { QStringLiteral("image"), documentImageDataUri(png) } }, m_editor.controller()->selection());
    } catch (const DocumentImageError& error) {
        AppNotice::info(&m_editor, error.userMessage());
    } catch (const std::exception&) {
        AppNotice::info(&m_editor, richTextImageRefusal());
    }
    return true;
}

bool RichTextClipboard::pasteCopiedEmbeds()
{
    const auto& last = readProvider(richCopyStoreProvider).last();
    if (!last || m_editor.isReadOnly() || !last->plainText.contains(kClipboardObjectChar))
        return false;
    // Object characters and blanks only: with a single letter beside the picture, the normal paste
    // takes over.
    if (!QString(last->plainText).remove(kClipboardObjectChar).trimmed().isEmpty())
        return false;
    // Only while the system clipboard still holds that copy: a later copy elsewhere wins.
    if (QGuiApplication::clipboard()->text() != last->plainText)
        return false;
    replaceSelection(last->delta, RichTextEditor::deltaLength(last->delta));
    return true;
}

bool RichTextClipboard::copy(bool cut)
{
    RichTextController* controller = m_editor.controller();
    if (m_copying || !controller)
        return false;
    const TextSelection selection = controller->selection();
    if (!selection.isValid() || selection.isCollapsed())
        return false;
    if (cut && m_editor.isReadOnly())
        return false;
    const int start = selection.start();
    // The same clamped end serves the slice and the removal, so a cut takes out what was copied
    // and no more.
    const int end = std::min(selection.end(), controller->length());
    const Delta slice = controller->document().slice(start, end);
    if (slice.isEmpty())
        return false;
    const QString text = slice.plainText();
    m_copying = true;
    if (!copyToClipboard(text, &m_editor)) {
        m_copying = false;
        return false;
    }
    readProvider(richCopyStoreProvider).remember({ slice, text });
    // Looked at again after the clipboard was written: the text goes only if the selection is
    // still the one copied.
    if (cut && !m_editor.isReadOnly() && controller->selection() == selection) {
        Delta change;
        change.retain(start).remove(end - start);
        controller->compose(change, TextSelection::collapsed(start));
    }
    m_copying = false;
    return true;
}

} // namespace oravela
