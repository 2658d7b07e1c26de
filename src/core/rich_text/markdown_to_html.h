#pragma once

#include <QString>

namespace oravela {

// A small Markdown renderer for the texts the AI features write: ATX headings, paragraphs, bullet and
// numbered lists (nested by indentation), quotes, fenced code, bold, italic, strike-through, inline
// code, links and images. Raw HTML in the text is escaped, never passed on; a link keeps its address only
// when `isSafeLinkAddress` allows it, a picture only when it is an inline image. Inside a paragraph a single
// line break stays a line break: AI answers put "Campo: valor" lines one under the other.
class MarkdownToHtml
{
public:
    static QString render(const QString& markdown);
};

} // namespace oravela
