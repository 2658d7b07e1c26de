#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;

namespace oravela {

class SelectionRegistry;

// Lets the user drag over the text inside it (labels, and widgets that draw their own text through
// TextSelectionTarget) to select it, and Ctrl+C copy it even when the keyboard focus sits in another area: the
// copy takes this area's selection, else the latest selection of any area, else the selection still held by the
// newest area. When the area knows the text its content was drawn from, a copied selection gets that text's own
// line breaks back. With nothing selected anywhere, Ctrl+C does what it always does.
//
// Labels are not made selectable up front, so a click on one still reaches the card, row or button under it.
// Only a press nothing else took (it travels up to the area) and then a drag past the drag distance turns the
// label into a selection, for as long as it holds one. One selection at a time: any press drops it.
class ReliableSelectionArea : public QWidget
{
    Q_OBJECT
    // Qt's style sheet reads this property by name on every ancestor of each widget it styles: declared here, the
    // lookup stops at this class instead of going through QWidget's own (the style sheet is its 56th).
    Q_PROPERTY(QString styleSheet READ styleSheet WRITE setStyleSheet)

public:
    // Takes ownership of the content.
    explicit ReliableSelectionArea(
        QWidget* content, std::optional<QString> sourceText = std::nullopt, QWidget* parent = nullptr);
    ~ReliableSelectionArea() override;

    // This area's selection now (line breaks restored), empty when none.
    QString selectedText() const;
    // Copies what Ctrl+C would; false when nothing was selected anywhere.
    bool copySelection();
    // Drops this area's selection, and its entry in the registry.
    void clearSelection();
    // Told of every left press of the user: it drops the selection, except on a label selectable by itself
    // that is pressed again (the label deals with its own selection then).
    void notePress(QWidget* pressed);
    // The nearest area around the widget within its window; none outside every area.
    static ReliableSelectionArea* around(const QWidget* widget);
    // Ctrl+C or Meta+C (no Shift or Alt), or the platform's own copy key.
    static bool isCopyKey(const QKeyEvent* event);

    // `selected` with the line breaks of `source` restored: the stretch of the source from the first to
    // the last non-blank selected character, found by comparing both without blanks. Unchanged when it
    // already has a line break, when either is empty or blank, or when the source does not hold it.
    static QString withLineBreaksFrom(const QString& selected, const std::optional<QString>& source);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Press
    {
        QPointer<QWidget> target;
        QPoint globalPos;
    };
    struct LabelState
    {
        int flags;
        Qt::FocusPolicy focus;
    };

    // Presses and menus are taken by the outermost area of a window, so that a clickable card between
    // two areas still gets its clicks.
    bool takesPointer() const;
    QWidget* targetAt(QPoint pos) const;
    QString resolveCopyText() const;
    void hold(QWidget* target);
    void makeSelectable(QLabel* label);
    void startDrag(QWidget* target, QPoint pressGlobal, QPoint nowGlobal);
    void selectWord(QWidget* target, QPoint globalPos);
    void selectAll(QWidget* target);
    void publish();
    void showContextMenu(QWidget* target, const QPoint& globalPos);
    // The menu's "Copiar" chosen by the user: the menu closes once the text is on the clipboard, and stays
    // open with the notice when the clipboard refused it.
    bool copyFromMenu(QMenu* menu);
    bool menuEventFilter(QMenu* menu, QEvent* event);

    std::optional<QString> m_source;
    QPointer<SelectionRegistry> m_registry;
    std::optional<Press> m_press;
    // The label or text target holding this area's selection.
    QPointer<QWidget> m_holder;
    // How a label made selectable for a selection was before, to put it back.
    std::optional<LabelState> m_labelBefore;
    // The open context menu and its "Copiar".
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_menuCopy;
};

} // namespace oravela
