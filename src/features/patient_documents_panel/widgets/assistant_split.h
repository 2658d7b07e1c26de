#pragma once

#include <QWidget>

class QBoxLayout;
class QStackedWidget;

namespace oravela {

class AppTabBar;

// An AI assistant beside the editor it writes into: side by side from 900 px wide (the assistant first),
// narrower as two tabs, "Conversa" and the editor's own name.
class AssistantSplit : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideBySideFrom = 900;

    AssistantSplit(QWidget* assistant, QWidget* editor, const QString& editorTab, QWidget* parent = nullptr);

    bool isSideBySide() const { return m_sideBySide; }
    AppTabBar* tabs() const { return m_tabs; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrange(bool sideBySide);

    QWidget* m_assistant;
    QWidget* m_editor;
    AppTabBar* m_tabs;
    QWidget* m_row;
    QBoxLayout* m_rowLayout;
    QStackedWidget* m_pages;
    bool m_sideBySide = false;
    bool m_arranged = false;
};

} // namespace oravela
