/*
 * Shows two widgets side by side when there is room and as tabbed pages when there is not. The
 * same two widgets move between the row and the stack, so their state survives the change.
 * resizeEvent() picks the mode by width and arrange() does the move.
 */
#include "features/patient_documents_panel/widgets/assistant_split.h"

#include "core/widgets/navigation/app_tab_bar.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

AssistantSplit::AssistantSplit(QWidget* assistant, QWidget* editor, const QString& editorTab, QWidget* parent)
    : QWidget(parent)
    , m_assistant(assistant)
    , m_editor(editor)
    , m_tabs(new AppTabBar({ { QStringLiteral("Conversa") }, { editorTab } }, this))
    , m_row(new QWidget(this))
    , m_rowLayout(new QHBoxLayout(m_row))
    , m_pages(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("assistantSplit"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_tabs);
    column->addWidget(m_row, 1);
    column->addWidget(m_pages, 1);
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(12);
    connect(m_tabs, &AppTabBar::currentChanged, m_pages, &QStackedWidget::setCurrentIndex);
    // Starts with the tabs so both widgets have a place before the first resize. m_arranged lets
    // this first call past the check for an unchanged mode.
    arrange(false);
}

void AssistantSplit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(event->size().width() >= sideBySideFrom);
}

void AssistantSplit::arrange(bool sideBySide)
{
    // Resizing within one mode must not take the widgets out and put them back each time.
    if (m_arranged && sideBySide == m_sideBySide)
        return;
    m_arranged = true;
    m_sideBySide = sideBySide;
    if (sideBySide) {
        m_pages->removeWidget(m_assistant);
        m_pages->removeWidget(m_editor);
        m_rowLayout->addWidget(m_assistant, 1);
        m_rowLayout->addWidget(m_editor, 1);
        // The stack hides the page that is not current, and that widget would stay hidden in the
        // row without an explicit show.
        m_assistant->show();
        m_editor->show();
    } else {
        m_rowLayout->removeWidget(m_assistant);
        m_rowLayout->removeWidget(m_editor);
        // The order must match the tabs, assistant at 0 and editor at 1, because the tab index is
        // used directly as the page index.
        m_pages->addWidget(m_assistant);
        m_pages->addWidget(m_editor);
        // The tab bar keeps its selection while hidden, so a user who was on the editor tab
        // returns to it after a wide spell. A negative index, meaning no tab is selected, falls
        // back to the first page.
        m_pages->setCurrentIndex(m_tabs->currentIndex() < 0 ? 0 : m_tabs->currentIndex());
    }
    m_tabs->setVisible(!sideBySide);
    m_pages->setVisible(!sideBySide);
    m_row->setVisible(sideBySide);
}

} // namespace oravela

#include "moc_assistant_split.cpp"
