#pragma once

#include <QJsonValue>
#include <QList>
#include <QWidget>

#include <functional>

class QAction;
class QLayout;
class QMenu;
class QToolButton;

namespace oravela {

class RichTextEditor;
class RovingTabStop;

// The editor's toolbar. The narrow form keeps undo, redo, bold, italic, underline and the highlighter
// as buttons and folds the other formats into the "Opções de texto" and "Opções de parágrafo" menus; the
// wide form shows every format as a button, in groups. Both end with the colours, clear format, link,
// the format painter and the screen's own buttons.
class RichTextToolbar : public QWidget
{
    Q_OBJECT

public:
    RichTextToolbar(RichTextEditor* editor, bool narrow, QWidget* parent = nullptr);

    bool isNarrow() const { return m_narrow; }
    // The button with this tooltip, or null.
    QToolButton* button(const QString& tooltip) const;
    // Tab enters the bar once; the arrows walk its buttons.
    RovingTabStop* keyboard() const { return m_keyboard; }

protected:
    void changeEvent(QEvent* event) override;

private:
    QToolButton* addButton(QLayout* row, const QString& glyph, const QString& tooltip, std::function<void()> action);
    QToolButton* addIconButton(QLayout* row, const QString& icon, const QString& tooltip, std::function<void()> action);
    QToolButton* addMenuButton(QLayout* row, const QString& glyph, const QString& label);
    QToolButton* addMenuIconButton(QLayout* row, const QString& icon, const QString& label);
    void addDivider(QLayout* row);
    QAction* addAction(QMenu* menu, const QString& label, std::function<void()> action);
    QIcon menuIcon(QStringView name) const;
    QMenu* addFontMenu(QMenu* parent);
    QMenu* addSizeMenu(QMenu* parent);
    QMenu* addHeadingMenu(QMenu* parent);
    void buildNarrow(QLayout* row);
    void buildWide(QLayout* row);
    void addCommonTail(QLayout* row);
    void addWideGroups(QLayout* row);
    void refresh();

    RichTextEditor* m_editor;
    bool m_narrow;
    int m_iconSize;
    QList<QToolButton*> m_buttons;
    QToolButton* m_painter = nullptr;
    RovingTabStop* m_keyboard = nullptr;
};

} // namespace oravela
