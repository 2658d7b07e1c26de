/*
 * Copies edits and selections between a text document on screen and a controller, in both
 * directions. A signal from one side runs a handler that writes to the other, and that write
 * raises signals of its own. Two flags stop the echo: m_mirroringController is set while the
 * surface is being written, m_mirroringDocument while the controller is.
 */
#include "core/widgets/rich_text/rich_text_surface_mirror.h"

#include "core/rich_text/rich_text_controller.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_text_edit.h"

#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace oravela {

namespace {

TextSelection mirroredSelectionOf(const QTextCursor& cursor) { return { cursor.anchor(), cursor.position() }; }

} // namespace

RichTextSurfaceMirror::RichTextSurfaceMirror(RichTextController* controller, RichTextEdit* edit,
    DeltaTextDocument* document, std::function<void()> selectionMoved, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_edit(edit)
    , m_document(document)
    , m_selectionMoved(std::move(selectionMoved))
{
    // The first fill comes before the connections, so it is not taken for typing and composed
    // back.
    m_document->setDelta(m_controller->document());
    showControllerSelection();
    connect(m_document, &QTextDocument::contentsChange, this, &RichTextSurfaceMirror::mirrorDocumentChange);
    connect(m_controller, &RichTextController::changeComposed, this, &RichTextSurfaceMirror::mirrorControllerChange);
    connect(m_controller, &RichTextController::selectionChanged, this, [this] {
        if (!m_mirroringDocument)
            showControllerSelection();
        m_selectionMoved();
    });
    connect(m_edit, &QTextEdit::cursorPositionChanged, this, &RichTextSurfaceMirror::takeSelectionFromEdit);
    connect(m_edit, &QTextEdit::selectionChanged, this, &RichTextSurfaceMirror::takeSelectionFromEdit);
}

void RichTextSurfaceMirror::mirrorDocumentChange(int position, int removed, int added)
{
    if (m_mirroringController || !m_controller || m_controller->isDisposed())
        return;
    // Whole blocks are sent again, not single characters. Typing x into the second line of
    // "ab\ncd\n" at 4 gives count 7, oldLength 6, from 3, to 7 and oldTo 6: retain 3, push
    // "cxd\n", remove 3.
    const int count = m_document->characterCount();
    const int oldLength = count - added + removed;
    const QTextBlock first = m_document->findBlock(position);
    // position + added can reach past the last character, so it is held to the last position in
    // the document.
    const QTextBlock last = m_document->findBlock(std::min(position + added, count - 1));
    const int from = first.position();
    const int to = std::min(last.position() + last.length(), count);
    const int oldTo = to - added + removed;
    Delta change;
    if (oldLength != m_controller->length() || oldTo > oldLength) {
        // Out of step (should not happen): hand over the whole document.
        change.remove(m_controller->length());
        const Delta whole = m_document->toDelta();
        for (const DeltaOp& op : whole.ops())
            change.push(op);
    } else {
        change.retain(from);
        const Delta range = m_document->deltaOfRange(from, to);
        for (const DeltaOp& op : range.ops())
            change.push(op);
        change.remove(oldTo - from);
    }
    m_mirroringDocument = true;
    m_controller->compose(change, mirroredSelectionOf(m_edit->textCursor()));
    m_mirroringDocument = false;
}

void RichTextSurfaceMirror::mirrorControllerChange(const Delta& change)
{
    if (m_mirroringDocument)
        return;
    m_mirroringController = true;
    m_document->applyChange(change);
    // A length that differs after the change means the two are out of step, so the surface is
    // rebuilt from the controller.
    if (m_document->characterCount() != m_controller->length())
        m_document->setDelta(m_controller->document());
    m_mirroringController = false;
    // Comes after the text is updated, since the selection is clamped to the new length.
    showControllerSelection();
}

void RichTextSurfaceMirror::showControllerSelection()
{
    const TextSelection selection = m_controller->selection();
    if (!selection.isValid())
        return;
    const int last = m_document->characterCount() - 1;
    QTextCursor cursor(m_document);
    // Setting base first and extent with KeepAnchor keeps the direction: base 5 and extent 2 give
    // anchor 5 and cursor 2.
    cursor.setPosition(std::clamp(selection.base, 0, last));
    cursor.setPosition(std::clamp(selection.extent, 0, last), QTextCursor::KeepAnchor);
    m_mirroringController = true;
    m_edit->setTextCursor(cursor);
    m_mirroringController = false;
}

void RichTextSurfaceMirror::takeSelectionFromEdit()
{
    if (m_mirroringController || !m_controller)
        return;
    // Text typed after a picture or table must not become part of it.
    if (m_edit->currentCharFormat().objectType() != QTextFormat::NoObject) {
        // The inline attributes are carried over and only the object type is left behind, so bold
        // typing stays bold.
        QTextCharFormat plain
            = m_document->formats().charFormat(DeltaTextFormats::inlineAttributesOf(m_edit->currentCharFormat()), {});
        m_mirroringController = true;
        m_edit->setCurrentCharFormat(plain);
        m_mirroringController = false;
    }
    // While this is set, the controller's selectionChanged does not move the surface cursor again.
    m_mirroringDocument = true;
    m_controller->setSelection(mirroredSelectionOf(m_edit->textCursor()));
    m_mirroringDocument = false;
    m_selectionMoved();
}

} // namespace oravela
