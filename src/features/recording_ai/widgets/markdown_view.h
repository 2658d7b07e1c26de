#pragma once

#include <QScrollArea>

namespace oravela {

// A Markdown text of the AI, read-only, through the kit's sanitised preview (raw HTML never passes).
class MarkdownView : public QScrollArea
{
    Q_OBJECT

public:
    explicit MarkdownView(QWidget* parent = nullptr);

    void setMarkdown(const QString& markdown);
    const QString& markdown() const { return m_markdown; }

private:
    QString m_markdown;
};

// The same text as a widget of its own height, for bubbles and cards.
QWidget* makeMarkdownBlock(const QString& markdown, QWidget* parent);

} // namespace oravela
