#pragma once

#include <QTextEdit>

#include <functional>

class QMenu;

namespace oravela {

// The text surface of the rich-text editor: a QTextEdit whose clipboard, Enter and context menu go
// through the editor's rules. Outside markup never enters the document as is: a paste the editor does
// not take over inserts plain text only.
class RichTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    struct Hooks
    {
        // Takes over a paste; false lets the plain text in.
        std::function<bool(const QMimeData&)> paste;
        // Puts the selection on the clipboard, removing it when `cut`; false when nothing was copied.
        std::function<bool(bool cut)> copy;
        // The in-app copy of pictures or tables only, pasted by Ctrl+V; false when there is none.
        std::function<bool()> pasteCopiedEmbeds;
        // Enter; true when the editor handled it.
        std::function<bool()> enter;
        // A click on the document (layout coordinates); true when the editor handled it.
        std::function<bool(const QPointF&)> click;
        // The mouse button went up (a drag selection ended).
        std::function<void()> released;
        // The surface took the keyboard focus.
        std::function<void()> focused;
        // Ctrl+B, Ctrl+I or Ctrl+U (Meta too): the inline format to switch on or off ("bold", "italic", "underline").
        std::function<void(const QString& format)> toggleInline;
        // Adds the editor's own entries to the context menu opened at this document position.
        std::function<void(QMenu& menu, int position)> extendMenu;
    };

    explicit RichTextEdit(QWidget* parent = nullptr);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    bool handleClipboardKey(QKeyEvent* event);
    bool handleFormatKey(QKeyEvent* event);

    Hooks m_hooks;
};

} // namespace oravela
