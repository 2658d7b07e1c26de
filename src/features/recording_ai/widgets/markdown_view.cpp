/*
 * Turns Markdown into a read-only preview widget, either inside a vertical scroll area or on its
 * own.
 */
#include "features/recording_ai/widgets/markdown_view.h"

#include "core/rich_text/markdown_to_html.h"
#include "core/widgets/rich_text/rich_content_preview.h"

#include <QJsonValue>

namespace oravela {

MarkdownView::MarkdownView(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMarkdown(QString());
}

void MarkdownView::setMarkdown(const QString& markdown)
{
    // The widget() test lets the constructor's empty text through although it equals m_markdown,
    // so a block exists from the start.
    if (widget() && markdown == m_markdown)
        return;
    m_markdown = markdown;
    // The scroll area takes ownership of the new block and deletes the previous one.
    setWidget(makeMarkdownBlock(markdown, nullptr));
}

QWidget* makeMarkdownBlock(const QString& markdown, QWidget* parent)
{
    auto* preview = new RichContentPreview(MarkdownToHtml::render(markdown), QJsonValue(), std::nullopt, parent);
    preview->setObjectName(QStringLiteral("markdownBlock"));
    return preview;
}

} // namespace oravela

#include "moc_markdown_view.cpp"
