#pragma once

#include <QWidget>

namespace oravela {

// The one place of a task dialog's section (comments, attachments) that shows, in turn, a small spinner while
// it loads, a muted line when there is nothing, the failure with "Tentar novamente", or its content.
class TaskSectionPages : public QWidget
{
    Q_OBJECT

public:
    enum class Shown { loading, empty, failed, content };

    // `content` is the section's own (ownership taken).
    TaskSectionPages(const QString& emptyText, const QString& failureText, QWidget* content, QWidget* parent = nullptr);

    void showPage(Shown shown);
    Shown shownPage() const { return m_shown; }

Q_SIGNALS:
    void retryRequested();

private:
    QWidget* m_loading;
    QWidget* m_empty;
    QWidget* m_failed;
    QWidget* m_content;
    Shown m_shown = Shown::loading;
};

// A section's title row: its icon and its title in the semi-bold small title.
QWidget* taskSectionHeader(const QString& icon, const QString& title, QWidget* parent);

} // namespace oravela
