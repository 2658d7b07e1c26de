#pragma once

#include "core/rich_text/delta.h"
#include "core/rich_text/html_reading_work.h"

#include <QSet>
#include <QString>

namespace oravela {

// Reads HTML into a rich-text document. The elements named as blocks each start a new line; headings,
// lists (nested lists give the indent), quotes and preformatted lines give their line formats; bold,
// italic, underline, strike, code and links give inline formats, and spans their colours, font, size and
// weight. Our own table markup (the HTML of a table embed) reads back as the embed.
//
// The HTML is never trusted: scripts, styles, frames and every attribute not read here are dropped;
// links are kept only with safe addresses, pictures only as inline data URIs, style values only when
// they are plain colours, font names or sizes. Text that does not parse as markup stays text.
class HtmlToDelta
{
public:
    explicit HtmlToDelta(QSet<QString> blockElements);

    // A document ending with a line break, or an empty delta when the HTML holds no content. `work`, when
    // given, counts the steps the reading took.
    Delta convert(const QString& html, HtmlReadingWork* work = nullptr) const;

private:
    QSet<QString> m_blockElements;
};

} // namespace oravela
