#pragma once

#include "core/rich_text/whatsapp_markup.h"

#include <QList>
#include <QString>

#include <vector>

namespace oravela {

// What a bubble lays out at once: a long text is folded after some characters behind "Ver mais", and a run
// without a blank is given a place to break every so many characters, since the text layout looks for a
// line's end across the whole of an unbroken word.
struct BubbleTextBound
{
    // The characters shown before the first "Ver mais"; each one shows four times as many.
    static constexpr qsizetype foldedLength = 1500;
    static constexpr qsizetype longestUnbrokenRun = 64;

    static qsizetype shownAfter(qsizetype presses);
};

// The pieces of a text up to `shown` characters (cut at a blank near there, never inside a character
// written as two), and whether anything was left out.
struct FoldedSpans
{
    QList<MarkupSpan> spans;
    bool folded = false;
};
FoldedSpans foldedMarkupSpans(const QList<MarkupSpan>& spans, qsizetype shown);

// Rich HTML up to `shown` visible characters and tags, cut outside any tag (what is left open the HTML reader
// closes), with a zero-width break every BubbleTextBound::longestUnbrokenRun characters of text without a
// blank.
struct FoldedHtml
{
    QString html;
    bool folded = false;
};
FoldedHtml foldedBubbleHtml(const QString& html, qsizetype shown);

// A plain text with a zero-width break put into every run without a blank longer than
// BubbleTextBound::longestUnbrokenRun; `breaks` are the places of the old text each break went before.
struct BrokenRuns
{
    QString text;
    std::vector<qsizetype> breaks;

    // Where the old text's `position` is in the new one.
    qsizetype placeOf(qsizetype position) const;
};
BrokenRuns brokenLongRuns(const QString& text);

} // namespace oravela
