/*
 * A text surface that offers keys, clicks, pastes and menu choices to the hooks its owner set, and
 * falls back on plain QTextEdit behaviour where a hook is unset or declines. Ctrl+V asks for
 * copied embeds first, then runs through paste() and insertFromMimeData to the paste hook; what
 * that hook declines goes in as plain text. Copy and cut reach the same copy hook from the
 * keyboard and from the context menu.
 */
#include "core/widgets/rich_text/rich_text_edit.h"

#include "core/widgets/rich_text/rich_text_link.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTextDocumentFragment>

namespace oravela {

namespace {

// Shift is masked out, so Ctrl+Shift+V counts as Ctrl+V; with Alt held as well it does not match.
bool richEditIsShortcut(const QKeyEvent* event, Qt::Key key)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::ShiftModifier;
    return event->key() == key && (modifiers == Qt::ControlModifier || modifiers == Qt::MetaModifier);
}

} // namespace

RichTextEdit::RichTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    // Tab leaves the editor instead of typing a tab character.
    setTabChangesFocus(true);
}

// True means the key is used up, even when nothing was copied or the text is read-only: QTextEdit
// would otherwise run its own copy, cut or paste, past the hooks.
bool RichTextEdit::handleClipboardKey(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) || richEditIsShortcut(event, Qt::Key_C)) {
        if (m_hooks.copy)
            m_hooks.copy(false);
        return true;
    }
    if (event->matches(QKeySequence::Cut) || richEditIsShortcut(event, Qt::Key_X)) {
        if (!isReadOnly() && m_hooks.copy)
            m_hooks.copy(true);
        return true;
    }
    if (event->matches(QKeySequence::Paste) || richEditIsShortcut(event, Qt::Key_V)) {
        if (isReadOnly())
            return true;
        if (m_hooks.pasteCopiedEmbeds && m_hooks.pasteCopiedEmbeds())
            return true;
        paste();
        return true;
    }
    return false;
}

bool RichTextEdit::handleFormatKey(QKeyEvent* event)
{
    // Compared exactly, unlike the clipboard keys: Ctrl+Shift+B is not taken here.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers != Qt::ControlModifier && modifiers != Qt::MetaModifier)
        return false;
    const QString format = event->key() == Qt::Key_B ? QStringLiteral("bold")
        : event->key() == Qt::Key_I                  ? QStringLiteral("italic")
        : event->key() == Qt::Key_U                  ? QStringLiteral("underline")
                                                     : QString();
    if (format.isEmpty())
        return false;
    if (!isReadOnly() && m_hooks.toggleInline)
        m_hooks.toggleInline(format);
    return true;
}

void RichTextEdit::keyPressEvent(QKeyEvent* event)
{
    if (handleClipboardKey(event) || handleFormatKey(event)) {
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !isReadOnly()) {
        if (m_hooks.enter && m_hooks.enter()) {
            event->accept();
            return;
        }
        // A soft line break has no place in a delta: every Enter starts a new line.
        textCursor().insertBlock();
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void RichTextEdit::mousePressEvent(QMouseEvent* event)
{
    // The event gives viewport coordinates, the hook expects those of the layout: scrolled down by
    // 200, a click at y 30 is at 230 in the document.
    const QPointF point = event->position() + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (event->button() == Qt::LeftButton && m_hooks.click && m_hooks.click(point)) {
        event->accept();
        return;
    }
    QTextEdit::mousePressEvent(event);
}

void RichTextEdit::mouseReleaseEvent(QMouseEvent* event)
{
    // A link opens with Ctrl+click while editing (a plain click places the cursor), with a click when
    // the text is only shown.
    const QString link = anchorAt(event->position().toPoint());
    const bool opens = isReadOnly() || event->modifiers().testFlag(Qt::ControlModifier);
    // A drag that ends on a link has selected text and must not open it.
    if (event->button() == Qt::LeftButton && opens && !link.isEmpty() && !textCursor().hasSelection()) {
        openRichTextLink(link);
        event->accept();
        return;
    }
    // The base class ends the drag first, so the hook finds the final selection.
    QTextEdit::mouseReleaseEvent(event);
    if (m_hooks.released)
        m_hooks.released();
}

void RichTextEdit::focusInEvent(QFocusEvent* event)
{
    QTextEdit::focusInEvent(event);
    if (m_hooks.focused)
        m_hooks.focused();
}

void RichTextEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu(event->pos());
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions()) {
        const bool cut = action->objectName() == u"edit-cut";
        if (!cut && action->objectName() != u"edit-copy")
            continue;
        // Qt's own slot is cut off first, or the action would also copy in Qt's way beside the
        // hook.
        action->disconnect();
        connect(action, &QAction::triggered, this, [this, cut] {
            if (m_hooks.copy && !(cut && isReadOnly()))
                m_hooks.copy(cut);
        });
    }
    // From the keyboard the menu belongs to the caret; from the mouse, to the place clicked.
    const int position = event->reason() == QContextMenuEvent::Keyboard ? textCursor().position()
                                                                        : cursorForPosition(event->pos()).position();
    if (m_hooks.extendMenu)
        m_hooks.extendMenu(*menu, position);
    menu->popup(event->globalPos());
}

// With rich text not accepted, Qt's default would turn away a picture or HTML without text, and
// the paste hook would never see it.
bool RichTextEdit::canInsertFromMimeData(const QMimeData* source) const
{
    return source->hasText() || source->hasHtml() || source->hasImage();
}

// Dropped content arrives here as well as pasted content, so both pass the same hook.
void RichTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source)
        return;
    if (m_hooks.paste && m_hooks.paste(*source))
        return;
    if (source->hasText())
        textCursor().insertText(source->text());
}

// Text dragged out leaves as plain text, without the document's HTML. The caller owns the returned
// object.
QMimeData* RichTextEdit::createMimeDataFromSelection() const
{
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

} // namespace oravela

#include "moc_rich_text_edit.cpp"
